/*
 * Shows one level of the current island in a list cell and starts that level when the cell is
 * tapped. The cell's index and the window's current island together give the level, and the stored
 * records then decide its look and whether it can be tapped. The level and gem state worked out on
 * appearing are kept for the tap, which uses them to choose the reward and the level to start.
 */
#include "game/Levels/LevelSelectionItemController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Gameplay/GameManager.h"
#include "game/Gameplay/LevelCatalog.h"
#include "game/Gameplay/ProgressRecords.h"
#include "game/Levels/LevelSelectionWindow.h"
#include "game/Levels/QuestStart.h"
#include "game/Levels/TimeGemsController.h"

namespace game {

using namespace engine;

void LevelSelectionItemController::awake() {
  Handle<LevelSelectionItemController> self(this);
  if (Button* b = selectLevelButton.get())
    b->onClick.subscribe([self] {
      if (self) self->OnClick();
    });
  loadPlayScene_ = QuestStart::LoadPlaySceneCallback(services());
}

void LevelSelectionItemController::OnItemAppear(int index) {
  LevelSelectionWindow* window = LevelSelectionWindow::instance();
  // Without a window the island counts as 0, so the fallback size drops out and the level is
  // simply the index.
  int perIsland = window ? window->levelsPerIsland : 25;
  // Entry 6 of island 2 (the third) at 25 levels an island gives 6 + 25 * 2 = 56, shown to the
  // player as level 57.
  level = index + perIsland * (window ? window->CurrentIsland() : 0);
  const int number = level + 1;
  // Named after the level shown, so scripted runs can tap "levelItem7".
  gameObject().setName("levelItem" + std::to_string(number));

  if (Text* t = levelText.get()) {
    Localization* loc = services().localization;
    t->setText(loc->translate("Levels/LevelAbbre") + " " + std::to_string(number));
  }
  // Surplus cells of a short island stay out of sight.
  if (level >= LevelCatalog::count(*services().resources)) {
    gameObject().setActive(false);
    return;
  }

  PreferenceStore* prefs = services().prefs;
  int maxSolved = prefs ? prefs->getInt(GameManager::MAX_LEVEL_SOLVED, 0) : 0;
  // The stored maximum is 1-based and `level` 0-based, so equality means the level after the
  // highest solved: a maximum of 7 matches index 7, which is level 8.
  playable_ = ProgressRecords::IsTheLevelSolved(*services().prefs, number) || level == maxSolved;

  if (Image* bg = background.get()) bg->setColor(playable_ ? enableColor : disableColor);
  if (Button* b = selectLevelButton.get()) b->setInteractable(playable_);
  if (GameObject* lock = lockImage.get()) lock->setActive(!playable_);
  const bool earned[3] = {ProgressRecords::IsTheLevelHasStar(*services().prefs, number),
                          ProgressRecords::LevelStarCollected(*services().prefs, number),
                          ProgressRecords::BulletTimeStar(*services().prefs, number)};
  // A locked level shows all its stars dimmed, whatever its records say.
  for (size_t i = 0; i < coins.size() && i < 3; ++i)
    if (Image* star = coins[i].get()) star->setColor(playable_ && earned[i] ? enableColor : disableColor);

  // While gem levels are off the badge keeps the template's state (hidden, no gem).
  TimeGemsController* gems = GemsController();
  if (prefs && gems && TimeGemsController::GemsAreEnabled(*prefs)) {
    auto entry = gems->GetLevelWithGem(level);
    gemState = !entry                ? levelSelectionState::noGem
               : entry->gemCollected ? levelSelectionState::gemCollected
                                     : levelSelectionState::gemNoCollected;
    if (Image* gem = gemImage.get()) gem->gameObject().setActive(gemState == levelSelectionState::gemNoCollected);
  }
}

void LevelSelectionItemController::OnClick() {
  if (level > LevelCatalog::count(*services().resources)) return;
  // A gem already taken counts the same as no gem: both give coins only.
  GameManager::rewardType =
      gemState == levelSelectionState::gemNoCollected ? GameRewardType::Gem : GameRewardType::OnlyCoin;
  // Go takes the 1-based number, so index 56 starts level 57.
  QuestStart::Go(level + 1, loadPlayScene_);
}

}  // namespace game
