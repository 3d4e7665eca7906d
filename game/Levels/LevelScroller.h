#pragma once
// The paged grid of every level, built once when it is first shown: pages of
// `levelNumberInAGroup` buttons side by side in `content` (whose grid layout gives the
// page width), each button open when its level is solved or is the one after the highest
// solved, and showing the level's stars. The grid's scroll position is kept for the life
// of the app in anchoredPositionX, so it reopens on the page last snapped to.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/render/Color.h"

namespace engine {
class PreferenceStore;
class RectTransform;
}  // namespace engine

namespace game {

class LevelScroller : public engine::Behaviour {
 public:
  static inline float anchoredPositionX = 0;

  engine::Handle<engine::RectTransform> content;
  // A button carries an Image, a Button, a child Text and, optionally, a
  // LevelButtonController; a page carries a grid layout for its buttons.
  engine::ObjectTemplate levelButtonTemplate;
  engine::ObjectTemplate pageTemplate;
  int levelNumberInAGroup = 12;
  engine::Color disableColor{0.55f, 0.58f, 0.66f, 1};

  // The progress readers, over the same records as the rest of the game (1-based).
  static bool IsTheLevelSolved(const engine::PreferenceStore& prefs, int levelNumber);
  static bool IsTheLevelHasStar(const engine::PreferenceStore& prefs, int levelNumber);
  static bool LevelStarCollected(const engine::PreferenceStore& prefs, int levelNumber);
  static bool BulletTimeStar(const engine::PreferenceStore& prefs, int levelNumber);
  // Solved, or the one after the highest solved ("MaxLevelSolved" + 1).
  static bool IsPlayable(const engine::PreferenceStore& prefs, int levelNumber);

  int Pages() const { return pages_; }

  void start() override;

 private:
  void Build();
  int pages_ = 0;
};

}  // namespace game
