// Layout in reference canvas pixels (1080 x 1920, y down): the figures' path runs along the
// sea at the foot of the screen, from a marker past the right edge to one past the left,
// so a figure enters and leaves out of sight. Figures face left as drawn.

#include "game/scenes/IslandFigures.h"

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/ImageFlipbook.h"
#include "game/Levels/IslandsAnimationController.h"
#include "game/Levels/MoveAnimationController.h"
#include "game/common/HudStyle.h"

namespace game::scenes {

using namespace engine;

namespace {

constexpr float kPathY = 1690;       // in the sea, clear of the Open button above
constexpr float kMarkerInset = 150;  // how far past each edge the markers sit

struct Figure {
  const char* name;
  Vec2 size;
  float velocity;  // scene units a second
  float frameTime;
  std::vector<std::string> frames;
};

GameObject& figure(RectTransform& layer, const Figure& f) {
  RectTransform& rt = hud::box(layer, f.name, {0, 0}, f.size, {-kMarkerInset, kPathY});
  Image& art = hud::image(rt, f.frames.front());
  art.setRaycastTarget(false);
  auto& flipbook = rt.gameObject().addComponent<ImageFlipbook>();
  flipbook.frames = f.frames;
  flipbook.frameTime = f.frameTime;
  flipbook.setEnabled(false);
  rt.gameObject().addComponent<MoveAnimationController>().velocity = f.velocity;
  rt.gameObject().setActive(false);
  return rt.gameObject();
}

}  // namespace

void buildIslandFigures(RectTransform& screen) {
  RectTransform& layer = ui::element("IslandFigures", screen);
  layer.stretch();
  // A deeper band of sea for the figures to cross.
  RectTransform& band = hud::box(layer, "SeaBand", {0.5f, 1}, {1080, 300}, {0, -150});
  band.gameObject().addComponent<Image>(std::string(), Color::hex(0x4cc9f0)).setRaycastTarget(false);

  auto& controller = layer.gameObject().addComponent<IslandsAnimationController>();
  const float width = Canvas::kReferenceSize.x;
  controller.limitLeft = hud::box(layer, "limitLeft", {0, 0}, {10, 10}, {-kMarkerInset, kPathY}).gameObject();
  controller.limitRight = hud::box(layer, "limitRight", {0, 0}, {10, 10}, {width + kMarkerInset, kPathY}).gameObject();

  const Figure figures[] = {
      {"Sailboat", {180, 180}, 0.9f, 0.5f, {"Sprites/Islands/sailboat_0", "Sprites/Islands/sailboat_1"}},
      {"Seagull", {170, 120}, 1.6f, 0.2f, {"Sprites/Islands/seagull_0", "Sprites/Islands/seagull_1"}},
      {"Turtle", {200, 130}, 0.7f, 0.4f, {"Sprites/Islands/turtle_0", "Sprites/Islands/turtle_1"}},
      {"Dolphin", {230, 150}, 1.4f, 0.3f, {"Sprites/Islands/dolphin_0", "Sprites/Islands/dolphin_1"}},
  };
  for (const Figure& f : figures) controller.animationObj.emplace_back(figure(layer, f));
}

}  // namespace game::scenes
