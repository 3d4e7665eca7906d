#pragma once
// The daily-reward screen: a calendar of seven-day weeks, one day claimed per visit; after
// a claim the next day opens tomorrow at `hourOfDay`:00 local time. Times come from the
// game's cheat-resistant clock, so moving the device clock opens nothing.
// UiBtnDailyController shows an information pop-up instead while the screen is not
// offered yet.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UiPopController;

enum class RewardType { gems = 0, skin = 1 };

struct ItemReward {
  int amount = 0;
  RewardType item = RewardType::gems;
};

struct WeekReward {
  std::vector<ItemReward> days;  // seven
};

class UIDailyController : public engine::Behaviour {
 public:
  // Day slots: a text (the amount), then a background image and a reward icon.
  std::vector<engine::Handle<engine::GameObject>> rewardsList;
  engine::Handle<engine::GameObject> uiClaim, uiTimer;
  std::vector<WeekReward> rewards;
  engine::Handle<engine::Text> txtTimer;
  std::vector<std::string> images;  // icons by RewardType value
  std::string imageToday, imageBroken, imageNormal;
  engine::Handle<engine::GameObject> bfdPanel;
  engine::Handle<engine::Image> bfdCharaterImage;
  engine::Handle<engine::Text> characterName;
  std::string ENABLE_REWARDS_KEY = "enable_reward";
  std::string NEXT_REWARD_TIME_KEY = "next_reward_time";
  std::string NUMBER_WEEK_KEY = "num_week";
  std::string NUMBER_DAY_KEY = "num_day";
  static inline const std::string spriteRoute = "BulletCharacters/";
  static inline const std::string characterPrefKey = "Char_";
  bool bandTimer = false;
  int totalSkins = 0;
  int hourOfDay = 9;

  void HandleClaimBtn();
  // Writes the next opening time; false when it could not be stored.
  bool NewTimer();
  void EnableClaim();
  void DisambleClaim();
  void RenderRewards();
  // Unlocks a character not owned yet and gives its number (0 when every one is owned
  // already); none when it could not be stored.
  std::optional<int> unlockSkin();
  // Writes the day's reward inside the claim's transaction; `skin` is the character a
  // skin day unlocked. False when it could not be stored.
  bool AddCurrency(ItemReward itemReward, int& skin);
  void ShowParticle(ItemReward item, int day);
  void EnableCharacterBFD(int characterIndex);
  void OnBFDEnds();

  void awake() override;
  void onEnable() override;
  void update() override;

  // Seconds until the stored opening time (0 when it does not read back).
  double TimeLeft() const;
};

class UiBtnDailyController : public engine::Behaviour {
 public:
  engine::Handle<UiPopController> popController;
  // The screen the same button opens; its window entry is dropped when it hides itself.
  engine::Handle<engine::GameObject> dailyScreen;

  void HandlePop();
  void lateUpdate() override;
};

}  // namespace game
