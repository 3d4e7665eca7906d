#pragma once
// The free-gem offer of the menu: a tap opens the confirm dialog and a watched rewarded
// video gives 2 gems (on the desktop, accepting gives them at once), flown as two particles
// from the offer to the gem counter. Shown once a level has been solved.
// At most 3 rewards a period: the first claim of a period stores the time, one period
// (`rewardTimeInSeconds`) later, from which rewards are available again; each claim lowers
// the stored count, and at 0 a tap does nothing until that time. Gems, count and time are
// written in one transaction. Stored values that cannot be right (a count outside 0..3, a
// time more than one period ahead or unreadable) are set right with one log line, never in
// the player's favour beyond 3 rewards a period.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace game {

class GemWarningController;

class FreeGemManager : public engine::Behaviour {
 public:
  engine::Handle<GemWarningController> warningController;
  static inline const std::string TIMEFREEGEM_KEY = "GEMS_TIME_FREE_REWARD_KEY";
  static inline const std::string REWARDSREMAINIG = "NUMBER_REWARDS_REMAINING_KEY";
  bool canClaim = false;
  engine::Handle<engine::Text> txtRewards;
  engine::Handle<engine::GameObject> bottle;
  int rewardTimeInSeconds = 7200;
  int rewardsClaimed = 0;

  void HandleFreeButton();
  void ClaimReward();
  void ShowRewardedAd();
  void HandleHiddenPop();

  void start() override;
  void update() override;

 private:
  struct Period {
    int remaining = 0;         // rewards left until `availableFrom`
    double availableFrom = 0;  // local seconds; from then on the count is 3 again
  };
  // The stored count and time, set right first where they cannot be.
  Period ReadPeriod();
  // Spends one reward and adds its gems, all or nothing; false when none is left or it
  // could not be stored.
  bool Claim();
  void FlyGems();
  void OnRewardedVideo(bool success);
  bool repairLogged_ = false;  // one line a visit, even when the repair cannot be stored
};

}  // namespace game
