// The first scene: the logo on a dark field, then the next scene in build order.

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routines/RoutineRunner.h"
#include "game/common/PlayView.h"
#include "game/scenes/Scenes.h"

namespace game::scenes {

using namespace engine;

namespace {

class SplashController : public Behaviour {
 public:
  void start() override { startRoutine(*this, ShowThenLoad()); }

 private:
  Routine ShowThenLoad() {
    // Real time: the splash is not part of play and nothing slows it.
    co_await WaitForSecondsRealtime{1.2f};
    SceneManager& scenes = *services().scenes;
    const auto& order = scenes.buildOrder();
    auto it = std::find(order.begin(), order.end(), kSplashScene);
    if (it != order.end() && std::next(it) != order.end()) scenes.loadScene(*std::next(it));
  }
};

}  // namespace

void buildSplashScene(Scene& s) {
  GameObject& bg = s.createObject("Background");
  bg.addComponent<SpriteRenderer>("Sprites/Backgrounds/002", Vec2{2 * PlayView::kHalfWidth, 2 * PlayView::kHalfHeight},
                                  SortingLayer::Background, 0);
  GameObject& logo = s.createObject("Logo");
  logo.transform().setPosition({0, 0.4f, 0});
  logo.addComponent<SpriteRenderer>("Sprites/logo", Vec2{4.4f, 2.2f}, SortingLayer::Default, 0);
  s.createObject("Splash").addComponent<SplashController>();
}

}  // namespace game::scenes
