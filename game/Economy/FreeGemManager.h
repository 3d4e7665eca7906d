#pragma once
// The free-gem offer of the menu: a tap opens the confirm dialog and a watched rewarded
// video gives 2 gems (on the desktop, accepting gives them at once). Shown once a level
// has been solved. Rewards are not limited: the stored count and time only drive the
// status text. Times come from the local clock (no cheat-resistant clock in this build).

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
  void OnRewardedVideo(bool success);
};

}  // namespace game
