#pragma once
// The time-limited gem levels: every six hours up to three levels the player has reached
// get a gem, and three local notifications are scheduled to bring the player back. One
// controller lives for the whole run (the sound manager holds it, and a later one removes
// itself); it renews the list when first active, on every load of the menu scene and when
// the app regains focus, once the stored renewal time has come. Until the gems tutorial
// has stored "GEMS_ENABLED" nothing of this happens and no level is a gem level.
//
// "GEMS_TIME_KEY" (the time from which the list may be renewed, as LocalDateText) and
// "LEVELS_WITH_GEMS" (the list, see GemLevelEntries.h) are stored in one transaction.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/Levels/GemLevelEntries.h"

namespace engine {
class PreferenceStore;
}

namespace game {

class TimeGemsController : public engine::Behaviour {
 public:
  static inline const std::string TIMEGEMS_KEY = "GEMS_TIME_KEY";
  static inline const std::string LEVELS_WITH_GEMS = GemLevelEntries::LEVELS_WITH_GEMS;
  static inline const std::string GEMS_ENABLED = GemLevelEntries::GEMS_ENABLED;
  static constexpr const char* kNotificationCategory = "notification.category.levelgems";

  int maxNumberOfLevelsWithGems = 3;

  static TimeGemsController* Instance() { return instance_.get(); }

  static bool GemsAreEnabled(const engine::PreferenceStore& prefs);
  // The stored entry of a 0-based level index, read fresh; none while gem levels are off,
  // nothing is stored or no entry matches.
  std::optional<GemLevelEntries::Entry> GetLevelWithGem(int id) const;
  // Marks the entries of that index as taken; false when the list could not be stored.
  bool OverrideGemLevel(int id);
  // True when no renewal time is stored, it does not read back, or it has come.
  bool CanReloadGems() const;
  // New gem levels and the three notifications; see the .cpp for the draw.
  void ReloadLevels();
  // Renews the list when due; otherwise reads it.
  void Validate();
  // The list as last read or made by Validate.
  const std::vector<GemLevelEntries::Entry>& LevelsWithGems() const { return levelsWithGems_; }

  // One notification of the gem levels' category at `time` (local seconds of the game's clock).
  void ScheduleLocalNotification(double time, const std::string& title, const std::string& body);

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  std::vector<int> Candidates() const;

  std::vector<GemLevelEntries::Entry> levelsWithGems_;
  engine::Event<>::Token focusToken_ = 0;
  static inline engine::Handle<TimeGemsController> instance_;
};

// The controller the sound manager holds, or null where there is none (bare test scenes).
TimeGemsController* GemsController();

}  // namespace game
