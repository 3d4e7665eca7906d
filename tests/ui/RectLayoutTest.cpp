// Rect layout: anchors, pivots and nesting at a few canvas sizes, and moves made through
// the Transform (tweens) taken back into the layout.

#include <gtest/gtest.h>

#include "tests/ui/UiFixture.h"

namespace engine::testing {
namespace {

::testing::AssertionResult rectNear(RectF got, RectF want) {
  const float eps = 0.01f;
  if (std::fabs(got.x - want.x) < eps && std::fabs(got.y - want.y) < eps && std::fabs(got.w - want.w) < eps &&
      std::fabs(got.h - want.h) < eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got {" << got.x << ", " << got.y << ", " << got.w << ", " << got.h
                                       << "} want {" << want.x << ", " << want.y << ", " << want.w << ", " << want.h
                                       << "}";
}

struct LayoutCase {
  const char* name;
  Vec2 canvas;
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
  RectF want;
};

TEST(RectLayout, AnchorsAndPivotsAtSeveralCanvasSizes) {
  const LayoutCase cases[] = {
      {"centred box", {1080, 1920}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {440, 910, 200, 100}},
      {"centred box, small canvas",
       {540, 960},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {200, 100},
       {0, 0},
       {170, 430, 200, 100}},
      {"top-left pivot, offset", {1080, 1920}, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {10, 20, 100, 50}},
      {"bottom-right corner", {1080, 1920}, {1, 1}, {1, 1}, {1, 1}, {300, 120}, {-20, -40}, {760, 1760, 300, 120}},
      {"full stretch with margins",
       {1080, 1920},
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-100, -200},
       {0, 0},
       {50, 100, 980, 1720}},
      {"full stretch, wide canvas",
       {1920, 1080},
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-100, -200},
       {0, 0},
       {50, 100, 1820, 880}},
      {"bottom bar", {1080, 1920}, {0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {0, 0}, {0, 1720, 1080, 200}},
      {"bottom bar, tall canvas", {1080, 2400}, {0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {0, 0}, {0, 2200, 1080, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiEngine e;
    RectTransform& root = e.canvas(0, c.canvas);
    RectTransform& rt = ui::element("el", root);
    rt.setAnchors(c.anchorMin, c.anchorMax);
    rt.setPivot(c.pivot);
    rt.setSizeDelta(c.sizeDelta);
    rt.setAnchoredPosition(c.position);
    e.ui.layout();
    EXPECT_TRUE(rectNear(rt.canvasRect(), c.want));
  }
}

TEST(RectLayout, NestedElementsFollowParentSizeAndScale) {
  UiEngine e;
  RectTransform& root = e.canvas();
  RectTransform& panel = ui::element("panel", root);
  panel.stretch(40, 100, 40, 100);  // 1000 x 1720 at (40, 100)
  RectTransform& bar = ui::element("bar", panel);
  bar.setAnchors({0, 0}, {1, 0});
  bar.setPivot({0.5f, 0});
  bar.setSizeDelta({-20, 150});  // full width less 20, 150 tall, at the panel's top
  RectTransform& icon = ui::element("icon", bar);
  icon.place({1, 0.5f}, {100, 100}, {-60, 0});
  e.ui.layout();
  EXPECT_TRUE(rectNear(panel.canvasRect(), {40, 100, 1000, 1720}));
  EXPECT_TRUE(rectNear(bar.canvasRect(), {50, 100, 980, 150}));
  EXPECT_TRUE(rectNear(icon.canvasRect(), {50 + 980 - 60 - 50, 125, 100, 100}));

  // A canvas of another size reaches every level at the next layout.
  root.getComponent<Canvas>()->setSize({540, 960});
  e.ui.layout();
  EXPECT_TRUE(rectNear(bar.canvasRect(), {50, 100, 440, 150}));
  EXPECT_TRUE(rectNear(icon.canvasRect(), {50 + 440 - 60 - 50, 125, 100, 100}));

  // Scaling the panel about its centre scales the subtree with it.
  root.getComponent<Canvas>()->setSize({1080, 1920});
  panel.transform().setLocalScale({0.5f, 0.5f, 1});
  e.ui.layout();
  EXPECT_TRUE(rectNear(panel.canvasRect(), {290, 530, 500, 860}));
  EXPECT_TRUE(rectNear(bar.canvasRect(), {295, 530, 490, 75}));
}

TEST(RectLayout, TransformMovesBecomeTheAnchoredPosition) {
  UiEngine e;
  RectTransform& root = e.canvas();
  RectTransform& rt = ui::element("el", root);
  rt.place({1, 0}, {100, 100}, {-100, 100});
  e.ui.layout();
  Vec3 local = rt.transform().localPosition();
  rt.transform().setLocalPosition({local.x - 50, local.y + 30, 0});  // what a tween does
  EXPECT_EQ(rt.anchoredPosition(), (Vec2{-150, 130}));
  // The move stays relative to the anchor when the parent changes size.
  root.getComponent<Canvas>()->setSize({540, 960});
  e.ui.layout();
  EXPECT_TRUE(rectNear(rt.canvasRect(), {540 - 150 - 50, 130 - 50, 100, 100}));
}

}  // namespace
}  // namespace engine::testing
