#pragma once
// The desktop's game services: kept in the preference database, through the verified
// store, so that they last as the rest of the profile does.
//   "ACHIEVEMENT_<id>"         the local date of the unlock (text); present = unlocked
//   "LEADERBOARD_<id>"         the best score (int)
//   "LEADERBOARD_<id>_DATE"    the local date it was reached (text), written with the score
// Dates come from the game's local clock. Sign-in needs nothing here: initialize()
// completes at the start of the next frame (input()).

#include <string>
#include <string_view>

#include "engine/gameservices/GameServices.h"
#include "engine/time/FrameSystem.h"

namespace engine {

class LocalClock;
class Trace;
class VerifiedPreferenceStore;

class LocalGameServices final : public GameServices, public FrameSystem {
 public:
  // `prefs` and `clock` must outlive this; `trace` may be null.
  LocalGameServices(VerifiedPreferenceStore& prefs, const LocalClock& clock, GameServicesCatalog catalog,
                    Trace* trace = nullptr);

  void initialize() override;
  bool isInitialized() const override { return initialized_; }
  void submitScore(std::string_view leaderboard, int score) override;
  void unlockAchievement(std::string_view id) override;
  std::vector<LeaderboardEntry> leaderboards() const override;
  std::vector<AchievementEntry> achievements() const override;

  // Completes a pending initialize(); the frame loop calls this at the start of a frame.
  void input() override;

  static std::string achievementKey(std::string_view id);
  static std::string scoreKey(std::string_view leaderboard);
  static std::string scoreDateKey(std::string_view leaderboard);

 private:
  bool declared(const std::vector<std::string>& ids, std::string_view id, const char* what) const;

  VerifiedPreferenceStore& prefs_;
  const LocalClock& clock_;
  GameServicesCatalog catalog_;
  Trace* trace_;
  bool pending_ = false;
  bool initialized_ = false;
};

}  // namespace engine
