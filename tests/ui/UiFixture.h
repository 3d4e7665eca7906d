#pragma once
// A bare engine with tweens, the input router and the UI system, and a canvas to build on.
// Frames are 1/60 s; pointer helpers queue input and run the frames it takes.

#include <cmath>
#include <string>

#include "engine/input/InputRouter.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiSystem.h"
#include "tests/tween/TweenFixture.h"

namespace engine::testing {

struct UiEngine : TweenEngine {
  static constexpr float kDt = 1.0f / 60;

  Localization localization;
  UiSystem ui{services};
  InputRouter input{scenes, nullptr};

  UiEngine() {
    services.localization = &localization;
    ui.attach(input);
    loop.addSystem(&input);
  }
  // The scenes (in the base) outlive these members; their texts must not reach back into
  // a localization that is already gone.
  ~UiEngine() { services.localization = nullptr; }

  RectTransform& canvas(int sortingOrder = 0, Vec2 size = Canvas::kReferenceSize) {
    GameObject& go = scene().createObject("Canvas");
    auto& rt = go.addComponent<RectTransform>();
    auto& c = go.addComponent<Canvas>();
    c.setSortingOrder(sortingOrder);
    c.setSize(size);
    return rt;
  }
  // A fixed box with its top-left corner at `topLeft` of the parent's top-left.
  static RectTransform& box(const std::string& name, RectTransform& parent, RectF r) {
    RectTransform& rt = ui::element(name, parent);
    rt.place({0, 0}, {r.w, r.h}, {r.x, r.y}, {0, 0});
    return rt;
  }

  void step(int n = 1) { frames(n, kDt); }
  void tap(Vec2 p) {
    input.press(p);
    input.release(p);
    step();
  }
  // Press, move in `moves` frames to `to`, release in the frame after.
  void drag(Vec2 from, Vec2 to, int moves) {
    input.press(from);
    step();
    for (int i = 1; i <= moves; ++i) {
      input.move(from + (to - from) * (float(i) / moves));
      step();
    }
    input.release(to);
    step();
  }
  // Frames until real time has moved on by `seconds`.
  void wait(float seconds) { step(static_cast<int>(std::lround(seconds / kDt))); }
};

}  // namespace engine::testing
