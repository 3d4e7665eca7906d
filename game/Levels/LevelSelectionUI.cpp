/*
 * Wires the main menu's buttons to handlers that open panels, start an Endless run or switch
 * sound. Opening goes through ShowPanel, which activates a panel and pushes it on the window
 * stack; closing hides the panel and pops the stack as two separate steps, so each push needs one
 * matching pop. The start method also puts the menu in its first state and, after a level has been
 * loaded, leads back to that level's island.
 */
#include "game/Levels/LevelSelectionUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/gameservices/GameServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/SnapCarousel.h"
#include "game/Gameplay/GameManager.h"
#include "game/Levels/LevelSelectionWindow.h"
#include "game/Screens/SoundManager.h"
#include "game/Screens/UiManagerScript.h"
#include "game/Screens/UiPopController.h"
#include "game/common/SceneNames.h"

namespace game {

using namespace engine;

void LevelSelectionUI::start() {
  // The panels are hidden before anything else, since ReopenLastIsland at the end may show the
  // level view again.
  HidePanel(levelScrollView.get());
  HidePanel(settingUI.get());
  Handle<LevelSelectionUI> self(this);
  // Each subscription holds a handle, not a raw pointer, so a click after this menu is destroyed
  // does nothing.
  auto on = [&self](Handle<Button>& button, void (LevelSelectionUI::*action)()) {
    if (Button* b = button.get())
      b->onClick.subscribe([self, action] {
        if (LevelSelectionUI* ui = self.get()) (ui->*action)();
      });
  };
  on(btnLevelMode, &LevelSelectionUI::HandleLevelModeButton);
  on(btnSurvivalMode, &LevelSelectionUI::HandleSurvivalModeButton);
  on(btnSoundOn, &LevelSelectionUI::HandleSoundButton);
  on(btnSoundOff, &LevelSelectionUI::HandleSoundButton);
  on(btnSetting, &LevelSelectionUI::HandleSettingButton);
  on(btnDaily, &LevelSelectionUI::HandleDailyButton);
  on(btnLeaderboard, &LevelSelectionUI::ShowLeaderboardUI);
  on(btnAchievement, &LevelSelectionUI::ShowAchievementUI);
  on(btnExitLevelChooser, &LevelSelectionUI::HandleExitLeveScrollView);
  // The settings panel switches sound too; the menu's switch follows it.
  muteToken_ = SoundManager::MuteStatusChanged.subscribe([self](bool) {
    if (self) self->RefreshSoundButtons();
  });
  RefreshSoundButtons();
  if (GameManager::levelLoaded > 0) ReopenLastIsland();
}

void LevelSelectionUI::onDestroy() {
  // The event belongs to SoundManager, not to this menu, so the subscription has to be ended here.
  // A token of 0 means start never subscribed.
  if (muteToken_) SoundManager::MuteStatusChanged.unsubscribe(muteToken_);
}

// Without a window manager the panel still opens, but has no stack entry.
void LevelSelectionUI::ShowPanel(GameObject* panel) {
  if (!panel) return;
  panel->setActive(true);
  if (UiManagerScript* ui = UiManagerScript::Instance()) ui->PushWindow(*panel);
}

// Leaves the window stack alone, which lets start hide panels that were never pushed.
void LevelSelectionUI::HidePanel(GameObject* panel) {
  if (panel) panel->setActive(false);
}

void LevelSelectionUI::HandleLevelModeButton() { ShowPanel(levelScrollView.get()); }

void LevelSelectionUI::HandleExitLeveScrollView() {
  HidePanel(levelScrollView.get());
  if (UiManagerScript* ui = UiManagerScript::Instance()) ui->PopWindow();
}

void LevelSelectionUI::HandleSurvivalModeButton() {
  // Set before the scene load, so the mode is already chosen when the play scene begins.
  GameManager::gameMode = GameMode::Endless;
  if (SceneManager* scenes = services().scenes) scenes->loadScene(kGameScene);
}

void LevelSelectionUI::HandleSettingButton() { ShowPanel(settingUI.get()); }

void LevelSelectionUI::HandleExitSettingsButton() {
  HidePanel(settingUI.get());
  if (UiManagerScript* ui = UiManagerScript::Instance()) ui->PopWindow();
}

void LevelSelectionUI::HandleDailyButton() {
  GameObject* daily = dailyUI.get();
  if (!daily) return;
  // A daily panel with a UiPopController closes through its own button; a plain one needs
  // HandleExitDailyButton.
  if (auto* notice = daily->getComponent<UiPopController>()) {
    ShowNotice(*notice);
  } else {
    ShowPanel(daily);
  }
}

void LevelSelectionUI::HandleExitDailyButton() {
  HidePanel(dailyUI.get());
  if (UiManagerScript* ui = UiManagerScript::Instance()) ui->PopWindow();
}

// The callback both hides the notice and pops its entry, so an exit handler must not run for it as
// well: a second pop would take off another window. The handle covers a notice destroyed while
// open.
void LevelSelectionUI::ShowNotice(UiPopController& notice) {
  ShowPanel(&notice.gameObject());
  Handle<GameObject> shown(&notice.gameObject());
  notice.OnOpen([shown] {
    if (GameObject* go = shown.get()) go->setActive(false);
    if (UiManagerScript* ui = UiManagerScript::Instance()) ui->PopWindow();
  });
}

void LevelSelectionUI::HandleSoundButton() {
  if (SoundManager* sound = SoundManager::Instance()) sound->ToggleMute();
  RefreshSoundButtons();
}

void LevelSelectionUI::HandleMusicButton() {
  if (SoundManager* sound = SoundManager::Instance()) sound->ToggleMusic();
}

// Keeps exactly one of the two sound buttons visible when both exist. Without a SoundManager the
// sound counts as on.
void LevelSelectionUI::RefreshSoundButtons() {
  SoundManager* sound = SoundManager::Instance();
  bool muted = sound && sound->IsMuted();
  if (Button* on = btnSoundOn.get()) on->gameObject().setActive(!muted);
  if (Button* off = btnSoundOff.get()) off->gameObject().setActive(muted);
}

void LevelSelectionUI::ShowLeaderboardUI() { ShowGameServicesPanel(leaderboardPanel.get()); }
void LevelSelectionUI::ShowAchievementUI() { ShowGameServicesPanel(achievementsPanel.get()); }
void LevelSelectionUI::HandleExitLeaderboard() { HideTopPanel(leaderboardPanel.get()); }
void LevelSelectionUI::HandleExitAchievements() { HideTopPanel(achievementsPanel.get()); }

void LevelSelectionUI::ShowGameServicesPanel(GameObject* panel) {
  GameServices& gameServices = *services().gameServices;
  if (!gameServices.isInitialized()) {
    gameServices.initialize();
    return;
  }
  ShowPanel(panel);
}

void LevelSelectionUI::HideTopPanel(GameObject* panel) {
  HidePanel(panel);
  if (UiManagerScript* ui = UiManagerScript::Instance()) ui->PopWindow();
}

// Replays the player's own steps: open level mode, move to the island, press select. The level
// view is therefore pushed before the level list, which ends on top of the stack.
void LevelSelectionUI::ReopenLastIsland() {
  HandleLevelModeButton();
  GameObject* view = levelScrollView.get();
  LevelSelectionWindow* window = view ? view->getComponent<LevelSelectionWindow>() : nullptr;
  if (!window) return;
  int perIsland = window->levelsPerIsland > 0 ? window->levelsPerIsland : 25;
  // Subtracting 1 first keeps an island's last level on that island: at 25 an island, level 25
  // gives 24 / 25 + 1 = 1 and level 26 gives 25 / 25 + 1 = 2.
  int island = (GameManager::levelLoaded - 1) / perIsland + 1;
  // Has to come before HandleSelectButton, which reads the carousel's current page to pick the
  // island.
  if (SnapCarousel* carousel = window->IslandsSelector()) carousel->scrollToPage(island - 1, false);
  window->HandleSelectButton();
}

}  // namespace game
