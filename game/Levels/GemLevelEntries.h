#pragma once
// The stored gem-level list, as TimeGemsController keeps it: whether gem levels are on, the
// entry of a level index, every entry, the list's text, and marking an entry as taken. The
// list is the JSON text under "LEVELS_WITH_GEMS", {"data":[{"levelId":7,"gemCollected":
// false}]}; text that does not parse reads as no entries (one log line).

#include <optional>
#include <string>
#include <vector>

namespace engine {
class PreferenceStore;
class VerifiedPreferenceStore;
}  // namespace engine

namespace game::GemLevelEntries {

inline constexpr const char* GEMS_ENABLED = "GEMS_ENABLED";
inline constexpr const char* LEVELS_WITH_GEMS = "LEVELS_WITH_GEMS";

struct Entry {
  int levelId = 0;  // 0-based level index
  bool gemCollected = false;
};

bool GemsAreEnabled(const engine::PreferenceStore& prefs);
// Read fresh each time; none while gem levels are off.
std::optional<Entry> GetLevelWithGem(const engine::PreferenceStore& prefs, int levelId);
// Every readable entry, in stored order; none for a list that is absent or not readable.
std::vector<Entry> ReadAll(const engine::PreferenceStore& prefs);
// The list's stored text, {"data":[...]} without white space.
std::string Serialize(const std::vector<Entry>& entries);
// Marks every entry of that index as taken and stores the list again; false when the list
// could not be stored (an unreadable list is left as it is, and that is no failure).
bool OverrideGemLevel(engine::VerifiedPreferenceStore& store, int levelId);

}  // namespace game::GemLevelEntries
