#pragma once
// The main menu of the menu scene: level mode (islands and level lists), an Endless run,
// settings, the daily rewards, the sound switch, and the leaderboard and achievements.
// Coming back from a level it reopens the level list of that level's island. Panels it
// opens go onto the window stack; its exit handlers take the top entry off again.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
}

namespace game {

class UiPopController;

class LevelSelectionUI : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> levelScrollView;
  engine::Handle<engine::GameObject> settingUI;
  engine::Handle<engine::GameObject> dailyUI;
  // The game services' two screens.
  engine::Handle<engine::GameObject> leaderboardPanel, achievementsPanel;
  engine::Handle<engine::Button> btnLevelMode, btnSurvivalMode;
  engine::Handle<engine::Button> btnSoundOn, btnSoundOff;
  engine::Handle<engine::Button> btnSetting, btnDaily;
  engine::Handle<engine::Button> btnLeaderboard, btnAchievement;
  engine::Handle<engine::Button> btnExitLevelChooser;

  void HandleLevelModeButton();
  void HandleExitLeveScrollView();
  void HandleSurvivalModeButton();
  void HandleSettingButton();
  void HandleExitSettingsButton();
  void HandleDailyButton();
  void HandleExitDailyButton();
  void HandleSoundButton();
  void HandleMusicButton();
  // Each shows its screen once the game services are initialized; before that a tap only
  // starts their initialization and shows nothing.
  void ShowLeaderboardUI();
  void ShowAchievementUI();
  void HandleExitLeaderboard();
  void HandleExitAchievements();
  // Shows a one-button notice through the window stack; its button closes it.
  void ShowNotice(UiPopController& notice);

  void start() override;
  void onDestroy() override;

 private:
  void ReopenLastIsland();
  void RefreshSoundButtons();
  void ShowPanel(engine::GameObject* panel);
  void HidePanel(engine::GameObject* panel);
  void ShowGameServicesPanel(engine::GameObject* panel);
  void HideTopPanel(engine::GameObject* panel);

  engine::Event<bool>::Token muteToken_ = 0;
};

}  // namespace game
