/*
 * Replays the trace of one play session against the preference stores from before and after it,
 * and collects a violation for each game rule that was broken. checkSession gathers the trace's
 * pref lines into frames of equal time and feeds them in order to a Checker, which keeps its own
 * copy of the store and moves it on write by write. Rules that need a neighbouring write, such as
 * a price following its item, look one write back or ahead within the frame. After the last frame,
 * finish compares the replayed store with the real one, along with the summary and the count of
 * rewarded videos. The parsing helpers at the end turn list texts and trace values into numbers
 * and typed preferences.
 */
#include "SoakChecks.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <set>

#include "game/Economy/LocalDateText.h"

namespace vx::soak {

using engine::PrefValue;

namespace {

constexpr std::string_view kGems = "GEMS";
constexpr std::string_view kLevelSolved = "LevelSolved";
constexpr std::string_view kLists[] = {kLevelSolved, "LevelHasStar", "LevelStarCollected", "StarByBulletTime"};
constexpr std::string_view kMaxSolved = "MaxLevelSolved";
constexpr std::string_view kDay = "num_day";
constexpr std::string_view kWeek = "num_week";
constexpr std::string_view kNextReward = "next_reward_time";
constexpr std::string_view kEnableReward = "enable_reward";
constexpr std::string_view kGemLevels = "LEVELS_WITH_GEMS";
constexpr std::string_view kGemsEnabled = "GEMS_ENABLED";
constexpr std::string_view kBestEndless = "BEST_ENDLESS_SCORE";
constexpr int kDaysPerWeek = 7;
// An opening time further ahead than this was stored under a clock that ran ahead; the
// game opens the day rather than lock the calendar until then.
constexpr double kCalendarSpan = 2 * 86400.0;
// The local clock moves in frames; a claim this close to its opening time is on time.
constexpr double kClockSlack = 1.0;

// The list keys share one format, "N;N;", and go through list() instead of the looser checks of
// readable().
bool isList(std::string_view key) { return std::find(std::begin(kLists), std::end(kLists), key) != std::end(kLists); }

// "Char_3" -> ("Char", 3); none for any other key.
std::optional<std::pair<std::string, int>> ownershipKey(std::string_view key, const Rules& rules) {
  // The split is at the last underscore, and the part before it must be a kind in the rules, so
  // "num_day" falls through to the other keys. "Char_" has no digits, "Char_-1" has a sign and an
  // index too large for int fails in from_chars; they are turned down as well.
  size_t us = key.rfind('_');
  if (us == std::string_view::npos || us + 1 >= key.size()) return std::nullopt;
  std::string_view kind = key.substr(0, us), digits = key.substr(us + 1);
  if (!rules.items.contains(kind)) return std::nullopt;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  int index = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return std::pair{std::string(kind), index};
}

// The result points into the map, so it must not be kept past a change that removes the entry.
const PrefValue* find(const Prefs& p, std::string_view key) {
  auto it = p.find(key);
  return it == p.end() ? nullptr : &it->second;
}

// As the game reads an integer: another type reads as the default.
int intOr(const Prefs& p, std::string_view key, int fallback) {
  const PrefValue* v = find(p, key);
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : fallback;
}

// A missing key and a value of another type both read as empty text, which the callers treat as an
// empty list or an unreadable time.
std::string textOr(const Prefs& p, std::string_view key) {
  const PrefValue* v = find(p, key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string();
}

// The wallet's reading of the stored balance: a debt or another type reads as 0.
int balanceOf(const Prefs& p) { return std::max(intOr(p, kGems, 0), 0); }

// The canonical "N;" of one entry, N from 1 to `last`.
std::optional<int> oneEntry(std::string_view piece, int last) {
  // Being strict here is what makes an entry canonical: "12;" gives 12, while ";", "07;" and "12"
  // give none. "1;2;" fails too, since from_chars stops at the inner semicolon before the end of
  // the piece.
  if (piece.size() < 2 || piece.back() != ';' || piece.front() == '0') return std::nullopt;
  piece.remove_suffix(1);
  int n = 0;
  auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), n);
  if (ec != std::errc() || end != piece.data() + piece.size() || n < 1 || n > last) return std::nullopt;
  return n;
}

// One pref line of the trace. The attempt level is captured when the line is read, so a later
// scene change in the same frame does not alter it.
struct Write {
  std::string key;
  PrefValue value;
  int attemptLevel = 0;  // the level of the attempt under way (its LevelLoaded event); 0: none
};

// Holds references to the seeded store, the facts and the rules, so these must outlive it. Call
// frame() for the frames in time order, then finish() once, then result(), which moves the
// findings out and therefore needs an rvalue.
class Checker {
 public:
  Checker(const Prefs& before, const SessionFacts& facts, const Rules& rules)
      : before_(before), cur_(before), facts_(facts), rules_(rules), balance_(balanceOf(before)) {}

  void frame(double t, const std::vector<Write>& writes);
  void finish(const Prefs& after, const std::optional<Json>& summary, int adRewards);
  CheckResult result() && { return std::move(result_); }

 private:
  // Counts the check whether it passes or not, and hands the outcome back so that a caller can
  // stop when later checks would make no sense on a bad value.
  bool check(bool ok, const std::string& violation) {
    ++result_.checks;
    if (!ok) result_.violations.push_back(violation);
    return ok;
  }
  std::string at(double t) const { return "at t=" + Json(t).dump() + ": "; }

  void gems(double t, const std::vector<Write>& w, size_t i);
  void dailyClaim(double t, const Write& dayWrite, std::optional<int> gems, bool saturated, int characterIndex);
  void gemLevel(double t, const Write& listWrite);
  void list(double t, const Write& x);
  void maxSolved(double t, const Write& x);
  void equip(double t, const Write& x);
  void bestEndless(double t, const Write& x);
  void readable(double t, const Write& x);

  // An ownership write waiting for its explanation. It may be paid for by a GEMS write that comes
  // after it, so frame() judges it once all writes of the frame are seen.
  struct Owned {
    std::string key, kind;
    int index = 0;
    bool wasOwned = false;
    bool paid = false;
    bool daily = false;
  };

  // Kept apart from cur_ because finish() still needs the seeded state: damage that was there at
  // the start is not blamed on the session.
  const Prefs& before_;
  Prefs cur_;  // the store as the trace tells it, write by write
  const SessionFacts& facts_;
  const Rules& rules_;
  // The wallet's balance as the trace tells it, never below 0. A stored -5 counts as 0, so a grant
  // of 2 must then write 2, not -3.
  int balance_;
  int rewardedGrants_ = 0;
  bool firstOpening_ = false;  // since the calendar was first opened, nothing claimed
  std::vector<Owned> owned_;   // this frame's ownership writes
  // Keys written during the session, as opposed to seeded ones. It picks the wording of violations
  // and decides whether the progress keys were touched.
  std::set<std::string> written_;
  CheckResult result_;
};

// Sends each write to the check for its key. The order of the writes carries meaning: gems() and
// the character branch read the neighbouring write to learn what a change was for, so a frame must
// arrive whole and unsorted.
void Checker::frame(double t, const std::vector<Write>& w) {
  owned_.clear();
  for (size_t i = 0; i < w.size(); ++i) {
    const Write& x = w[i];
    const Write* next = i + 1 < w.size() ? &w[i + 1] : nullptr;
    written_.insert(x.key);
    if (x.key == kGems) {
      gems(t, w, i);
    } else if (auto item = ownershipKey(x.key, rules_)) {
      const int* v = std::get_if<int>(&x.value);
      check(v && *v == 1, at(t) + x.key + " written as " + describe(x.value) + "; ownership is always 1");
      // Indices start at 0, so a count of 5 allows Char_0 to Char_4.
      check(item->second < rules_.items.at(item->first).count, at(t) + x.key + " owned, but the store has only " +
                                                                   std::to_string(rules_.items.at(item->first).count) +
                                                                   " items of the kind");
      // Whether the item was owned is read here, before cur_ takes the write below; afterwards the
      // key would be present in every case.
      Owned o{x.key, item->first, item->second, cur_.contains(x.key)};
      // A character of the daily calendar: the claim stores the next day right after it.
      if (next && next->key == kDay && o.kind == "Char") {
        o.daily = true;
        dailyClaim(t, *next, std::nullopt, false, o.index);
      }
      owned_.push_back(o);
    } else if (rules_.items.contains(x.key)) {
      // The equipped item is read after this frame's ownership writes.
      cur_[x.key] = x.value;
      equip(t, x);
    } else if (isList(x.key)) {
      list(t, x);
    } else if (x.key == kMaxSolved) {
      maxSolved(t, x);
    } else if (x.key == kBestEndless) {
      bestEndless(t, x);
    } else {
      if (x.key == kEnableReward) firstOpening_ = true;
      readable(t, x);
    }
    // The copy is updated after the checks, since they compare the new value with the one it
    // replaces. Moved above them, a level just appended would look like a second entry and a claim
    // would be judged against the next day.
    cur_[x.key] = x.value;
  }
  // An item that was owned already may be stored again, as long as no gems were taken for it.
  for (const Owned& o : owned_) {
    if (o.paid) {
      check(!o.wasOwned, at(t) + "gems spent on " + o.key + ", which was owned already");
    } else if (!o.daily && !o.wasOwned) {
      // The first item of each kind is every player's from the start.
      check(o.index == 0, at(t) + o.key + " became owned without being paid for or granted");
    }
  }
}

// Explains one change of the balance by the writes around it. A rise followed by num_day is a
// daily claim, one followed by LEVELS_WITH_GEMS is a gem level, and any other rise must equal one
// of the rewarded grants. A fall must be the price of the item stored just before it. An unchanged
// balance needs no explanation.
void Checker::gems(double t, const std::vector<Write>& w, size_t i) {
  const Write& x = w[i];
  const int* v = std::get_if<int>(&x.value);
  if (!check(v != nullptr, at(t) + "GEMS written as " + describe(x.value) + ", not a whole number")) return;
  check(*v >= 0, at(t) + "GEMS written negative: " + std::to_string(*v));
  // Widened before subtracting, because a written INT_MIN less a positive balance does not fit in
  // an int.
  long long delta = static_cast<long long>(*v) - balance_;
  // A sum that reached the int range stops there.
  auto pays = [&](int amount) { return delta == amount || (*v == INT_MAX && delta >= 0 && delta < amount); };
  std::string change = "GEMS " + std::to_string(balance_) + " -> " + std::to_string(*v);
  const Write* next = i + 1 < w.size() ? &w[i + 1] : nullptr;
  const Write* previous = i > 0 ? &w[i - 1] : nullptr;
  if (delta > 0) {
    if (next && next->key == kDay) {
      dailyClaim(t, *next, static_cast<int>(delta), *v == INT_MAX, -1);
    } else if (next && next->key == kGemLevels) {
      check(pays(rules_.gemLevelGrant),
            at(t) + change + " for a gem level, which pays " + std::to_string(rules_.gemLevelGrant));
      gemLevel(t, *next);
      ++result_.gemLevelGrants;
    } else {
      // With grants of 2 and 3, a change from 10 to 13 passes and one to 14 does not. At the top
      // of the range, INT_MAX - 1 to INT_MAX is a change of 1 and still passes as a cut-off grant.
      bool rewarded = std::any_of(rules_.rewardedGrants.begin(), rules_.rewardedGrants.end(), pays);
      if (check(rewarded, at(t) + change + " with nothing that pays that much")) {
        ++rewardedGrants_;
        ++result_.rewardedGrants;
      }
    }
  } else if (delta < 0) {
    // A purchase stores the item, then takes its price.
    Owned* bought = nullptr;
    // The item must be the write directly before this one and not yet paid for. For Char_3
    // followed by GEMS 25 -> 15, the fall of 10 matches a Char price of 10. Several purchases in
    // one frame work as long as each item is followed by its own price.
    if (previous && !owned_.empty() && owned_.back().key == previous->key && !owned_.back().paid)
      bought = &owned_.back();
    int cost = bought ? rules_.items.at(bought->kind).cost : 0;
    if (check(bought && -delta == cost, at(t) + change + " without an item of that price bought in the same step")) {
      bought->paid = true;
      ++result_.purchases;
    }
  }
  // Follows the written value even when a check failed, so one wrong change is reported once and
  // the next is measured from what is really stored.
  balance_ = std::max(*v, 0);
}

// Checks a claim against the calendar day that cur_ still holds, since the new num_day has not
// been applied yet. It is called either from gems() with the amount paid, or from frame() with no
// amount and the index of the character unlocked.
void Checker::dailyClaim(double t, const Write& dayWrite, std::optional<int> gems, bool saturated, int characterIndex) {
  if (rules_.calendar.empty()) return;
  ++result_.dailyClaims;
  int weeks = static_cast<int>(rules_.calendar.size());
  int day = intOr(cur_, kDay, 0), week = intOr(cur_, kWeek, 0);
  // A stored day or week outside the calendar sends both back to 0, so the claim is judged as day
  // 1 of week 1.
  if (day < 0 || day >= kDaysPerWeek || week < 0 || week >= weeks) day = week = 0;
  const std::vector<DailyDay>& days = rules_.calendar[week];
  // A week listing fewer than seven days gives a default DailyDay for the missing ones instead of
  // reading past its end.
  DailyDay due = day < static_cast<int>(days.size()) ? days[day] : DailyDay{};
  std::string which = "daily claim of day " + std::to_string(day + 1) + " of week " + std::to_string(week + 1);
  if (gems) {
    check(!due.character && due.gems > 0,
          at(t) + which + " paid " + std::to_string(*gems) + " gems; that day brings a character");
    // A character day passes here because the check above has already reported it. A saturated sum
    // may pay less: with INT_MAX - 4 in the wallet, a day of 10 gems adds 4.
    check(due.character || *gems == due.gems || (saturated && *gems < due.gems),
          at(t) + which + " paid " + std::to_string(*gems) + " gems instead of " + std::to_string(due.gems));
  } else {
    check(due.character,
          at(t) + which + " unlocked character " + std::to_string(characterIndex) + "; that day pays gems");
  }
  const int* nextDay = std::get_if<int>(&dayWrite.value);
  // The day wraps after the seventh: index 5 must store 6, and index 6 must store 0.
  check(nextDay && *nextDay == (day + 1) % kDaysPerWeek,
        at(t) + which + " stored the next day as " + describe(dayWrite.value));
  // The calendar's first opening offers its first day at once, whatever time it stores.
  if (firstOpening_) {
    firstOpening_ = false;
    return;
  }
  std::string stored = textOr(cur_, kNextReward);
  std::optional<double> opens = game::LocalDateText::parse(stored);
  if (!opens) return;  // an unreadable time opens the day
  // Seconds still to wait at the moment of the claim, negative once the time has passed. With the
  // limits above, 0.4 is on time, 3600 is a violation, and 200000 is beyond the span of 172800 and
  // so is not judged.
  double left = *opens - (facts_.localStart + t);
  if (left > kCalendarSpan) return;
  check(left <= kClockSlack, at(t) + which + " at " + game::LocalDateText::format(facts_.localStart + t) +
                                 ", before its opening time " + stored);
}

// A gem may be paid for a level once: the list written right after the payment must mark a level
// as collected that the list in cur_ did not.
void Checker::gemLevel(double t, const Write& listWrite) {
  check(cur_.contains(kGemsEnabled), at(t) + "a gem-level gem paid while gem levels are off");
  // Parsing without exceptions yields a discarded value for bad text. It is not an object, so a
  // damaged earlier list counts as having nothing collected.
  Json prior = Json::parse(textOr(cur_, kGemLevels), nullptr, false);
  const std::string* text = std::get_if<std::string>(&listWrite.value);
  Json now = text ? Json::parse(*text, nullptr, false) : Json();
  // Each key is tested with contains() before it is indexed, because indexing a const Json with a
  // key it lacks is undefined.
  auto collected = [](const Json& list, const Json& id) {
    if (!list.is_object() || !list.contains("data") || !list["data"].is_array()) return false;
    for (const Json& e : list["data"])
      if (e.is_object() && e.value("levelId", Json()) == id && e.contains("gemCollected") && e["gemCollected"] == true)
        return true;
    return false;
  };
  bool fresh = false;
  if (now.is_object() && now.contains("data") && now["data"].is_array())
    for (const Json& e : now["data"])
      if (e.is_object() && e.contains("levelId") && collected(now, e["levelId"]) && !collected(prior, e["levelId"]))
        fresh = true;
  check(fresh, at(t) + "a gem-level gem paid without a level's gem newly marked as taken (list " +
                   (text ? *text : describe(listWrite.value)) + ")");
}

// Accepts a list write only if it keeps the old text and adds exactly one level at its end.
void Checker::list(double t, const Write& x) {
  const std::string* s = std::get_if<std::string>(&x.value);
  if (!check(s != nullptr, at(t) + x.key + " written as " + describe(x.value) + ", not as text")) return;
  std::string prior = textOr(cur_, x.key);
  std::string base = prior;
  // An earlier text without its closing semicolon gets one before the comparison: "3;7" becomes
  // "3;7;", so writing "3;7;9;" appends 9.
  if (!base.empty() && base.back() != ';') base += ';';
  bool appends = s->size() > base.size() && s->compare(0, base.size(), base) == 0;
  std::optional<int> added =
      appends ? oneEntry(std::string_view(*s).substr(base.size()), rules_.levelCount) : std::nullopt;
  if (!check(added.has_value(), at(t) + x.key + " \"" + prior + "\" -> \"" + *s +
                                    "\" is not one level number from 1 to " + std::to_string(rules_.levelCount) +
                                    " appended"))
    return;
  // Earlier entries are read leniently, so a seeded " 9;" still counts as level 9 and a new "9;"
  // is reported as its second entry.
  std::vector<int> listed = readableEntries(prior);
  check(std::find(listed.begin(), listed.end(), *added) == listed.end(),
        at(t) + x.key + " \"" + prior + "\" got level " + std::to_string(*added) + " a second time");
  // The level and its time star are stored the moment it is solved, in its own attempt:
  // never for another level, never in an Endless run.
  if (x.key == kLevelSolved || x.key == "LevelHasStar")
    check(*added == x.attemptLevel, at(t) + x.key + " got level " + std::to_string(*added) + " during " +
                                        (x.attemptLevel ? "an attempt at level " + std::to_string(x.attemptLevel)
                                                        : std::string("no attempt at a level")));
  // A star is earned by solving the level; it is stored after the level.
  if (x.key != kLevelSolved) {
    // Because cur_ moves write by write, the level has to come before its star even when both are
    // stored in the same frame.
    std::vector<int> solved = readableEntries(textOr(cur_, kLevelSolved));
    check(std::find(solved.begin(), solved.end(), *added) != solved.end(),
          at(t) + x.key + " got level " + std::to_string(*added) + ", which LevelSolved \"" +
              textOr(cur_, kLevelSolved) + "\" does not list");
  }
}

// The maximum must match LevelSolved as stored at this point, so the list has to be written first:
// with "1;4;2;" the value must be 4. The search starts at 1, so an empty list expects 1.
void Checker::maxSolved(double t, const Write& x) {
  std::vector<int> solved = readableEntries(textOr(cur_, kLevelSolved));
  int highest = 1;
  for (int e : solved) highest = std::max(highest, e);
  const int* v = std::get_if<int>(&x.value);
  check(v && *v == highest, at(t) + "MaxLevelSolved written as " + describe(x.value) + " while LevelSolved is \"" +
                                textOr(cur_, kLevelSolved) + "\" (highest " + std::to_string(highest) + ")");
}

// The value is the index of an item of the kind named by the key: "Char" = 3 needs "Char_3" in
// cur_, either seeded or written earlier.
void Checker::equip(double t, const Write& x) {
  const int* v = std::get_if<int>(&x.value);
  int count = rules_.items.at(x.key).count;
  if (!check(v && *v >= 0 && *v < count, at(t) + x.key + " (equipped) written as " + describe(x.value) +
                                             "; the store has " + std::to_string(count) + " items of the kind"))
    return;
  std::string key = x.key + "_" + std::to_string(*v);
  // The first item of a kind is every player's, stored as owned or not.
  check(*v == 0 || cur_.contains(key),
        at(t) + x.key + " " + std::to_string(*v) + " equipped, but " + key + " is not owned");
}

void Checker::bestEndless(double t, const Write& x) {
  // A missing or negative score counts as 0, so a first score must be at least 1. Storing an equal
  // score again is a violation, as the new one must be higher.
  int best = std::max(intOr(cur_, kBestEndless, 0), 0);
  const int* v = std::get_if<int>(&x.value);
  check(v && *v > best,
        at(t) + "the best Endless score " + std::to_string(best) + " was overwritten with " + describe(x.value));
}

// Whatever else the game stores it must be able to read back: the types and ranges its
// readers take. Keys the game never writes are not judged here.
void Checker::readable(double t, const Write& x) {
  const int* i = std::get_if<int>(&x.value);
  const float* f = std::get_if<float>(&x.value);
  const std::string* s = std::get_if<std::string>(&x.value);
  auto intIn = [&](int lo, int hi) { return i && *i >= lo && *i <= hi; };
  // Stays empty for a key without a rule below, and then no check is counted.
  std::optional<bool> ok;
  const std::string& k = x.key;
  if (k == "MusicVolumePreference" || k == "SfxVolumePreference") {
    ok = f && std::isfinite(*f) && *f >= 0 && *f <= 1;
  } else if (k == "MusicPreference" || k == "MutePreference") {
    ok = intIn(0, 1);
  } else if (k == "LANGUAGE") {
    ok = s && std::find(rules_.languages.begin(), rules_.languages.end(), *s) != rules_.languages.end();
  } else if (k.starts_with("TUTORIAL") || k == kGemsEnabled || k == kEnableReward) {
    ok = intIn(1, 1);
  } else if (k == kDay) {
    ok = intIn(0, kDaysPerWeek - 1);
  } else if (k == kWeek) {
    // With a two-week calendar the week may be 0 or 1. An empty calendar leaves 0 as the one value
    // allowed.
    ok = intIn(0, std::max(static_cast<int>(rules_.calendar.size()) - 1, 0));
  } else if (k == kNextReward || k == "GEMS_TIME_FREE_REWARD_KEY") {
    ok = s && game::LocalDateText::parse(*s).has_value();
  } else if (k == "NUMBER_REWARDS_REMAINING_KEY") {
    ok = intIn(0, 3);
  } else if (k == kGemLevels) {
    Json j = s ? Json::parse(*s, nullptr, false) : Json();
    ok = j.is_object() && j.contains("data") && j["data"].is_array();
  }
  if (ok) check(*ok, at(t) + k + " written as " + describe(x.value) + ", which the game cannot read back");
}

// LevelSolved and MaxLevelSolved agree; none when the list is not one the game could have
// written (a damaged list that was seeded).
std::optional<bool> progressConsistent(const Prefs& p) {
  // A missing list is treated like an empty one, and then the maximum must be absent or 0. A list
  // that is damaged or not text gives no verdict.
  const PrefValue* list = find(p, kLevelSolved);
  const PrefValue* max = find(p, kMaxSolved);
  if (list && !std::holds_alternative<std::string>(*list)) return std::nullopt;
  std::string text = list ? std::get<std::string>(*list) : "";
  if (!wellFormedList(text)) return std::nullopt;
  if (text.empty()) return !max || (std::holds_alternative<int>(*max) && std::get<int>(*max) == 0);
  std::vector<int> e = readableEntries(text);
  // The text is well formed and not empty here, so there is at least one entry and max_element has
  // something to point at.
  int highest = *std::max_element(e.begin(), e.end());
  return max && std::holds_alternative<int>(*max) && std::get<int>(*max) == highest;
}

// Judges the session as a whole, once the replay in cur_ and balance_ is complete.
void Checker::finish(const Prefs& after, const std::optional<Json>& summary, int adRewards) {
  // The trace tells every write: the stored values are the last ones written.
  std::set<std::string, std::less<>> keys;
  // Both stores supply keys, so a value that appeared untold and one that vanished are both
  // noticed. As cur_ began as the seeded store, keys that were not written must also come through
  // unchanged.
  for (const auto& [k, v] : cur_) keys.insert(k);
  for (const auto& [k, v] : after) keys.insert(k);
  for (const std::string& k : keys) {
    const PrefValue* told = find(cur_, k);
    const PrefValue* stored = find(after, k);
    if (!told) {
      // A value stored without a write is accepted if it equals a startup default in both type and
      // value.
      auto d = rules_.startupDefaults.find(k);
      bool startup = d != rules_.startupDefaults.end() && sameValue(d->second, *stored);
      check(startup, k + " = " + describe(*stored) + " is stored without a write in the trace");
    } else if (!stored) {
      check(false, k + " is gone from the store; " + (written_.contains(k) ? "its last write was " : "it was ") +
                       describe(*told));
    } else if (!rules_.writtenAtEnd.contains(k)) {
      check(sameValue(*told, *stored), k + " is stored as " + describe(*stored) + ", but " +
                                           (written_.contains(k) ? "its last write was " : "it was ") +
                                           describe(*told));
    }
  }

  for (std::string_view key : kLists) {
    const PrefValue* was = find(before_, key);
    const std::string* wasText = was ? std::get_if<std::string>(was) : nullptr;
    // A list that was absent before the session is held to the full format, like one that was well
    // formed.
    if (was && !(wasText && wellFormedList(*wasText))) continue;  // seeded damaged: only the writes are judged
    const PrefValue* is = find(after, key);
    if (!is) continue;
    const std::string* text = std::get_if<std::string>(is);
    std::string why = "not text";
    bool good = text && wellFormedList(*text, &why);
    check(good, std::string(key) + " is " + describe(*is) + " after the session: " + why);
  }

  std::optional<bool> wasConsistent = progressConsistent(before_);
  bool touched = written_.contains(std::string(kLevelSolved)) || written_.contains(std::string(kMaxSolved));
  // A mismatch that was seeded and left alone is not the session's doing. It counts when either
  // key was written, or when the two agreed at the start.
  if (std::optional<bool> isConsistent = progressConsistent(after); isConsistent && (touched || wasConsistent == true))
    check(*isConsistent, "MaxLevelSolved " + (find(after, kMaxSolved) ? describe(*find(after, kMaxSolved)) : "absent") +
                             " disagrees with LevelSolved \"" + textOr(after, kLevelSolved) + "\"");

  if (check(summary.has_value(), "the session printed no summary")) {
    const Json& gems = (*summary)["gems"];
    check(gems.is_number_integer() && gems.get<long long>() == balanceOf(after),
          "the summary's gem balance " + gems.dump() + " is not the stored " + std::to_string(balanceOf(after)));
  }
  // Both sides clamp a debt to 0. They differ when the stored balance was changed by something the
  // trace does not tell.
  check(balance_ == balanceOf(after),
        "the gem balance is " + std::to_string(balanceOf(after)) + ", but " + std::to_string(balanceOf(before_)) +
            " plus the grants and less the spends of the trace is " + std::to_string(balance_));
  // On the phone each of these grants is the prize of a watched video.
  if (facts_.mobile)
    check(rewardedGrants_ <= adRewards, std::to_string(rewardedGrants_) + " rewarded gem grants on the phone, but " +
                                            std::to_string(adRewards) + " rewarded videos paid out");
}

}  // namespace

Rules shippedRules(int levelCount, int characters, int trails, int backgrounds) {
  Rules r;
  // For each kind, the price in gems and the number of items in the store. The keys serve both as
  // the equipped key and as the prefix of the ownership keys.
  r.items = {{"Char", {10, characters}}, {"Trail", {10, trails}}, {"Background", {20, backgrounds}}};
  auto g = [](int n) { return DailyDay{n, false}; };
  DailyDay skin{0, true};
  // Indexed by week and then by day, both from 0. Each row needs kDaysPerWeek entries, since the
  // claim check wraps the day at that number; the sixth day of either week brings a character
  // instead of gems.
  r.calendar = {{g(5), g(5), g(10), g(10), g(15), skin, g(25)}, {g(10), g(10), g(15), g(15), g(20), skin, g(30)}};
  r.levelCount = levelCount;
  r.rewardedGrants = {2, 3};  // the free-gem video, the end panel's extra gems
  // The f suffix matters: sameValue compares types first, so the default must be a float like the
  // stored volume.
  r.startupDefaults = {{"SfxVolumePreference", PrefValue(1.0f)}};
  r.writtenAtEnd = {"CLOCK_ANCHOR"};
  r.languages = {"en", "es"};  // the settings' language buttons
  return r;
}

// Strict form of a list: closed entries, positive numbers without leading zeros, and no repeats.
// "3;12;" passes, "3;12" and "3;3;" do not, and empty text does. The reason is set on failure
// alone, so a caller's preset text survives success.
bool wellFormedList(std::string_view text, std::string* why) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  std::set<int> seen;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos)
      return fail("\"" + std::string(text.substr(start)) + "\" is not closed by \";\"");
    std::string_view piece = text.substr(start, end - start);
    // The piece is passed on with its semicolon, which oneEntry requires; there is no upper limit
    // on the level here.
    std::optional<int> n = oneEntry(text.substr(start, end - start + 1), INT_MAX);
    if (!n) return fail("\"" + std::string(piece) + "\" is not a positive whole number");
    if (!seen.insert(*n).second) return fail(std::string(piece) + " is listed twice");
    start = end + 1;
  }
  return true;
}

// Lenient reading of a list, for texts that may be damaged. Blanks around a number, a leading plus
// and leading zeros are accepted, unreadable pieces are skipped, and text after the last semicolon
// is ignored: " 3;+4;x;07;5" gives 3, 4, 7. Repeats are kept, in order.
std::vector<int> readableEntries(std::string_view text) {
  std::vector<int> out;
  size_t start = 0;
  for (size_t end; (end = text.find(';', start)) != std::string_view::npos; start = end + 1) {
    std::string_view piece = text.substr(start, end - start);
    size_t first = piece.find_first_not_of(" \t"), last = piece.find_last_not_of(" \t");
    if (first == std::string_view::npos) continue;
    piece = piece.substr(first, last - first + 1);
    if (piece.front() == '+') piece.remove_prefix(1);
    int n = 0;
    auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), n);
    if (ec == std::errc() && p == piece.data() + piece.size()) out.push_back(n);
  }
  return out;
}

// Restores the type from the JSON form, so the trace must print a float with a fraction or
// exponent: 1 becomes an int and 1.0 a float. Booleans, arrays, objects and integers such as
// 3000000000 have no preference form and give none.
std::optional<PrefValue> prefValueOf(const Json& v) {
  if (v.is_number_integer()) {
    long long n = v.get<long long>();
    if (n < INT_MIN || n > INT_MAX) return std::nullopt;
    return PrefValue(static_cast<int>(n));
  }
  if (v.is_number_float()) return PrefValue(static_cast<float>(v.get<double>()));
  // JSON has no NaN or infinity and prints them as null, so null comes back as a float that is not
  // finite.
  if (v.is_null()) return PrefValue(std::nanf(""));
  if (v.is_string()) return PrefValue(v.get<std::string>());
  return std::nullopt;
}

// The "(float)" mark keeps 1 and 1.0 apart in a violation, and dumping text as JSON puts it in
// quotes and escapes control characters.
std::string describe(const PrefValue& value) {
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) return std::isnan(*f) ? "NaN (float)" : Json(*f).dump() + " (float)";
  return Json(std::get<std::string>(value)).dump();
}

bool sameValue(const PrefValue& a, const PrefValue& b) {
  // An int 1 and a float 1.0 differ, because the game reads a preference by its type. Equal types
  // are also what allows std::get on b below.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    float fb = std::get<float>(b);
    // Infinities and NaN all print as null in the trace.
    if (!std::isfinite(*fa) || !std::isfinite(fb)) return !std::isfinite(*fa) && !std::isfinite(fb);
    return *fa == fb;
  }
  return a == b;
}

CheckResult checkSession(const Prefs& before, const Prefs& after, const std::vector<Json>& trace,
                         const SessionFacts& facts, const Rules& rules) {
  Checker checker(before, facts, rules);
  std::optional<Json> summary;
  int adRewards = 0;
  std::vector<Write> frame;
  double frameT = -1;
  std::vector<std::string> unreadable;
  int attemptLevel = 0;
  for (const Json& line : trace) {
    std::string event = line.value("event", "");
    if (event == "summary") summary = line;
    // A new scene ends the attempt; the next LevelLoaded event starts another. List writes in
    // between carry level 0 and fail the check for solved levels.
    if (event == "scene") attemptLevel = 0;
    if (event == "analytics" && line.value("name", "").starts_with("LevelLoaded_") && line.contains("params") &&
        line["params"].is_object())
      attemptLevel = line["params"].value("levelId", 0);
    if (event == "ad" && line.value("what", "") == "reward") ++adRewards;
    if (event != "pref") continue;
    double t = line.value("t", 0.0);
    // A change of time closes the frame: writes at 1.5, 1.5 and 2.0 make a frame of two and a
    // frame of one. Other events in between do not split it.
    if (t != frameT && !frame.empty()) {
      checker.frame(frameT, frame);
      frame.clear();
    }
    frameT = t;
    std::optional<PrefValue> v = prefValueOf(line.contains("value") ? line["value"] : Json());
    if (!v) {
      // Such a write is left out of the replay and reported after the other violations.
      unreadable.push_back(line.dump());
      continue;
    }
    frame.push_back(Write{line.value("key", ""), *v, attemptLevel});
  }
  // No later time closes the last frame, so it is handed over here, before finish() compares the
  // stores.
  if (!frame.empty()) checker.frame(frameT, frame);
  checker.finish(after, summary, adRewards);
  CheckResult r = std::move(checker).result();
  for (const std::string& l : unreadable) r.violations.push_back("a pref line without a readable value: " + l);
  return r;
}

}  // namespace vx::soak
