// Which handler a press reaches: topmost element, canvas sorting, CanvasGroup, clipping by
// a scroll viewport, inactive objects, backdrops that keep presses from the world, and the
// router's click-versus-drag threshold.

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiFixture.h"

namespace engine::testing {
namespace {

// Builds one fixed scene of overlapping, grouped, clipped and hidden buttons in front of a
// play-area receiver, and checks who gets a press at a given canvas point. The table test asks the
// router for its target without clicking, while the other two send whole taps and drags and count
// the clicks that arrive. Every table case gets a fresh scene, so a setup that changes a group or
// adds a canvas can't affect the next one.
struct Counter : Behaviour, PlayAreaHandler {
  int clicks = 0;
  void onPointerClick(const PointerEvent&) override { ++clicks; }
};

// lower and upper overlap (upper is the later sibling); a grouped button; a viewport that
// clips a row hanging out of it; a hidden button; a play-area receiver behind it all.
struct RoutingScene {
  UiEngine e;
  // Must stay below e: members are initialised in declaration order, and this one calls into the
  // engine.
  RectTransform& root = e.canvas();
  CanvasGroup* group = nullptr;
  Counter* world = nullptr;

  RectTransform& button(const std::string& name, RectTransform& parent, RectF r) {
    RectTransform& rt = UiEngine::box(name, parent, r);
    rt.gameObject().addComponent<Image>();
    rt.gameObject().addComponent<Button>();
    return rt;
  }

  // Creation order matters here, since later siblings lie on top. Lower spans 100 to 500 and upper
  // 300 to 700 on both axes, so they share the square from 300 to 500 that the overlap case
  // presses at (400, 400).
  RoutingScene() {
    world = &e.scene().createObject("PlayArea").addComponent<Counter>();
    button("lower", root, {100, 100, 400, 400});
    RectTransform& upper = button("upper", root, {300, 300, 400, 400});
    UiEngine::box("label", upper, {0, 0, 400, 400}).gameObject().addComponent<Text>("label");
    RectTransform& grouped = UiEngine::box("group", root, {0, 800, 540, 400});
    group = &grouped.gameObject().addComponent<CanvasGroup>();
    button("grouped", grouped, {100, 0, 400, 400});
    RectTransform& viewport = UiEngine::box("viewport", root, {100, 1300, 400, 200});
    viewport.gameObject().addComponent<RectMask>();
    // In canvas terms the row runs from y 1450 to 1650 while the viewport ends at 1500, so a press
    // at 1480 hits it and one at 1600 falls in the clipped part.
    button("row", viewport, {0, 150, 400, 200});
    button("hidden", root, {600, 800, 400, 400}).gameObject().setActive(false);
  }
  // Names the object that owns the behaviour the router returns; a null result becomes "none".
  std::string targetName(Vec2 p) {
    Behaviour* b = e.input.targetAt(p);
    return b ? b->gameObject().name() : "none";
  }
};

TEST(PointerRouting, TopmostTargetTable) {
  struct Case {
    const char* name;
    std::function<void(RoutingScene&)> setup;
    Vec2 point;
    const char* want;
  };
  const Case cases[] = {
      {"only the lower button", nullptr, {200, 200}, "lower"},
      {"overlap: the later sibling is on top", nullptr, {400, 400}, "upper"},
      {"a text child passes the press to its button", nullptr, {650, 650}, "upper"},
      {"empty canvas reaches the play area", nullptr, {900, 100}, "PlayArea"},
      {"grouped button", nullptr, {200, 900}, "grouped"},
      {"group without blocksRaycasts lets it through",
       [](RoutingScene& s) { s.group->setBlocksRaycasts(false); },
       {200, 900},
       "PlayArea"},
      {"non-interactable group still blocks",
       [](RoutingScene& s) { s.group->setInteractable(false); },
       {200, 900},
       "grouped"},
      {"row inside the viewport", nullptr, {200, 1480}, "row"},
      {"row clipped by the viewport", nullptr, {200, 1600}, "PlayArea"},
      {"inactive button is ignored", nullptr, {800, 900}, "PlayArea"},
      {"a canvas of higher sorting order is on top",
       [](RoutingScene& s) {
         RectTransform& top = s.e.canvas(5);
         s.button("overlay", top, {0, 0, 1080, 600});
       },
       {200, 200},
       "overlay"},
      {"a lower canvas stays below",
       [](RoutingScene& s) {
         // This canvas is made after the scene's own, yet lower stays the target, so sorting order
         // outweighs creation order.
         RectTransform& under = s.e.canvas(-5);
         s.button("under", under, {0, 0, 1080, 600});
       },
       {200, 200},
       "lower"},
      {"a backdrop without a handler keeps the press from the world",
       [](RoutingScene& s) {
         UiEngine::box("backdrop", s.root, {0, 0, 1080, 1920}).gameObject().addComponent<Image>();
       },
       {900, 100},
       "backdrop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RoutingScene s;
    // A null setup means the scene is used as built. Calling an empty std::function would throw,
    // hence the check.
    if (c.setup) c.setup(s);
    EXPECT_EQ(s.targetName(c.point), c.want);
  }
}

TEST(PointerRouting, BackdropStopsTheClickReachingTheWorld) {
  RoutingScene s;
  s.e.tap({900, 100});
  // The first tap proves that the receiver does hear clicks at this point; without it, the
  // unchanged count after the backdrop is added would mean little.
  EXPECT_EQ(s.world->clicks, 1);
  UiEngine::box("backdrop", s.root, {0, 0, 1080, 1920})
      .gameObject()
      .addComponent<Image>("", Color::black().withAlpha(0.5f));
  s.e.tap({900, 100});
  EXPECT_EQ(s.world->clicks, 1);
}

TEST(PointerRouting, ClickOnlyWithoutDragPastTheThreshold) {
  const struct {
    float moveBy;
    int clicks;
  } cases[] = {{0, 1}, {InputRouter::kDragThreshold - 2, 1}, {InputRouter::kDragThreshold + 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moveBy);
    RoutingScene s;
    int clicks = 0;
    // The drag starts at (200, 200), which only lower covers, as upper begins at 300.
    s.e.scene().find("lower")->getComponent<Button>()->onClick.subscribe([&] { ++clicks; });
    s.e.drag({200, 200}, {200 + c.moveBy, 200}, 2);
    EXPECT_EQ(clicks, c.clicks);
  }
}

}  // namespace
}  // namespace engine::testing
