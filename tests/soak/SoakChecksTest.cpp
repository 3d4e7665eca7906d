// The soak's invariants on made-up traces: each fault it exists to catch is caught, and
// what the game legitimately does passes.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "game/Economy/LocalDateText.h"
#include "tests/soak/SoakChecks.h"

namespace vx::soak {
namespace {

using engine::PrefValue;

// Local time at t = 0 in these sessions. Trace times are seconds on top of it, so a claim written
// at t = 1.0 happens at 12:00:01, and an opening time of kStart + 3600 is still almost an hour
// away.
constexpr double kStart = 1767268800;  // 2026-01-01 12:00:00

// Takes the value as Json so that its JSON type survives: 1 stays an int, 2.5 a float, and a bare
// Json() is the null that stands for a NaN.
Json pref(double t, const std::string& key, Json value) {
  return Json{{"t", t}, {"event", "pref"}, {"key", key}, {"value", std::move(value)}};
}

// Each test fills `before` and `trace`, then run() derives the store a session would leave, closes
// a copy of the trace with a summary and hands it all to checkSession. Both members outlive a
// run() within one test, so a second scenario either builds on the first or has to clear the trace
// itself.
class SoakChecksTest : public ::testing::Test {
 protected:
  // 25 levels, 12 characters, 8 trails and 3 backgrounds. The out-of-range cases depend on these:
  // level 26 and Background_3 are each the first one past the end.
  Rules rules = shippedRules(25, 12, 8, 3);
  Prefs before;
  std::vector<Json> trace;
  // Desktop by default, where a rewarded grant needs no ad line in the trace.
  SessionFacts facts{kStart, false};

  // Lines keep the order of the calls and are not sorted by time. Writes given the same t count as
  // one step, which is how a payment is tied to its item.
  void write(double t, const std::string& key, Json value) { trace.push_back(pref(t, key, std::move(value))); }
  // The start of an attempt at a level, as the play scene reports it.
  void attempt(double t, int level) {
    // The scene line alone would be an attempt with no level; the analytics line after it says
    // which level the following writes belong to.
    trace.push_back(Json{{"t", t}, {"event", "scene"}, {"name", "GameScene"}});
    trace.push_back(Json{{"t", t},
                         {"event", "analytics"},
                         {"name", "LevelLoaded_" + std::to_string(level)},
                         {"params", {{"levelId", level}}}});
  }

  // The store after the trace's writes, as a faithful store would hold it.
  Prefs applied() const {
    // Later writes replace earlier ones, so a key written twice ends with its last value. Every
    // traced value must be one prefValueOf can convert, because its result is dereferenced
    // unchecked.
    Prefs p = before;
    for (const Json& l : trace)
      if (l["event"] == "pref") p[l["key"].get<std::string>()] = *prefValueOf(l["value"]);
    return p;
  }
  // A missing key, a value that is not an int and a negative one all give 0: a stored -7 or 2.5
  // shows as 0 in the summary.
  int balance(const Prefs& p) const {
    auto it = p.find("GEMS");
    return it != p.end() && std::holds_alternative<int>(it->second) ? std::max(std::get<int>(it->second), 0) : 0;
  }
  // Pass `after` to model a store that disagrees with the trace. The summary takes its gems from
  // that same store, so it agrees with it and only the intended difference is left to find. It
  // goes into a copy, which lets a test add writes and run again without a stale summary in the
  // middle.
  CheckResult run(std::optional<Prefs> after = std::nullopt, bool withSummary = true) {
    Prefs a = after ? *after : applied();
    std::vector<Json> lines = trace;
    if (withSummary) lines.push_back(Json{{"t", 9.0}, {"event", "summary"}, {"gems", balance(a)}});
    return checkSession(before, a, lines, facts, rules);
  }
  static std::string all(const CheckResult& r) {
    std::string s;
    for (const std::string& v : r.violations) s += v + "\n";
    return s;
  }
};

// A character costs 10, so 25 becomes 15 in the step that records Char_3. The count of checks
// guards against a pass that came from checking nothing.
TEST_F(SoakChecksTest, APurchasePaidInTheSameStepPasses) {
  before["GEMS"] = 25;
  write(1.0, "Char_3", 1);
  write(1.0, "GEMS", 15);
  write(1.0, "Char", 3);
  CheckResult r = run();
  EXPECT_TRUE(r.ok()) << all(r);
  EXPECT_GT(r.checks, 5);
}

// The balance stays at 25: having gems is not the same as spending them.
TEST_F(SoakChecksTest, AnItemOwnedWithoutPaymentIsCaught) {
  before["GEMS"] = 25;
  write(1.0, "Trail_4", 1);
  EXPECT_FALSE(run().ok());
}

// The amounts are right, but 17 milliseconds separate the item from its payment, so neither
// explains the other.
TEST_F(SoakChecksTest, APaymentInAnotherStepDoesNotCount) {
  before["GEMS"] = 25;
  write(1.0, "Char_3", 1);
  write(1.017, "GEMS", 15);
  CheckResult r = run();
  EXPECT_GE(r.violations.size(), 2u) << all(r);  // the spend and the item, each unexplained
}

// The drop of 10 matches the price of a character, yet no item key is written with it.
TEST_F(SoakChecksTest, ASpendWithoutAnItemIsCaught) {
  before["GEMS"] = 25;
  write(1.0, "GEMS", 15);
  EXPECT_FALSE(run().ok());
}

// Paying 10 would do for a character; a background has to take 25 down to 5.
TEST_F(SoakChecksTest, TheWrongPriceIsCaught) {
  before["GEMS"] = 25;
  write(1.0, "Background_1", 1);  // backgrounds cost 20
  write(1.0, "GEMS", 15);
  EXPECT_FALSE(run().ok());
}

// Char_3 is owned before the session, so writing it again earns nothing and leaves the 10 gems
// spent without a new item.
TEST_F(SoakChecksTest, PayingForAnItemAlreadyOwnedIsCaught) {
  before["GEMS"] = 25;
  before["Char_3"] = 1;
  write(1.0, "Char_3", 1);
  write(1.0, "GEMS", 15);
  EXPECT_FALSE(run().ok());
}

// The price of 20 is paid correctly, so the index is what must fail: three backgrounds means 0 to
// 2.
TEST_F(SoakChecksTest, AnItemPastTheStoresRangeIsCaught) {
  before["GEMS"] = 25;
  write(1.0, "Background_3", 1);
  write(1.0, "GEMS", 5);
  EXPECT_FALSE(run().ok());
}

// There is no balance and no spend here; index 0 of a kind is accepted as owned without payment.
TEST_F(SoakChecksTest, TheFirstItemOfAKindIsFree) {
  write(0.0, "Char_0", 1);
  write(0.0, "Char", 0);
  write(0.0, "Trail_0", 1);
  write(0.0, "Trail", 0);
  CheckResult r = run();
  EXPECT_TRUE(r.ok()) << all(r);
}

// Trail_0 is neither in the store nor in the trace, and equipping index 0 must still pass.
TEST_F(SoakChecksTest, TheFirstItemMayBeEquippedBeforeTheStoreRecordsIt) {
  write(0.0, "Trail", 0);
  CheckResult r = run();
  EXPECT_TRUE(r.ok()) << all(r);
}

// The key is in neither `before` nor the trace. Its start-up default of 1.0 explains it; 0.5 could
// only come from a write, and none was traced.
TEST_F(SoakChecksTest, OnlyAStartUpDefaultMayAppearWithoutATracedWrite) {
  Prefs after = applied();
  after["SfxVolumePreference"] = 1.0f;
  CheckResult r = run(after);
  EXPECT_TRUE(r.ok()) << all(r);
  after["SfxVolumePreference"] = 0.5f;
  EXPECT_FALSE(run(after).ok());
}

TEST_F(SoakChecksTest, EquippingAnItemNotOwnedIsCaught) {
  write(1.0, "Char", 5);
  EXPECT_FALSE(run().ok());
}

// num_day counts from 0, so 2 is the third day: 4 + 10 = 14, and the day moves on to 3. In the
// second half the gain is 9 - 4 = 5, which that day does not pay.
TEST_F(SoakChecksTest, ADailyClaimPaysTheDaysGems) {
  before["num_day"] = 2;  // the third day of the first week: 10 gems
  before["GEMS"] = 4;
  write(1.0, "GEMS", 14);
  write(1.0, "num_day", 3);
  write(1.0, "num_week", 0);
  write(1.0, "next_reward_time", "2026-01-02 09:00:00");
  CheckResult ok = run();
  EXPECT_TRUE(ok.ok()) << all(ok);

  trace.clear();
  write(1.0, "GEMS", 9);  // five: another day's amount
  write(1.0, "num_day", 3);
  EXPECT_FALSE(run().ok());
}

// The 5 gems are the first day's amount, but the day is written as 0 again instead of 1. Accepting
// that would let the same day be claimed over and over.
TEST_F(SoakChecksTest, ADailyClaimMustMoveToTheNextDay) {
  write(1.0, "GEMS", 5);
  write(1.0, "num_day", 0);
  EXPECT_FALSE(run().ok());
}

// Index 5 is the day that gives a character, so Char_7 needs no payment. The same unlock on index
// 1, a gem day, is an item nobody paid for.
TEST_F(SoakChecksTest, TheCharacterDayUnlocksACharacterAndOnlyThatDay) {
  before["num_day"] = 5;
  write(1.0, "Char_7", 1);
  write(1.0, "num_day", 6);
  CheckResult r = run();
  EXPECT_TRUE(r.ok()) << all(r);

  before["num_day"] = 1;
  trace.clear();
  write(1.0, "Char_7", 1);
  write(1.0, "num_day", 2);
  EXPECT_FALSE(run().ok());
}

// An index outside the week is treated as day 0: the claim pays that day's 5 gems and moves on to
// 1.
TEST_F(SoakChecksTest, ADayOutsideTheCalendarStartsItAgain) {
  before["num_day"] = INT_MAX;
  write(1.0, "GEMS", 5);
  write(1.0, "num_day", 1);
  CheckResult r = run();
  EXPECT_TRUE(r.ok()) << all(r);
}

// The calendar opens at 13:00:00 and the claim comes at 12:00:01.
TEST_F(SoakChecksTest, AClaimBeforeItsOpeningTimeIsCaught) {
  before["next_reward_time"] = game::LocalDateText::format(kStart + 3600);
  write(1.0, "GEMS", 5);
  write(1.0, "num_day", 1);
  EXPECT_FALSE(run().ok());
}

// A stored time blocks a claim only if it can be read and lies within reach. A minute ago, month
// 13 and five days ahead all leave the claim open, so a damaged or far-off date cannot lock the
// calendar.
TEST_F(SoakChecksTest, AClaimIsOpenAfterItsTimeOrWhenTheTimeIsUnreadableOrTooFarAhead) {
  for (std::string stored : {game::LocalDateText::format(kStart - 60), std::string("2026-13-45 99:99"),
                             game::LocalDateText::format(kStart + 5 * 86400)}) {
    before["next_reward_time"] = stored;
    trace.clear();
    write(1.0, "GEMS", 5);
    write(1.0, "num_day", 1);
    CheckResult r = run();
    EXPECT_TRUE(r.ok()) << stored << "\n" << all(r);
  }
}

// The first opening stores tomorrow's time before anything is claimed, yet its claim in the same
// step is valid. num_day is written twice in that step, first as 0 by the opening and then as 1 by
// the claim, so the order of writes within a step matters.
TEST_F(SoakChecksTest, TheFirstOpeningOfTheCalendarMayBeClaimedAtOnce) {
  write(1.0, "next_reward_time", game::LocalDateText::format(kStart + 86400));
  write(1.0, "enable_reward", 1);
  write(1.0, "num_day", 0);
  write(1.0, "num_week", 0);
  write(1.0, "GEMS", 5);
  write(1.0, "num_day", 1);
  CheckResult r = run();
  EXPECT_TRUE(r.ok()) << all(r);
}

// The claim offered by the first opening stays valid at t = 2.0 although the stored time already
// says tomorrow. It is good for one claim: after it, the stored time holds and the claim at t =
// 3.0 is refused.
TEST_F(SoakChecksTest, TheFirstOpeningOffersOneClaimLaterToo) {
  write(1.0, "next_reward_time", game::LocalDateText::format(kStart + 86400));
  write(1.0, "enable_reward", 1);
  write(1.0, "num_day", 0);
  write(1.0, "num_week", 0);
  write(2.0, "GEMS", 5);
  write(2.0, "num_day", 1);
  write(2.0, "next_reward_time", game::LocalDateText::format(kStart + 86400));
  CheckResult r = run();
  EXPECT_TRUE(r.ok()) << all(r);

  write(3.0, "GEMS", 10);  // a second claim the same day
  write(3.0, "num_day", 2);
  EXPECT_FALSE(run().ok());
}

// The gains are 2 and then 5 - 2 = 3. The same writes fail once the session is mobile, until a
// reward line for each of the two gains is in the trace.
TEST_F(SoakChecksTest, RewardedGrantsPassOnTheDesktopAndNeedAVideoOnThePhone) {
  write(1.0, "GEMS", 2);
  write(2.0, "GEMS", 5);
  CheckResult desktop = run();
  EXPECT_TRUE(desktop.ok()) << all(desktop);

  facts.mobile = true;
  EXPECT_FALSE(run().ok());
  trace.insert(trace.begin(), Json{{"t", 0.9}, {"event", "ad"}, {"what", "reward"}, {"kind", "rewarded"}});
  trace.insert(trace.begin(), Json{{"t", 1.9}, {"event", "ad"}, {"what", "reward"}, {"kind", "rewarded"}});
  CheckResult phone = run();
  EXPECT_TRUE(phone.ok()) << all(phone);
}

TEST_F(SoakChecksTest, AGainNothingPaysIsCaught) {
  write(1.0, "GEMS", 7);
  EXPECT_FALSE(run().ok());
}

// The sum of INT_MAX - 1 and 3 does not fit an int, so the visible gain is only 1 and must still
// count as the full grant.
TEST_F(SoakChecksTest, GainsStopAtTheTopOfTheIntRange) {
  before["GEMS"] = INT_MAX - 1;
  write(1.0, "GEMS", INT_MAX);  // three extra gems, saturated
  CheckResult r = run();
  EXPECT_TRUE(r.ok()) << all(r);
}

// Counted from -7 the gain would be 9, which nothing pays; counted from 0 it is a grant of 2.
TEST_F(SoakChecksTest, ADebtReadsAsZero) {
  before["GEMS"] = -7;
  write(1.0, "GEMS", 2);
  CheckResult r = run();
  EXPECT_TRUE(r.ok()) << all(r);
}

TEST_F(SoakChecksTest, ANegativeOrNonIntegerBalanceWrittenIsCaught) {
  write(1.0, "GEMS", -3);
  EXPECT_FALSE(run().ok());
  trace.clear();
  write(1.0, "GEMS", 2.5);
  EXPECT_FALSE(run().ok());
}

// The gem is paid for the change of gemCollected from false to true in the same step. With true
// already stored, the identical trace shows no change and the gem has no source.
TEST_F(SoakChecksTest, AGemLevelPaysOnceWhenItsGemIsNewlyTaken) {
  before["GEMS_ENABLED"] = 1;
  before["LEVELS_WITH_GEMS"] = R"({"data":[{"levelId":2,"gemCollected":false}]})";
  write(1.0, "GEMS", 1);
  write(1.0, "LEVELS_WITH_GEMS", R"({"data":[{"levelId":2,"gemCollected":true}]})");
  CheckResult r = run();
  EXPECT_TRUE(r.ok()) << all(r);

  before["LEVELS_WITH_GEMS"] = R"({"data":[{"levelId":2,"gemCollected":true}]})";
  EXPECT_FALSE(run().ok());
}

TEST_F(SoakChecksTest, ProgressListsGrowByOneNewLevelAtATime) {
  attempt(0.5, 1);
  write(1.0, "LevelSolved", "1;");
  write(1.0, "MaxLevelSolved", 1);
  attempt(1.5, 3);
  write(2.0, "LevelSolved", "1;3;");
  write(2.0, "MaxLevelSolved", 3);
  CheckResult r = run();
  EXPECT_TRUE(r.ok()) << all(r);

  // In turn: a level twice, a piece that is no number, a level past the 25, a level below 1, an
  // earlier entry lost, and two levels added at once.
  for (const char* bad : {"1;1;", "1;x;", "1;26;", "1;0;", "2;", "1;2;3;"}) {
    trace.clear();
    attempt(0.5, 1);
    write(1.0, "LevelSolved", "1;");
    write(1.0, "MaxLevelSolved", 1);
    attempt(1.5, 2);
    write(2.0, "LevelSolved", bad);
    EXPECT_FALSE(run().ok()) << bad;
  }
}

// The stored list ends in an unclosed "-3". A ";" has to go in before "2;", or the two run
// together as -32 and level 2 is never recorded. The damaged pieces before it are kept as they
// were.
TEST_F(SoakChecksTest, ADamagedListIsClosedBeforeTheNextEntry) {
  before["LevelSolved"] = "2;";
  before["MaxLevelSolved"] = 2;
  before["LevelHasStar"] = "1;x;;-3";
  attempt(0.5, 2);
  write(1.0, "LevelHasStar", "1;x;;-3;2;");
  CheckResult r = run();
  EXPECT_TRUE(r.ok()) << all(r);

  trace.clear();
  attempt(0.5, 2);
  write(1.0, "LevelHasStar", "1;x;;-32;");  // glued onto the last piece
  EXPECT_FALSE(run().ok());
}

// LevelSolved is written ahead of the star in the same step. A star for level 2 may still arrive
// after level 3 has started, but one for level 3 fails because that level is not in the solved
// list.
TEST_F(SoakChecksTest, AStarNeedsTheLevelSolved) {
  before["LevelSolved"] = "1;";
  before["MaxLevelSolved"] = 1;
  attempt(0.5, 2);
  write(1.0, "LevelSolved", "1;2;");
  write(1.0, "MaxLevelSolved", 2);
  write(1.0, "LevelHasStar", "2;");
  attempt(1.2, 3);  // Next, while the end panel still stores the stars of level 2
  write(1.5, "StarByBulletTime", "2;");
  CheckResult r = run();
  EXPECT_TRUE(r.ok()) << all(r);

  write(1.6, "LevelStarCollected", "3;");
  EXPECT_FALSE(run().ok());
}

// First level 3 is recorded during an attempt at level 4, then during a scene that named no level.
TEST_F(SoakChecksTest, ALevelIsSolvedOnlyInItsOwnAttempt) {
  attempt(0.5, 4);
  write(1.0, "LevelSolved", "3;");
  write(1.0, "MaxLevelSolved", 3);
  EXPECT_FALSE(run().ok());

  trace.clear();
  trace.push_back(Json{{"t", 0.5}, {"event", "scene"}, {"name", "GameScene"}});  // Endless: no level loaded
  write(1.0, "LevelSolved", "3;");
  write(1.0, "MaxLevelSolved", 3);
  EXPECT_FALSE(run().ok());
}

TEST_F(SoakChecksTest, EveryValueWrittenReadsBack) {
  write(1.0, "MusicVolumePreference", 0.25);
  write(1.0, "MutePreference", 1);
  write(1.0, "LANGUAGE", "es");
  write(1.0, "next_reward_time", "2026-01-02 09:00:00");
  write(1.0, "num_day", 6);
  write(1.0, "num_week", 1);
  write(1.0, "NUMBER_REWARDS_REMAINING_KEY", 3);
  write(1.0, "TUTORIAL1", 1);
  write(1.0, "LEVELS_WITH_GEMS", R"({"data":[]})");
  CheckResult r = run();
  EXPECT_TRUE(r.ok()) << all(r);

  // Each pair breaks the rule of its own key. The unreadable date is refused here because the
  // session writes it, while one already in the store is tolerated and merely opens the claim.
  const std::pair<const char*, Json> bad[] = {
      {"SfxVolumePreference", 1.5},
      {"MusicVolumePreference", Json()},
      {"MusicPreference", 2},
      {"LANGUAGE", "zz"},
      {"next_reward_time", "2026-13-45 99:99"},
      {"num_day", 7},
      {"num_week", 2},
      {"NUMBER_REWARDS_REMAINING_KEY", -1},
      {"GEMS_TIME_FREE_REWARD_KEY", 5},
      {"LEVELS_WITH_GEMS", "{"},
      {"TUTORIAL_GEMS", 0},
  };
  for (const auto& [key, value] : bad) {
    trace.clear();
    write(1.0, key, value);
    EXPECT_FALSE(run().ok()) << key << " " << value.dump();
  }
}

// The second run still contains the write of 15, so 9 is a fall within the session.
TEST_F(SoakChecksTest, TheBestEndlessScoreOnlyRises) {
  before["BEST_ENDLESS_SCORE"] = 12;
  write(1.0, "BEST_ENDLESS_SCORE", 15);
  CheckResult r = run();
  EXPECT_TRUE(r.ok()) << all(r);
  write(2.0, "BEST_ENDLESS_SCORE", 9);
  EXPECT_FALSE(run().ok());

  trace.clear();
  before["BEST_ENDLESS_SCORE"] = INT_MIN;  // read as 0
  write(1.0, "BEST_ENDLESS_SCORE", 3);
  r = run();
  EXPECT_TRUE(r.ok()) << all(r);
}

// The list is in order of solving, not sorted, so the highest level has to be worked out from all
// entries. Adding 5 to "4;2;" requires 5; writing 4 again or not writing the key at all both leave
// it behind.
TEST_F(SoakChecksTest, MaxLevelSolvedFollowsTheList) {
  before["LevelSolved"] = "4;2;";
  before["MaxLevelSolved"] = 4;
  attempt(0.5, 5);
  write(1.0, "LevelSolved", "4;2;5;");
  write(1.0, "MaxLevelSolved", 4);
  EXPECT_FALSE(run().ok());

  trace.clear();
  attempt(0.5, 5);
  write(1.0, "LevelSolved", "4;2;5;");
  EXPECT_FALSE(run().ok());  // the list moved on, the highest did not
}

// Three ways to differ: a key with its old value, a key nobody wrote and a key that is gone.
TEST_F(SoakChecksTest, TheStoreHoldsExactlyWhatTheTraceWrote) {
  before["GEMS"] = 10;
  write(1.0, "GEMS", 12);
  Prefs after = applied();
  after["GEMS"] = 10;  // a write that did not last
  EXPECT_FALSE(run(after).ok());

  after = applied();
  after["Char_9"] = 1;  // a write the trace never told
  EXPECT_FALSE(run(after).ok());

  after = applied();
  after.erase("GEMS");
  EXPECT_FALSE(run(after).ok());
}

// Both runs turn off the automatic summary: the first has none, the second has only one that says
// 11 while the store holds 10.
TEST_F(SoakChecksTest, TheSummaryMustBeThereAndShowTheStoredBalance) {
  before["GEMS"] = 10;
  EXPECT_FALSE(run(std::nullopt, false).ok());
  trace.push_back(Json{{"t", 9.0}, {"event", "summary"}, {"gems", 11}});
  EXPECT_FALSE(run(std::nullopt, false).ok());
}

// NaN never equals itself, so a plain comparison would report every NaN preference as changed,
// both the one untouched since `before` and the one written in the session.
TEST_F(SoakChecksTest, NaNFloatsSurviveTheTrace) {
  std::optional<PrefValue> v = prefValueOf(Json());  // a NaN prints as null
  ASSERT_TRUE(v);
  EXPECT_TRUE(sameValue(*v, PrefValue(std::nanf(""))));
  EXPECT_FALSE(sameValue(*v, PrefValue(1.0f)));
  before["MusicVolumePreference"] = std::nanf("");
  write(1.0, "SomeFloat", Json());
  Prefs after = applied();
  after["SomeFloat"] = std::nanf("");
  CheckResult r = run(after);
  EXPECT_TRUE(r.ok()) << all(r);
}

// The empty list is well formed. The bad ones include pieces a lenient reader would take, such as
// "01;", " 1;" and "+1;", and every refusal must give a reason.
TEST(SoakLists, WellFormedListsArePositiveNumbersEachClosedAndNoneTwice) {
  for (const char* good : {"", "1;", "3;1;2;", "25;"}) EXPECT_TRUE(wellFormedList(good)) << good;
  for (const char* bad : {"1;1;", "0;", "01;", "1", "-3;", "x;", ";", "1;;", " 1;", "+1;", "99999999999;"}) {
    std::string why;
    EXPECT_FALSE(wellFormedList(bad, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

// The final 6 is dropped because no ";" closes it, and 99999999999 because it does not fit an int;
// the entries after a bad piece are still read.
TEST(SoakLists, DamagedListsReadAsTheGameReadsThem) {
  EXPECT_EQ(readableEntries("1;x;;-3; 4 ;+5;6"), (std::vector<int>{1, -3, 4, 5}));
  EXPECT_EQ(readableEntries("99999999999;2;"), (std::vector<int>{2}));
}

}  // namespace
}  // namespace vx::soak
