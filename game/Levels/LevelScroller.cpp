/*
 * Fills a paged grid with one button for each level in the catalog and marks each button with the
 * player's stored progress. Build does the work in one pass from start: it creates pages under the
 * content holder, fills them with numbered buttons, then sizes and positions the holder. The
 * static readers pass their queries on to ProgressRecords, and the pass uses them to decide
 * whether a button is open and which stars it shows. The scroll offset is a static, so it outlasts
 * the component.
 */
#include "game/Levels/LevelScroller.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Gameplay/GameManager.h"
#include "game/Gameplay/LevelCatalog.h"
#include "game/Gameplay/ProgressRecords.h"
#include "game/Levels/LevelButtonController.h"

namespace game {

using namespace engine;

namespace {
constexpr float kPageScale = 0.9f;  // pages sit a little inside their cells
}  // namespace

bool LevelScroller::IsTheLevelSolved(const PreferenceStore& prefs, int levelNumber) {
  return ProgressRecords::IsTheLevelSolved(prefs, levelNumber);
}
bool LevelScroller::IsTheLevelHasStar(const PreferenceStore& prefs, int levelNumber) {
  return ProgressRecords::IsTheLevelHasStar(prefs, levelNumber);
}
bool LevelScroller::LevelStarCollected(const PreferenceStore& prefs, int levelNumber) {
  return ProgressRecords::LevelStarCollected(prefs, levelNumber);
}
bool LevelScroller::BulletTimeStar(const PreferenceStore& prefs, int levelNumber) {
  return ProgressRecords::BulletTimeStar(prefs, levelNumber);
}

// With a stored maximum of 7, level 8 is open and level 9 is not, unless level 9 has itself been
// solved. With nothing stored the default 0 opens level 1.
bool LevelScroller::IsPlayable(const PreferenceStore& prefs, int levelNumber) {
  return IsTheLevelSolved(prefs, levelNumber) || levelNumber == prefs.getInt(GameManager::MAX_LEVEL_SOLVED, 0) + 1;
}

void LevelScroller::start() { Build(); }

// Adds to the content without clearing it first, so a second call would put a second set of pages
// beside the first. The page size check also guards the division below.
void LevelScroller::Build() {
  RectTransform* holder = content.get();
  if (!holder || !levelButtonTemplate || !pageTemplate || levelNumberInAGroup <= 0) {
    logError("level grid: content, templates or page size missing");
    return;
  }
  const int levels = LevelCatalog::count(*services().resources);
  // Rounds up so a partly filled last page counts: 30 levels at 12 a page give (30 + 11) / 12 = 3
  // pages, the last with 6 buttons.
  pages_ = (levels + levelNumberInAGroup - 1) / levelNumberInAGroup;
  const PreferenceStore& prefs = *services().prefs;

  // Runs on across pages, so numbering does not restart on each page.
  int number = 1;
  for (int p = 0; p < pages_; ++p) {
    GameObject& page = scene().instantiate(pageTemplate, holder->transform().position(), {}, &holder->transform());
    page.setName("levelPage" + std::to_string(p + 1));
    page.transform().setLocalScale({kPageScale, kPageScale, 1});
    for (int i = 0; i < levelNumberInAGroup && number <= levels; ++i, ++number) {
      GameObject& button = scene().instantiate(levelButtonTemplate, page.transform().position(), {}, &page.transform());
      button.setName("levelButton" + std::to_string(number));
      button.transform().setLocalScale({1, 1, 1});
      if (auto* text = button.getComponentInChildren<Text>(true)) text->setText(std::to_string(number));
      bool open = IsPlayable(prefs, number);
      if (auto* b = button.getComponent<Button>()) b->setInteractable(open);
      if (!open)
        if (auto* image = button.getComponent<Image>()) image->setColor(disableColor);
      if (auto* stars = button.getComponent<LevelButtonController>()) {
        auto show = [](Image* star, bool earned) {
          if (star) star->gameObject().setActive(earned);
        };
        show(stars->TimeStar(), IsTheLevelHasStar(prefs, number));
        show(stars->ScenarioStar(), LevelStarCollected(prefs, number));
        show(stars->BulletTimeStar(), BulletTimeStar(prefs, number));
      }
    }
    // Laid out only now, when all the page's buttons exist.
    if (auto* grid = page.getComponent<GridLayoutGroup>()) grid->layout();
  }

  auto* grid = holder->gameObject().getComponent<GridLayoutGroup>();
  float cell = grid ? grid->cellSize.x + grid->spacing.x : 0;
  // One page less than the total: 3 pages with an 800 cell give a width of 1600. A single page, or
  // none, gives 0.
  holder->setSizeDelta({cell * (pages_ - 1 > 0 ? pages_ - 1 : 0), 0});
  holder->setAnchoredPosition({anchoredPositionX, 0});
  if (grid) grid->layout();
}

}  // namespace game
