// The menu's rewards: the daily calendar across visits on different days (one day per
// claim, the next opening tomorrow at 09:00, the character day, the week wrap) and the
// free-gem offer with its dialog and rewarded video.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "HudTestSupport.h"
#include "MenuSession.h"
#include "app/GameRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/DeviceKeys.h"
#include "engine/input/InputRouter.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/Barrels/CanvasBurst.h"
#include "game/Barrels/ParticleController.h"
#include "game/Economy/LocalDateText.h"
#include "game/Screens/UiManagerScript.h"

using namespace vx::testing;

namespace {

// The characters the game ships: every one of them can be a daily reward.
int shippedCharacters() {
  // Character ids run from 0 to this count less one, so tests that seed "Char_<id>" for the whole
  // range follow the shipped folder when characters are added.
  return static_cast<int>(engine::ResourceStore(app::shippedResourceRoot()).folder("BulletCharacters").size());
}

// Text that does not parse is recorded as a failure and gives 0. The test carries on, so later
// mismatches in the same test can stem from a mistyped time here.
double at(const char* localTime) {
  auto t = app::parseLocalDateTime(localTime);
  EXPECT_TRUE(t) << localTime;
  return t.value_or(0);
}

// One visit of the menu at `now`: the given clicks, then a dump of what is shown.
SimRun visit(Simulator& sim, const char* now, const std::vector<std::string>& input, double seconds = 1.5,
             bool mobile = false, app::AdsMode ads = app::AdsMode::Ok) {
  // Setting the clock on the caller's simulator is what makes visits chain: a test that passes the
  // same one again starts from the preferences the last visit left, at a new time.
  sim.common.now = at(now);
  app::SimulateOptions o;
  o.scene = "FirstScene";
  o.level = 0;
  o.seconds = seconds;
  // The dump comes 0.1 s before the end so that it falls inside the run. At the default 1.5 s it
  // is taken at 1.4 s, and a click has to come before that to show in it.
  o.dumpAt = {seconds - 0.1};
  o.mobile = mobile;
  o.ads = ads;
  return sim.run(o, input);
}

// The claim button belongs to the panel that the first click opens, hence the 0.3 s between the
// two clicks.
std::vector<std::string> openAndClaim() { return {click(0.3, "btnDaily"), click(0.6, "btnClaim")}; }

// The clock is set before the base session starts, so the menu comes up already at that time. The
// tests also seed preferences before this call, for the same reason.
struct MenuRun : MenuSession {
  void start(const char* now) {
    sim.common.now = at(now);
    MenuSession::start(0);
  }
};

}  // namespace

// Runs the visits in table order on a single store, so each row's balance and day include what the
// rows above claimed: 5, still 5 twice, then 10, then 20.
TEST(DailyRewards, OneDayPerClaimAndTheNextOpensTomorrowAtNine) {
  struct Visit {
    const char* now;
    int gems;          // balance after the visit
    int day;           // "num_day" after the visit
    const char* next;  // "next_reward_time" after the visit
  };
  // The calendar's first week gives 5, 5, 10, 10, 15 gems, then a character.
  const Visit visits[] = {
      {"2026-03-02T02:00", 5, 1, "2026-03-03 09:00:00"},  // first opening: day 1 at once; 31 h wait
      {"2026-03-02T23:00", 5, 1, "2026-03-03 09:00:00"},  // same day: refused
      {"2026-03-03T08:59", 5, 1, "2026-03-03 09:00:00"},  {"2026-03-03T09:00:30", 10, 2, "2026-03-04 09:00:00"},
      {"2026-03-07T23:00", 20, 3, "2026-03-08 09:00:00"},  // days late: still one day, 10 h wait
  };
  // Declared outside the loop on purpose: a new simulator per visit would lose the stored day and
  // opening time, and the refusals would have nothing to refuse.
  Simulator sim;
  // Level 9 is the lowest solved level at which the calendar opens; with 8 the daily button brings
  // up another panel and nothing could be claimed.
  seedPrefs(sim, {}, {{"MaxLevelSolved", 9}});
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.now);
    // A second claim in the same visit is refused: the claim button has gone.
    SimRun r = visit(sim, v.now, {click(0.3, "btnDaily"), click(0.6, "btnClaim"), click(0.9, "btnClaim")});
    EXPECT_TRUE(lastDump(r)["dailyUI"]);
    // The countdown is expected after refused visits as well as successful ones, since both end
    // with the next opening still ahead.
    EXPECT_EQ(lastDump(r)["uiTimer"], true);
    EXPECT_EQ(r.prefInt("GEMS"), v.gems);
    EXPECT_EQ(r.prefInt("num_day"), v.day);
    EXPECT_EQ(r.prefInt("num_week"), 0);
    EXPECT_EQ(r.prefString("next_reward_time"), v.next);
    EXPECT_EQ(r.prefInt("enable_reward"), 1);
  }
}

// The panel is opened but nothing is claimed, so the dump shows the state as worked out from the
// stored time and the clock alone.
TEST(DailyRewards, ClaimableOnlyOnceTheOpeningTimeHasCome) {
  struct Case {
    const char* now;
    const char* next;
    bool claimable;
  };
  // A reward is open once its time is reached, or when that time is more than two days ahead.
  // Against 2026-03-03 09:00:00, a clock at 03-01 09:00:01 is 47:59:59 early and waits, while one
  // at 03-01 08:59:59 is 48:00:01 early and may claim.
  const Case cases[] = {
      {"2026-03-03T08:59:50", "2026-03-03 09:00:00", false},
      {"2026-03-03T09:00:01", "2026-03-03 09:00:00", true},
      // Within the calendar's two days: still waiting.
      {"2026-03-01T09:00:01", "2026-03-03 09:00:00", false},
      // Stored while the device clock ran ahead (to 2030 and back): open, not locked till then.
      {"2026-03-03T08:00:00", "2030-03-04 09:00:00", true},
      {"2026-03-01T08:59:59", "2026-03-03 09:00:00", true},
  };
  for (auto [now, next, claimable] : cases) {
    // A fresh simulator per row keeps one row's stored state from deciding the next.
    Simulator sim;
    seedPrefs(sim, {{"next_reward_time", next}},
              {{"MaxLevelSolved", 12}, {"enable_reward", 1}, {"num_day", 2}, {"num_week", 1}});
    SimRun r = visit(sim, now, {click(0.3, "btnDaily")});
    EXPECT_EQ(lastDump(r)["uiClaim"], claimable) << now;
    // Claim button and countdown exclude each other, so both are checked from the one expected
    // flag; showing both or neither fails.
    EXPECT_EQ(lastDump(r)["uiTimer"], !claimable) << now;
  }
}

// The stored day counts from 0: 5 is the sixth day, the character, and 6 the seventh. Claiming day
// 6 of week 1 takes both counters back to 0, which makes the calendar two weeks long.
TEST(DailyRewards, CharacterDayAndWeekWrap) {
  struct Case {
    const char* name;
    int day, week;
    std::vector<int> locked;  // characters not owned
    int wantDay, wantWeek, gems;
  };
  const int characters = shippedCharacters();
  const Case cases[] = {
      {"character day, three locked", 5, 0, {3, 5, 7}, 6, 0, 0},
      {"character day, only the newest locked", 5, 0, {characters - 1}, 6, 0, 0},
      {"character day, all owned", 5, 1, {}, 6, 1, 0},
      {"last day of the last week", 6, 1, {}, 0, 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Simulator sim;
    std::map<std::string, int> ints{
        {"MaxLevelSolved", 9}, {"enable_reward", 1}, {"num_day", c.day}, {"num_week", c.week}};
    // Characters missing from the row's locked list are seeded as owned. Locked ones get no key at
    // all, and the sum further down reads an absent key as 0.
    for (int id = 0; id < characters; ++id)
      if (std::find(c.locked.begin(), c.locked.end(), id) == c.locked.end()) ints["Char_" + std::to_string(id)] = 1;
    // The stored opening is 27 hours before the visit, so the claim is due in all the rows and the
    // outcome depends on day, week and owned characters.
    seedPrefs(sim, {{"next_reward_time", "2026-03-01 09:00:00"}}, ints);
    SimRun r = visit(sim, "2026-03-02T12:00", openAndClaim());
    EXPECT_EQ(r.prefInt("num_day"), c.wantDay);
    EXPECT_EQ(r.prefInt("num_week"), c.wantWeek);
    EXPECT_EQ(r.prefInt("GEMS", 0), c.gems);
    // Adds up the flags of the characters that began locked. With 3, 5 and 7 locked any one of
    // them may be chosen, so the sum has to be 1 whichever it was.
    int unlocked = 0;
    for (int id : c.locked) unlocked += r.prefInt("Char_" + std::to_string(id), 0);
    EXPECT_EQ(unlocked, c.locked.empty() ? 0 : 1) << "exactly one locked character is unlocked";
    // The row with all characters owned expects the reveal panel too, although nothing is unlocked
    // and no gems are given.
    EXPECT_EQ(lastDump(r)["dailyBfdPanel"], c.gems == 0) << "the reveal follows a character day";
  }
}

TEST(DailyRewards, RevealShowsTheUnlockedCharacter) {
  MenuRun m;
  std::map<std::string, int> ints{{"MaxLevelSolved", 9}, {"enable_reward", 1}, {"num_day", 5}, {"num_week", 0}};
  // Leaving a single character locked forces the choice, so the name on the panel can be compared
  // with a fixed text.
  for (int id = 0; id < shippedCharacters(); ++id)
    if (id != 7) ints["Char_" + std::to_string(id)] = 1;
  seedPrefs(m.sim, {{"next_reward_time", "2026-03-01 09:00:00"}}, ints);
  m.start("2026-03-02T12:00");
  m.click("btnDaily");
  m.click("btnClaim");
  EXPECT_EQ(m.text("dailyCharacterName"), "Oink the Pig") << "the name of character 7";
  m.click("btnRevealOk");
  EXPECT_FALSE(m.rt->scenes().find("dailyBfdPanel", true)->activeSelf());
}

// The start is picked so that the wait passes a whole day by one minute: from 08:59:00 to 09:00:00
// the next day is 24:01:00, the day is dropped, and the first frames bring 00:01:00 down to
// 00:00:59.
TEST(DailyRewards, CountdownDropsWholeDays) {
  MenuRun m;
  seedPrefs(m.sim, {}, {{"MaxLevelSolved", 9}});
  m.start("2026-03-02T08:59:00");
  m.click("btnDaily");
  m.click("btnClaim");
  // 24 h 1 min to wait, less the few frames since the claim.
  EXPECT_EQ(m.text("txtTimer"), " 00:00:59");

  struct Span {
    double seconds;
    const char* text;
  };
  // 86460 s is one day and 60 s, which leaves 00:01:00. The half second of 3661.5 is cut, not
  // rounded up, and a negative span reads as zero.
  for (const Span& s : {Span{86460, "00:01:00"}, Span{3661.5, "01:01:01"}, Span{0, "00:00:00"}, Span{-5, "00:00:00"}})
    EXPECT_EQ(game::LocalDateText::span(s.seconds), s.text) << s.seconds;
  EXPECT_FALSE(game::LocalDateText::parse("03/02/2026 9:00 XM"));
  // Formatting and reading back must agree to the second, because the opening time survives
  // between visits as this text. A refused parse would give an empty optional, which equals no
  // number, so it fails here too.
  EXPECT_EQ(game::LocalDateText::parse(game::LocalDateText::format(at("2026-03-02T08:59:07"))),
            at("2026-03-02T08:59:07"));
}

TEST(DailyRewards, NotOfferedBeforeLevelNine) {
  // The two sides of the limit, 8 and 9, plus a new player at 0. The same two clicks are sent to
  // all three.
  for (auto [solved, offered] : {std::pair{0, false}, std::pair{8, false}, std::pair{9, true}}) {
    Simulator sim;
    seedPrefs(sim, {}, {{"MaxLevelSolved", solved}});
    SimRun r = visit(sim, "2026-03-02T12:00", openAndClaim());
    EXPECT_EQ(lastDump(r)["dailyUI"], offered) << solved;
    EXPECT_EQ(lastDump(r)["dailyPopUI"], !offered) << solved;
    EXPECT_EQ(r.prefInt("GEMS", 0), offered ? 5 : 0) << solved;
    // A missing key reads as "<absent>". Below the limit the clicks must not even write an opening
    // time, so the calendar starts fresh when it is first offered.
    EXPECT_EQ(r.prefString("next_reward_time") != "<absent>", offered) << solved;
  }
}

TEST(FreeGems, WatchedVideoGivesTwoGems) {
  struct Case {
    const char* name;
    int maxSolved;
    bool mobile;
    app::AdsMode ads;
    std::vector<std::string> input;
    int gems;
    bool dialogStays;
    const char* availableFrom;  // a claim opens a period: two hours after it
  };
  // Written at the first visit; the offer is open from then on.
  static constexpr const char* kFirstSeen = "2026-03-02 12:00:00";
  // Puts the two clicks that accept the offer before the row's own, so a row lists just what
  // happens during the video.
  auto offer = [](std::vector<std::string> more) {
    std::vector<std::string> in{click(0.3, "btnFreeGems"), click(0.6, "btnFreeGemsAccept")};
    in.insert(in.end(), more.begin(), more.end());
    return in;
  };
  // The wait counts from the moment the reward is given, not from the accept. In the watched row
  // the accept is at 0.6 s and the close at 9 s, yet the stored time is 14:00:06, two hours after
  // a reward at about 12:00:06. Rows without a reward keep the first visit's time.
  const Case cases[] = {
      {"desktop: at once", 1, false, app::AdsMode::Ok, offer({}), 2, false, "2026-03-02 14:00:00"},
      {"watched to the end", 3, true, app::AdsMode::Ok, offer({click(9, "btnAdClose")}), 2, false,
       "2026-03-02 14:00:06"},
      {"closed early", 3, true, app::AdsMode::Ok, offer({click(2.5, "btnAdClose")}), 0, false, kFirstSeen},
      {"nothing loaded", 3, true, app::AdsMode::None, offer({}), 0, true, kFirstSeen},
      {"cancel",
       3,
       false,
       app::AdsMode::Ok,
       {click(0.3, "btnFreeGems"), click(0.6, "btnFreeGemsCancel")},
       0,
       false,
       kFirstSeen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Simulator sim;
    seedPrefs(sim, {}, {{"MaxLevelSolved", c.maxSolved}});
    // Ten seconds leave room for the close click at 9 s before the dump at 9.9 s.
    SimRun r = visit(sim, "2026-03-02T12:00", c.input, 10, c.mobile, c.ads);
    EXPECT_EQ(r.prefInt("GEMS", 0), c.gems);
    // The dialog stays up just in the row where no video could be loaded; a reward, an early close
    // and a cancel all take it away.
    EXPECT_EQ(lastDump(r)["freeGemsUI"], c.dialogStays);
    EXPECT_TRUE(lastDump(r)["btnFreeGems"]);
    EXPECT_EQ(r.prefString("GEMS_TIME_FREE_REWARD_KEY"), c.availableFrom);
    EXPECT_EQ(r.prefInt("NUMBER_REWARDS_REMAINING_KEY"), c.gems ? 2 : 3)
        << "the stored time has been reached; a claim spends one reward";
  }
}

// Nothing is seeded, so no level counts as solved. Besides hiding the button, the menu must not
// write the offer's time, or the first period would be dated before the offer is open.
TEST(FreeGems, HiddenUntilALevelIsSolved) {
  Simulator sim;
  SimRun r = visit(sim, "2026-03-02T12:00", {click(0.3, "btnFreeGems")});
  EXPECT_FALSE(lastDump(r)["btnFreeGems"]);
  EXPECT_FALSE(lastDump(r)["freeGemsUI"]);
  EXPECT_EQ(r.prefString("GEMS_TIME_FREE_REWARD_KEY"), "<absent>");
}

TEST(FreeGems, StatusTextFollowsTheTimerAndTheCount) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> texts;
    std::map<std::string, int> ints;
    const char* status;
    bool bottle;
  };
  // The text counts rewards taken, not left: two remaining of three reads "1/3". The countdown
  // appears once none remain, here 90 minutes less the first frames, and the bottle is hidden with
  // it.
  const Case cases[] = {
      {"first creation", {}, {}, "Free gems ready!", true},
      {"time to wait, none left",
       {{"GEMS_TIME_FREE_REWARD_KEY", "2026-03-02 13:30:00"}},
       {{"NUMBER_REWARDS_REMAINING_KEY", 0}},
       "Free gems in 01:29:59",
       false},
      {"time to wait, two left",
       {{"GEMS_TIME_FREE_REWARD_KEY", "2026-03-03 13:30:00"}},
       {{"NUMBER_REWARDS_REMAINING_KEY", 2}},
       "1/3",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRun m;
    auto ints = c.ints;
    // Added to a copy of the row's values, because without a solved level the offer is hidden.
    ints["MaxLevelSolved"] = 4;
    seedPrefs(m.sim, c.texts, ints);
    m.start("2026-03-02T12:00");
    EXPECT_EQ(m.text("txtRewards"), c.status);
    EXPECT_EQ(m.rt->scenes().find("bottle", true)->activeSelf(), c.bottle);
  }
}

// Whichever panel the daily button opens, at level 8 or at 9, has to enter the window stack once
// and leave it when closed. An entry left behind would keep the count above 0 with nothing on
// screen.
TEST(DailyRewards, WindowStackHoldsOnlyWhatIsShown) {
  struct Case {
    int solved;
    const char* shown;
    const char* closer;
  };
  for (const Case& c : {Case{8, "dailyPopUI", "acceptButton"}, Case{9, "dailyUI", "btnExitDaily"}}) {
    SCOPED_TRACE(c.solved);
    MenuRun m;
    seedPrefs(m.sim, {}, {{"MaxLevelSolved", c.solved}});
    m.start("2026-03-02T12:00");
    game::UiManagerScript* ui = game::UiManagerScript::Instance();
    ASSERT_TRUE(ui);
    m.click("btnDaily");
    EXPECT_EQ(ui->WindowCount(), 1);
    EXPECT_EQ(ui->TopWindow(), m.rt->scenes().find(c.shown, true));
    m.click(c.closer);
    EXPECT_EQ(ui->WindowCount(), 0);
    EXPECT_FALSE(m.rt->scenes().find(c.shown, true)->activeSelf());
  }
}

namespace {

// Four tries at the free gems on the desktop (each gives at once), 0.7 s apart from t.
std::vector<std::string> freeGemTries(double t = 0.3, int tries = 4) {
  std::vector<std::string> in;
  // With the defaults the taps fall at 0.3, 1.0, 1.7 and 2.4 s and the accepts 0.3 s after each.
  // The last, at 2.7 s, still precedes the dump of a 3.5 s run at 3.4 s.
  for (int i = 0; i < tries; ++i, t += 0.7) {
    in.push_back(click(t, "btnFreeGems"));
    in.push_back(click(t + 0.3, "btnFreeGemsAccept"));
  }
  return in;
}

int logLinesWith(const SimRun& r, const std::string& part) {
  int n = 0;
  // Counts log lines, not occurrences: a line that holds the text twice still adds one.
  for (const Json& l : r.events("log")) n += l["text"].get<std::string>().find(part) != std::string::npos;
  return n;
}

}  // namespace

TEST(RewardParticles, GemsFlyToTheCounterAndNoneAreLostToTheBackKey) {
  struct Case {
    const char* name;
    std::map<std::string, int> stored;
    std::vector<std::string> clicks;
    int particles;  // in flight at once, at the most
    int gems;
    bool hit;  // the burst at the claimed day
  };
  // One particle flies per gem in both rows, 5 and 2. The burst belongs to the daily claim alone.
  const Case cases[] = {
      {"daily claim", {{"MaxLevelSolved", 9}}, {"btnDaily", "btnClaim"}, 5, 5, true},
      {"free gems", {{"MaxLevelSolved", 1}}, {"btnFreeGems", "btnFreeGemsAccept"}, 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRun m;
    seedPrefs(m.sim, {}, c.stored);
    m.start("2026-03-02T12:00");
    game::UiManagerScript* ui = game::UiManagerScript::Instance();
    // Stops the test here when one of these is missing, since all three pointers are dereferenced
    // below.
    ASSERT_TRUE(ui && ui->GetParticleController() && ui->GetHitParticle());
    game::ParticleController& particles = *ui->GetParticleController();
    engine::GameObject* icon = particles.ParticleTargets.at(0).get();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->name(), "GemIcon");
    for (const std::string& name : c.clicks) m.click(name);
    if (c.hit) {
      EXPECT_TRUE(ui->GetHitParticle()->isPlaying());
      engine::Vec3 at = ui->GetHitParticle()->transform().position();
      engine::Vec3 day = m.object("Day1")->transform().position();
      EXPECT_NEAR(at.x, day.x, 0.5f);
      EXPECT_NEAR(at.y, day.y, 0.5f);
    }
    // The gems are stored with the claim; the back key during the flight closes the panel
    // and takes nothing away.
    EXPECT_EQ(m.rt->prefs().getInt("GEMS", 0), c.gems);
    // The peak number in flight and the counter's kick last a few frames at most, so both are
    // sampled after each frame and the largest kept; a look at the end would find neither.
    int most = 0;
    float punch = 0;
    for (int f = 0; f < 90; ++f) {
      // Sent six frames into the loop, while gems are still flying, so that closing the panel and
      // the flight overlap.
      if (f == 6) m.rt->keys().release("back");
      m.frames(1);
      most = std::max(most, particles.InFlightCount());
      punch = std::max(punch, icon->transform().localScale().x - 1);
    }
    if (c.hit) {
      EXPECT_FALSE(m.shown("dailyUI")) << "the back key closed the panel mid-flight";
    }
    EXPECT_EQ(most, c.particles);
    EXPECT_EQ(particles.InFlightCount(), 0);
    // Every particle made is back in the pool, so closing the panel mid-flight neither strands one
    // nor destroys it outside the pool.
    EXPECT_EQ(particles.PooledCount(), particles.CreatedCount());
    EXPECT_GT(punch, 0.05f) << "the counter kicks as the gems land";
    // Read a second time after the landing: the flight is for show, and must not add the gems
    // again.
    EXPECT_EQ(m.rt->prefs().getInt("GEMS", 0), c.gems);
    EXPECT_EQ(m.text("gemsText"), std::to_string(c.gems)) << "the menu's counter, made before the store's";
  }
}

TEST(FreeGems, ThreeRewardsAPeriodThenTheWait) {
  struct Visit {
    const char* now;
    int gems;  // balance after the visit
    int remaining;
    const char* availableFrom;
  };
  // The accepts come at 0.6, 1.3 and 2.0 s. The stored 14:00:00 is two hours after the first, with
  // the fraction cut; had a later claim moved it, it would read 14:00:01 or 14:00:02.
  const Visit visits[] = {
      // The first claim opens the period: three claims, the fourth refused.
      {"2026-03-02T12:00", 6, 0, "2026-03-02 14:00:00"},
      {"2026-03-02T13:59:00", 6, 0, "2026-03-02 14:00:00"},
      // Two hours after the first claim: three again.
      {"2026-03-02T14:00:01", 12, 0, "2026-03-02 16:00:01"},
  };
  Simulator sim;
  seedPrefs(sim, {}, {{"MaxLevelSolved", 1}});
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.now);
    SimRun r = visit(sim, v.now, freeGemTries(), 3.5);
    EXPECT_EQ(r.prefInt("GEMS", 0), v.gems);
    EXPECT_EQ(r.prefInt("NUMBER_REWARDS_REMAINING_KEY"), v.remaining);
    EXPECT_EQ(r.prefString("GEMS_TIME_FREE_REWARD_KEY"), v.availableFrom);
    // The fourth tap finds no reward left in any of these visits, so the dialog is closed at the
    // dump.
    EXPECT_FALSE(lastDump(r)["freeGemsUI"]) << "a tap without a reward left opens nothing";
  }
}

TEST(FreeGems, CountTextAndBottleFollowEachClaim) {
  MenuRun m;
  seedPrefs(m.sim, {}, {{"MaxLevelSolved", 1}});
  m.start("2026-03-02T12:00");
  EXPECT_EQ(m.text("txtRewards"), "Free gems ready!");
  // The third claim switches the text from the count to the wait, two hours less the frames since
  // the period began with the first claim.
  const char* after[] = {"1/3", "2/3", "Free gems in 01:59:59"};
  for (const char* status : after) {
    SCOPED_TRACE(status);
    m.click("btnFreeGems");
    m.click("btnFreeGemsAccept");
    EXPECT_EQ(m.text("txtRewards"), status);
  }
  EXPECT_FALSE(m.shown("bottle"));
  m.click("btnFreeGems");
  EXPECT_FALSE(m.shown("freeGemsUI"));
  EXPECT_EQ(m.rt->prefs().getInt("GEMS", 0), 6);
}

TEST(FreeGems, HostileStoredValuesNeverGiveMoreThanThreeAPeriod) {
  struct Case {
    const char* name;
    const char* storedTime;
    int storedCount;
    int gems;  // after four tries at 12:00
    const char* availableFrom;
    int repairLines;
  };
  // A count outside 0 to 3 is brought to the nearer end: -4 gives nothing, 9 gives three claims or
  // 6 gems, and the running period keeps its time. A time that is unreadable or years ahead
  // becomes two hours from now, while a valid count is kept: "soon" with 1 left gives 2 gems.
  const Case cases[] = {
      {"waiting, none left", "2026-03-02 13:30:00", 0, 0, "2026-03-02 13:30:00", 0},
      {"negative count", "2026-03-02 13:30:00", -4, 0, "2026-03-02 13:30:00", 1},
      {"count above three", "2026-03-02 13:30:00", 9, 6, "2026-03-02 13:30:00", 1},
      {"years ahead", "2030-01-01 00:00:00", 0, 0, "2026-03-02 14:00:00", 1},
      {"unreadable, one left", "soon", 1, 2, "2026-03-02 14:00:00", 1},
      {"unreadable, none taken", "soon", 3, 6, "2026-03-02 14:00:00", 1},
      // An older save in the device's general form still reads back.
      {"general form", "3/2/2026 1:30:00 PM", 0, 0, "3/2/2026 1:30:00 PM", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Simulator sim;
    seedPrefs(sim, {{"GEMS_TIME_FREE_REWARD_KEY", c.storedTime}},
              {{"MaxLevelSolved", 1}, {"NUMBER_REWARDS_REMAINING_KEY", c.storedCount}});
    SimRun r = visit(sim, "2026-03-02T12:00", freeGemTries(), 3.5);
    EXPECT_EQ(r.prefInt("GEMS", 0), c.gems);
    EXPECT_EQ(r.prefString("GEMS_TIME_FREE_REWARD_KEY"), c.availableFrom);
    // An exact count, so a repair is logged once and not repeated by later frames or taps, and the
    // two sound saves are left as they were, down to the text's form.
    EXPECT_EQ(logLinesWith(r, "set right"), c.repairLines);
  }
}

// Both accepts carry the same time, so the second arrives before the video has had any time to run
// or reward.
TEST(FreeGems, TwoAcceptsInOneFrameWatchOneVideoForOneReward) {
  Simulator sim;
  seedPrefs(sim, {}, {{"MaxLevelSolved", 1}});
  SimRun r = visit(sim, "2026-03-02T12:00",
                   {click(0.3, "btnFreeGems"), click(0.6, "btnFreeGemsAccept"), click(0.6, "btnFreeGemsAccept"),
                    click(9, "btnAdClose")},
                   10, true);
  EXPECT_EQ(r.prefInt("GEMS", 0), 2);
  EXPECT_EQ(r.prefInt("NUMBER_REWARDS_REMAINING_KEY"), 2);
  int rewards = 0;
  // Counted apart from the gems: the balance could be right even if a second video had paid out
  // and been ignored.
  for (const Json& a : r.events("ad")) rewards += a["what"] == "reward";
  EXPECT_EQ(rewards, 1);
}

TEST(LocalDateText, ReadsItsOwnFormAndTheDevicesGeneralForm) {
  struct Case {
    const char* text;
    const char* means;  // none: refused
  };
  // Seconds may be left out in the general form, and its month may have one digit or two; the
  // stored form needs two. With AM or PM the hour runs from 1 to 12, where 12 AM is 00 and 12 PM
  // is 12. Impossible dates such as February 29 in 2026 and trailing characters refuse the whole
  // text.
  const Case cases[] = {
      {"2026-03-10 09:00:00", "2026-03-10T09:00:00"},
      {"3/10/2026 9:00:00 AM", "2026-03-10T09:00:00"},
      {"3/10/2026 9:00:00 PM", "2026-03-10T21:00:00"},
      {"3/10/2026 12:05:00 AM", "2026-03-10T00:05:00"},
      {"3/10/2026 12:05:00 PM", "2026-03-10T12:05:00"},
      {"3/10/2026 9:00 AM", "2026-03-10T09:00:00"},
      {"3/10/2026 21:00:00", "2026-03-10T21:00:00"},
      {"03/10/2026 21:00", "2026-03-10T21:00:00"},
      {"2/29/2028 23:59:59", "2028-02-29T23:59:59"},
      {"13/40/2026 9:00:00 AM", nullptr},
      {"2/29/2026 9:00:00", nullptr},
      {"3/10/2026 25:00", nullptr},
      {"3/10/2026 13:00:00 PM", nullptr},
      {"3/10/2026 0:30 AM", nullptr},
      {"3/10/2026 9:60:00", nullptr},
      {"3/10/2026 9:00:00 AMX", nullptr},
      {"3/10/2026 9:00:00 junk", nullptr},
      {"2026-03-10 09:00:00x", nullptr},
      {"2026-02-30 09:00:00", nullptr},
      {"2026-3-10 09:00:00", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<double> got = game::LocalDateText::parse(c.text);
    if (c.means) {
      // The expected value comes from the app's own date reader, given the same moment in its "T"
      // form, so the two readers are held to the same number.
      EXPECT_EQ(got, at(c.means)) << '"' << c.text << '"';
    } else {
      EXPECT_FALSE(got) << '"' << c.text << '"';
    }
  }
}

TEST(DailyRewards, AClaimedDayShowsItsMarkOnce) {
  MenuRun m;
  seedPrefs(m.sim, {}, {{"MaxLevelSolved", 9}});
  m.start("2026-03-02T10:00");
  m.click("btnDaily");
  m.click("btnClaim");
  m.frames(5);
  auto icon = [&](const char* day) {
    engine::GameObject* slot = m.object(day);
    EXPECT_TRUE(slot) << day;
    // Looks among the slot's direct children only, since each day has an icon of the same name.
    for (engine::Transform* c : slot->transform().children())
      if (c->gameObject().name() == "Icon") return c->gameObject().activeSelf();
    // The failure is recorded explicitly because the false returned next is just what the claimed
    // day expects; without it a missing icon would pass for a hidden one.
    ADD_FAILURE() << day << " has no icon";
    return false;
  };
  EXPECT_FALSE(icon("Day1")) << "the claimed day's picture is the mark alone";
  // Days 2 and 7 are unclaimed and keep their pictures, which shows that the claim changed its own
  // day and not the whole week.
  EXPECT_TRUE(icon("Day2"));
  EXPECT_TRUE(icon("Day7"));
}
