#pragma once
// The game's leaderboards and achievements on the platform's game services, and the moments
// that earn them. Each check reads what is stored (the progress records, the Endless best,
// the store's ownership keys, the count of daily claims), so it holds for progress made
// before the game services knew of it: the check at their initialization unlocks what an
// older profile had already earned. Unlocking twice does nothing, so checking again is free.

#include <span>
#include <string_view>

#include "engine/gameservices/GameServices.h"

namespace engine {
struct Services;
class VerifiedPreferenceStore;
}  // namespace engine

namespace game::Achievements {

inline constexpr std::string_view BEST_ENDLESS = "best_endless";
inline constexpr std::string_view TOTAL_STARS = "total_stars";

inline constexpr std::string_view FIRST_LEVEL = "first_level";
inline constexpr std::string_view FIRST_ISLAND = "first_island";
inline constexpr std::string_view ISLAND_THREE_STARS = "island_three_stars";
inline constexpr std::string_view ENDLESS_10 = "endless_10";
inline constexpr std::string_view ENDLESS_25 = "endless_25";
inline constexpr std::string_view FIRST_PURCHASE = "first_purchase";
inline constexpr std::string_view DAILY_WEEK = "daily_week";

// Daily rewards claimed since the game began counting (int, verified store).
inline constexpr std::string_view DAILY_CLAIMS = "DAILY_REWARDS_CLAIMED";

// How a board or an achievement is shown: localization terms and a picture.
struct Info {
  std::string_view id;
  const char* nameTerm;
  const char* descriptionTerm;  // null for boards
  const char* icon;
};
std::span<const Info> Leaderboards();
std::span<const Info> AchievementList();
engine::GameServicesCatalog Catalog();

// After a progress record of an attempt is stored: the level and island achievements and
// the stars board.
void ProgressStored(const engine::Services& services);
// During an Endless run, after each clock reached.
void EndlessClocksReached(const engine::Services& services, int clocksInThisRun);
// At the end of an Endless run: its score goes to the Endless board.
void EndlessRunEnded(const engine::Services& services, int score);
// After a store purchase has been committed.
void PurchaseCommitted(const engine::Services& services);
// Inside a daily claim's transaction: counts the claim. `calendarDays` is the calendar's
// position after the claim (week * 7 + day); a profile older than the count starts from it.
bool StageDailyClaim(engine::VerifiedPreferenceStore& prefs, int calendarDays);
// After a daily claim has been committed.
void DailyClaimCommitted(const engine::Services& services);
// Everything above from what is stored; run once when the game services initialize.
void CheckStoredProgress(const engine::Services& services);

}  // namespace game::Achievements
