/*
 * Turns stored progress into unlocks and scores on the game services. ProgressStored and
 * DailyClaimCommitted read the preferences again instead of taking the new value as a parameter,
 * so they must be called after the data is stored. StageDailyClaim is the one function here that
 * writes, and its count is what DailyClaimCommitted later compares. CheckStoredProgress runs the
 * same functions over a whole profile, so a live event and the check at initialization share one
 * set of conditions.
 */
#include "game/Levels/Achievements.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "game/Gameplay/BulletTrailController.h"
#include "game/Gameplay/GameManager.h"
#include "game/Gameplay/ProgressRecords.h"

namespace game::Achievements {

using namespace engine;

namespace {

// The islands of the level window hold 25 levels each.
constexpr int kLevelsPerIsland = 25;
// Read by position in EndlessClocksReached: the first belongs to ENDLESS_10, the second to
// ENDLESS_25.
constexpr int kEndlessClocks[] = {10, 25};
constexpr int kClaimsForDailyWeek = 7;

// The daily calendar's keys (UIDailyController's defaults).
constexpr const char* kDailyStarted = "enable_reward";
constexpr const char* kDailyDay = "num_day";
constexpr const char* kDailyWeekKey = "num_week";

// Catalog() takes its ids from this table and from kAchievements, so a new board or achievement
// enters the catalog by getting a row here.
constexpr Info kBoards[] = {
    {BEST_ENDLESS, "Leaderboard/BestEndless", nullptr, "Sprites/UI/icon_infinity"},
    {TOTAL_STARS, "Leaderboard/TotalStars", nullptr, "Sprites/star"},
};

constexpr Info kAchievements[] = {
    {FIRST_LEVEL, "Achievements/FirstLevel", "Achievements/FirstLevelDesc", "Sprites/UI/icon_play"},
    {FIRST_ISLAND, "Achievements/FirstIsland", "Achievements/FirstIslandDesc", "Sprites/UI/icon_island"},
    {ISLAND_THREE_STARS, "Achievements/IslandStars", "Achievements/IslandStarsDesc", "Sprites/star"},
    {ENDLESS_10, "Achievements/Endless10", "Achievements/Endless10Desc", "Sprites/UI/icon_infinity"},
    {ENDLESS_25, "Achievements/Endless25", "Achievements/Endless25Desc", "Sprites/UI/icon_infinity"},
    {FIRST_PURCHASE, "Achievements/FirstPurchase", "Achievements/FirstPurchaseDesc", "Sprites/UI/icon_store"},
    {DAILY_WEEK, "Achievements/DailyWeek", "Achievements/DailyWeekDesc", "Sprites/UI/icon_gift"},
};

// The set drops duplicates, and numbers below 1 are left out, so its size counts distinct levels:
// "3;1;3;0;" gives {1, 3}.
std::set<int> levels(const PreferenceStore& prefs, std::string_view key) {
  std::set<int> out;
  for (int n : ProgressRecords::Entries(prefs, key))
    if (n >= 1) out.insert(n);
  return out;
}

// `island` is 0-based: island 1 needs levels 26 to 50, and a single gap makes it false.
bool holdsIsland(const std::set<int>& list, int island) {
  for (int n = island * kLevelsPerIsland + 1; n <= (island + 1) * kLevelsPerIsland; ++n)
    if (!list.contains(n)) return false;
  return true;
}

void unlock(const Services& s, std::string_view id) { s.gameServices->unlockAchievement(id); }

// The larger of the stored count and the calendar's position. A count of 2 with week 1 and day 3
// gives max(2, 1 * 7 + 3) = 10; without the calendar's start key the count stands alone.
int dailyClaims(const PreferenceStore& prefs) {
  const int counted = std::max(0, prefs.getInt(DAILY_CLAIMS, 0));
  if (!prefs.hasKey(kDailyStarted)) return counted;
  // Claims made before the count existed: at least as many as the calendar has moved on
  // (bounded, so that an edited week cannot overflow).
  const int week = std::clamp(prefs.getInt(kDailyWeekKey, 0), 0, 1 << 20);
  const int day = std::clamp(prefs.getInt(kDailyDay, 0), 0, 6);
  return std::max(counted, week * 7 + day);
}

bool ownsAPurchase(const PreferenceStore& prefs) {
  // The ownership keys ("<kind>_<item>") of the kinds only the store sells: characters also
  // come from the daily rewards, so owning one proves no purchase.
  const std::string kinds[] = {BulletTrailController::BULLETTRAIL, "Background"};
  for (const PrefRow& row : prefs.rows()) {
    for (const std::string& kind : kinds) {
      std::string_view key = row.key;
      // The length test comes before key[kind.size()], so the index stays inside the view; at
      // least one character must follow the underscore.
      if (!key.starts_with(kind) || key.size() <= kind.size() + 1 || key[kind.size()] != '_') continue;
      key.remove_prefix(kind.size() + 1);
      int item = 0;
      // The parse must end exactly at the key's end, so "Background_3" counts as item 3 and
      // "Background_3x" does not count.
      auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), item);
      // Item 0 of every kind is owned from the start.
      if (ec == std::errc() && end == key.data() + key.size() && item > 0) return true;
    }
  }
  return false;
}

}  // namespace

std::span<const Info> Leaderboards() { return kBoards; }
std::span<const Info> AchievementList() { return kAchievements; }

GameServicesCatalog Catalog() {
  GameServicesCatalog c;
  for (const Info& b : kBoards) c.leaderboards.emplace_back(b.id);
  for (const Info& a : kAchievements) c.achievements.emplace_back(a.id);
  return c;
}

void ProgressStored(const Services& s) {
  const PreferenceStore& prefs = *s.prefs;
  const std::set<int> solved = levels(prefs, ProgressRecords::LEVEL_SOLVED);
  if (solved.contains(1)) unlock(s, FIRST_LEVEL);
  if (holdsIsland(solved, 0)) unlock(s, FIRST_ISLAND);

  const std::set<int> time = levels(prefs, ProgressRecords::LEVEL_HAS_STAR);
  const std::set<int> bulletTime = levels(prefs, ProgressRecords::LEVEL_STAR_BY_BULLETTIME);
  const std::set<int> scenario = levels(prefs, ProgressRecords::LEVEL_STAR_COLLECTED);
  // A level adds one star for each list it is in, up to three: time {1, 2}, bullet time {1} and an
  // empty scenario list submit 3.
  s.gameServices->submitScore(TOTAL_STARS, static_cast<int>(time.size() + bulletTime.size() + scenario.size()));
  // An island complete in all three lists has time stars, so the time list alone supplies the
  // candidates. The division maps level 25 to island 0 and level 26 to island 1.
  std::set<int> islands;
  for (int n : time) islands.insert((n - 1) / kLevelsPerIsland);
  for (int island : islands) {
    if (holdsIsland(time, island) && holdsIsland(bulletTime, island) && holdsIsland(scenario, island)) {
      unlock(s, ISLAND_THREE_STARS);
      break;
    }
  }
}

void EndlessClocksReached(const Services& s, int clocksInThisRun) {
  if (clocksInThisRun >= kEndlessClocks[0]) unlock(s, ENDLESS_10);
  if (clocksInThisRun >= kEndlessClocks[1]) unlock(s, ENDLESS_25);
}

void EndlessRunEnded(const Services& s, int score) { s.gameServices->submitScore(BEST_ENDLESS, score); }

void PurchaseCommitted(const Services& s) { unlock(s, FIRST_PURCHASE); }

// Adds one to the count but never stores less than the calendar's position: count 4 with
// calendarDays 10 stores 10, count 12 stores 13. The clamp starts a negative count from 0 and
// leaves room for the + 1 without overflow.
bool StageDailyClaim(VerifiedPreferenceStore& prefs, int calendarDays) {
  const int before = std::clamp(prefs.getInt(DAILY_CLAIMS, 0), 0, INT_MAX - 1);
  return prefs.setInt(DAILY_CLAIMS, std::max(before + 1, calendarDays));
}

void DailyClaimCommitted(const Services& s) {
  if (dailyClaims(*s.prefs) >= kClaimsForDailyWeek) unlock(s, DAILY_WEEK);
}

void CheckStoredProgress(const Services& s) {
  ProgressStored(s);
  // The stored best serves both as the clock count and as the score: a best of 12 unlocks
  // ENDLESS_10 and is submitted as 12. Without a stored best both calls get 0.
  const int best = s.prefs->getInt(GameManager::BEST_ENDLESS_SCORE, 0);
  EndlessClocksReached(s, best);
  EndlessRunEnded(s, best);
  if (ownsAPurchase(*s.prefs)) PurchaseCommitted(s);
  DailyClaimCommitted(s);
}

}  // namespace game::Achievements
