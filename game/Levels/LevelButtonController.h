#pragma once
// A button of the paged level grid. Its child text holds the level number; a tap starts
// that level in Quest mode (the reward type stays as it was). The three star images are
// shown for the stars the level has earned.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}

namespace game {

class LevelButtonController : public engine::Behaviour {
 public:
  engine::Handle<engine::Image> timeStar, bulletTimeStar, scenarioStar;

  engine::Image* TimeStar() const { return timeStar.get(); }
  engine::Image* BulletTimeStar() const { return bulletTimeStar.get(); }
  engine::Image* ScenarioStar() const { return scenarioStar.get(); }

  // The level number of the child text; 0 when it holds none.
  int LevelNumber() const;
  void HandleOnClick();

  void awake() override;

 private:
  std::function<void()> loadPlayScene_;
};

}  // namespace game
