#pragma once
// A cell of an island's level list. Each time it comes into view it shows the level of
// its entry on the current island afresh from the stored records: the label, whether the
// level can be played, the three stars earned (time, scenario, bullet time) and the gem
// badge while the level carries a gem not yet taken. A tap on a playable level sets the
// next attempt's choices and moves to the play scene behind the curtain.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Color.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

enum class levelSelectionState { noGem = 0, gemNoCollected = 1, gemCollected = 2 };

class LevelSelectionItemController : public engine::Behaviour {
 public:
  engine::Handle<engine::Button> selectLevelButton;
  engine::Handle<engine::Text> levelText;
  // 0 time star, 1 scenario star, 2 bullet-time star.
  std::vector<engine::Handle<engine::Image>> coins;
  engine::Color disableColor{0.55f, 0.58f, 0.66f, 1};
  engine::Color enableColor = engine::Color::white();
  engine::Handle<engine::Image> background;
  engine::Handle<engine::Image> gemImage;
  // Shown only while the level is locked.
  engine::Handle<engine::GameObject> lockImage;
  int level = 0;  // 0-based level index
  levelSelectionState gemState = levelSelectionState::noGem;

  // Called by the list when the cell shows entry `index` (0-based) of the island.
  void OnItemAppear(int index);
  void OnClick();

  bool Playable() const { return playable_; }

  void awake() override;

 private:
  bool playable_ = false;
  std::function<void()> loadPlayScene_;  // made once, reused for every tap
};

}  // namespace game
