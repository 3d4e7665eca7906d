/*
 * Fills one island card from the stored progress and the levels that exist. Setup recounts the
 * stars on each call, so the counter follows new progress, while the tap handler and the
 * silhouette are each applied once and then stay. The handles to the button, the counter and the
 * lock must be set before Setup uses them.
 */
#include "game/Levels/IslandSelectionController.h"

#include "engine/core/Services.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Gameplay/GameManager.h"
#include "game/Gameplay/ProgressRecords.h"
#include "game/Levels/LevelSelectionWindow.h"

namespace game {

using namespace engine;

namespace {
// The silhouette test counts a whole island of this many levels.
constexpr int kIslandSize = 25;
}  // namespace

void IslandSelectionController::Setup(LevelSelectionWindow& parent, int index) {
  if (!listening_) {
    if (Button* b = selectButton.get()) {
      Handle<LevelSelectionWindow> window(&parent);
      b->onClick.subscribe([window] {
        if (window) window->HandleSelectButton();
      });
      // Set only once a button was found, so a Setup without one tries again on the next call.
      listening_ = true;
    }
  }
  int perIsland = parent.levelsPerIsland;
  int earned = 0, missing = 0;
  const engine::PreferenceStore& prefs = *services().prefs;
  for (int i = 0; i < perIsland; ++i) {
    // Levels count from 1 across the islands: index 1 with 25 per island covers 26 to 50.
    int n = index * perIsland + i + 1;
    earned += ProgressRecords::IsTheLevelHasStar(prefs, n) + ProgressRecords::LevelStarCollected(prefs, n) +
              ProgressRecords::BulletTimeStar(prefs, n);
    if (!GameManager::LevelExistsVerify(services(), n)) ++missing;
  }
  earned_ = earned;
  // Missing levels offer no stars: 25 levels with 5 missing offer 3 * 20 = 60.
  offered_ = 3 * (perIsland - missing);
  if (missing == kIslandSize && !silhouette_) ShowAsSilhouette();
  if (Text* t = coinsText.get()) t->setText(std::to_string(earned_) + " / " + std::to_string(offered_));
}

void IslandSelectionController::ShowAsSilhouette() {
  silhouette_ = true;
  if (Button* b = selectButton.get()) b->gameObject().setActive(false);
  if (GameObject* counter = starCounter.get()) counter->setActive(false);
  if (GameObject* lock = lockedBadge.get()) lock->setActive(true);
  std::vector<Image*> images;
  gameObject().getComponentsInChildren(images, true);
  for (Image* img : images) {
    const std::string& name = img->gameObject().name();
    // The names must match exactly, so the "IslandNumber" flag and the lock keep their colors.
    if (name == "Palm" || name == "Objects" || name == "Island") img->setColor(Color(0, 0, 0, 0.99f));
  }
}

}  // namespace game
