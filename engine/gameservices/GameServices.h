#pragma once
// The platform's game services as the game uses them: leaderboards, each keeping the best
// score submitted and the local date it was reached, and achievements, each unlocked once
// with the local date of the unlock.
//
// initialize() signs in. On a phone that completes later, on the desktop a frame later;
// the callback then says how it went, on the main thread. The screens wait for
// isInitialized(); scores and unlocks are taken at any time.
//
// A first unlock is traced as {"event":"achievement","id":..}; unlocking again does nothing
// and says nothing. Ids are the ones the catalog declares; any other is refused with a log
// line. Scores of 0 or less rank nothing and are not kept.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The ids the game declares, in display order.
struct GameServicesCatalog {
  std::vector<std::string> leaderboards;
  std::vector<std::string> achievements;
};

struct LeaderboardEntry {
  std::string id;
  std::optional<int> best;  // none: no score yet
  std::string date;         // when the best was reached ("YYYY-MM-DD HH:MM:SS"); empty without one
};

struct AchievementEntry {
  std::string id;
  bool unlocked = false;
  std::string date;  // when it was unlocked; empty while locked
};

class GameServices {
 public:
  using InitCallback = std::function<void(bool success)>;

  virtual ~GameServices() = default;

  // Told once, when the first initialize() completes.
  void setInitializationCallback(InitCallback cb) { onInit_ = std::move(cb); }

  // Does nothing once initialized or while it is under way.
  virtual void initialize() = 0;
  virtual bool isInitialized() const = 0;

  virtual void submitScore(std::string_view leaderboard, int score) = 0;
  virtual void unlockAchievement(std::string_view id) = 0;

  // Every declared id in catalog order, with what is kept for it. Transient copies.
  virtual std::vector<LeaderboardEntry> leaderboards() const = 0;
  virtual std::vector<AchievementEntry> achievements() const = 0;

 protected:
  void deliverInit(bool success) {
    if (onInit_) onInit_(success);
  }

 private:
  InitCallback onInit_;
};

// Keeps nothing: initialization succeeds at once, scores and unlocks are dropped and the
// lists are empty. For mechanism tests and platforms without the service.
class NullGameServices final : public GameServices {
 public:
  void initialize() override;
  bool isInitialized() const override { return initialized_; }
  void submitScore(std::string_view, int) override {}
  void unlockAchievement(std::string_view) override {}
  std::vector<LeaderboardEntry> leaderboards() const override { return {}; }
  std::vector<AchievementEntry> achievements() const override { return {}; }

 private:
  bool initialized_ = false;
};

}  // namespace engine
