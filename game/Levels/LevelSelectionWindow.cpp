/*
 * Runs the island chooser: it refreshes the island cards whenever the window is enabled and opens
 * the level list of the island the carousel stands on. The carousel's page is the only record of
 * the current island; the title is derived from it here, and list cells read it through the shared
 * instance. Opening the list pushes it on the window stack and HandleExitLevelList pops it.
 */
#include "game/Levels/LevelSelectionWindow.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/notifications/LocalNotifications.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SnapCarousel.h"
#include "engine/ui/Text.h"
#include "game/Levels/IslandSelectionController.h"
#include "game/Screens/UiManagerScript.h"

namespace game {

using namespace engine;

void LevelSelectionWindow::awake() {
  if (LocalNotifications& notifications = *services().notifications; !notifications.isInitialized())
    notifications.initialize();
  // One window at a time holds the shared instance. A second one destroys itself and returns
  // before subscribing, so it never reacts to the select button.
  if (instance_ && instance_.get() != this) {
    scene().destroy(gameObject());
    return;
  }
  instance_ = this;
  Handle<LevelSelectionWindow> self(this);
  if (Button* b = selectButton.get())
    b->onClick.subscribe([self] {
      if (self) self->HandleSelectButton();
    });
}

void LevelSelectionWindow::onDestroy() {
  // The check keeps a discarded duplicate from clearing the instance that the first window holds.
  if (instance_.get() == this) instance_ = nullptr;
}

// Counters and silhouettes are worked out anew each time, so they show the progress
// made in the play scene.
void LevelSelectionWindow::onEnable() {
  const auto& cards = Islands();
  for (size_t i = 0; i < cards.size(); ++i)
    if (IslandSelectionController* card = cards[i].get()) card->Setup(*this, static_cast<int>(i));
}

// The cards are collected once and kept, in the order of the holder's children, which gives each
// its island index. An empty result is not final: the next call searches again.
const std::vector<Handle<IslandSelectionController>>& LevelSelectionWindow::Islands() {
  if (!islands_.empty()) return islands_;
  GameObject* holder = islandsHolder.get();
  if (!holder) return islands_;
  for (Transform* child : holder->transform().children())
    if (auto* card = child->gameObject().getComponent<IslandSelectionController>()) islands_.emplace_back(card);
  return islands_;
}

// 0-based, and 0 when there is no carousel.
int LevelSelectionWindow::CurrentIsland() const {
  SnapCarousel* carousel = islandSelector.get();
  return carousel ? carousel->currentPage() : 0;
}

void LevelSelectionWindow::HandleSelectButton() {
  int island = CurrentIsland() + 1;
  if (Text* title = titleCapter.get()) {
    Localization* loc = services().localization;
    std::string word = loc->translate("Levels/IslandChapter");
    title->setText(word + " " + std::to_string(island));
  }
  // This island gets its title but opens no list. The constant is compared with the 1-based
  // number.
  if (island == kIslandWithoutList) return;
  GameObject* list = levelsHolder.get();
  if (!list) return;
  list->setActive(true);
  if (UiManagerScript* ui = UiManagerScript::Instance()) {
    ui->PushWindow(*list);
  } else {
    logWarn("no window manager: the back key will not close the level list");
  }
  if (RecyclingList* levels = levelSelector.get()) {
    levels->setItemCount(levelsPerIsland);  // sizes the content before it is scrolled
    if (ScrollRect* scroll = levels->scrollRect()) {
      // Ends any movement left from the previous island before the position is reset, so it cannot
      // carry the new list away.
      scroll->stopMovement();
      scroll->setNormalizedPosition({0, 1});
    }
    levels->setup();
  }
}

void LevelSelectionWindow::HandleExitLevelList() {
  if (GameObject* list = levelsHolder.get()) list->setActive(false);
  if (UiManagerScript* ui = UiManagerScript::Instance()) ui->PopWindow();
}

// `step` is relative to the current page: -1 on page 2 asks for page 1.
void LevelSelectionWindow::ShowNeighbourIsland(int step) {
  if (SnapCarousel* carousel = islandSelector.get()) carousel->scrollToPage(carousel->currentPage() + step);
}

}  // namespace game
