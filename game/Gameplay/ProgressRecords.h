#pragma once
// The player's progress in the plain preference store: four lists of level numbers, each
// entry followed by ";" in the order first earned ("3;1;"), and the highest solved level.
// One membership test serves every reader (the game manager, the level scroller and the
// level window delegate here). A stored piece that is not a number is skipped with one
// log line.

#include <string_view>
#include <vector>

namespace engine {
class PreferenceStore;
}

namespace game::ProgressRecords {

inline constexpr std::string_view LEVEL_SOLVED = "LevelSolved";
inline constexpr std::string_view LEVEL_HAS_STAR = "LevelHasStar";
inline constexpr std::string_view LEVEL_STAR_COLLECTED = "LevelStarCollected";
inline constexpr std::string_view LEVEL_STAR_BY_BULLETTIME = "StarByBulletTime";
inline constexpr std::string_view MAX_LEVEL_SOLVED = "MaxLevelSolved";

// Adds `levelLoaded` to the list under `key` unless listed; for "LevelSolved" it then
// rewrites "MaxLevelSolved" as the largest entry, at least 1.
// The list and the highest level commit together; false when they could not be stored
// (then neither changed).
bool CheckAndSaveLevel(engine::PreferenceStore& prefs, std::string_view key, int levelLoaded);

// True when `levelNumber` is an entry of the list under `key` (whole numbers: 1 is not
// in "11;"). An entry not closed by ";" is not read.
bool IsListed(const engine::PreferenceStore& prefs, std::string_view key, int levelNumber);

// Every entry of the list under `key`, in the order earned.
std::vector<int> Entries(const engine::PreferenceStore& prefs, std::string_view key);

bool IsTheLevelSolved(const engine::PreferenceStore& prefs, int levelNumber);
bool IsTheLevelHasStar(const engine::PreferenceStore& prefs, int levelNumber);
bool LevelStarCollected(const engine::PreferenceStore& prefs, int levelId);
bool BulletTimeStar(const engine::PreferenceStore& prefs, int levelId);

}  // namespace game::ProgressRecords
