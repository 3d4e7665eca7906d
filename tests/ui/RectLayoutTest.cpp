// Rect layout: anchors, pivots and nesting at a few canvas sizes, moves made through the
// Transform (tweens) taken back into the layout, and the grid layout of a group.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/GridLayoutGroup.h"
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

TEST(RectLayout, AnElementHiddenWhileItsParentResizedLandsWhereItIsMoved) {
  UiEngine e;
  RectTransform& root = e.canvas();
  root.getComponent<Canvas>()->setSize({540, 960});
  RectTransform& panel = ui::element("panel", root);
  panel.stretch();
  RectTransform& figure = ui::element("figure", panel);
  figure.place({0, 0}, {100, 100});
  figure.gameObject().setActive(false);
  e.ui.layout();
  root.getComponent<Canvas>()->setSize({1080, 1920});
  e.ui.layout();
  // Shown and put at a canvas point by its world position, as a crossing figure is.
  figure.gameObject().setActive(true);
  figure.transform().setPosition({300, 1700, 0});
  e.ui.layout();
  EXPECT_TRUE(rectNear(figure.canvasRect(), {250, 1650, 100, 100}));
}

TEST(GridLayout, ActiveChildrenFillCellsRowByRow) {
  struct Case {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    int count;
    Vec2 alignment;
    RectF first, third;  // the first and the third active child's rects
  };
  // A 1000 x 600 element at the canvas's top-left; cells 200 x 100, 20 x 10 apart, 30 x 40
  // of padding; four children, the second hidden.
  const Case cases[] = {
      {"two columns",
       GridLayoutGroup::Constraint::FixedColumnCount,
       2,
       {0, 0},
       {30, 40, 200, 100},
       {30, 150, 200, 100}},
      {"one row", GridLayoutGroup::Constraint::FixedRowCount, 1, {0, 0}, {30, 40, 200, 100}, {470, 40, 200, 100}},
      // The 640 x 100 strip in the 970 x 560 left over from the padding, centred.
      {"one row, centred",
       GridLayoutGroup::Constraint::FixedRowCount,
       1,
       {0.5f, 0.5f},
       {195, 270, 200, 100},
       {635, 270, 200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiEngine e;
    RectTransform& root = e.canvas();
    RectTransform& box = UiEngine::box("grid", root, {0, 0, 1000, 600});
    auto& grid = box.gameObject().addComponent<GridLayoutGroup>();
    grid.cellSize = {200, 100};
    grid.spacing = {20, 10};
    grid.padding = {30, 40};
    grid.alignment = c.alignment;
    grid.constraint = c.constraint;
    grid.constraintCount = c.count;
    std::vector<RectTransform*> cells;
    cells.reserve(4);
    for (int i = 0; i < 4; ++i) cells.push_back(&ui::element("cell" + std::to_string(i), box));
    cells[1]->gameObject().setActive(false);
    e.step();  // laid out once the children are counted
    e.ui.layout();
    EXPECT_TRUE(rectNear(cells[0]->canvasRect(), c.first)) << "first";
    EXPECT_TRUE(rectNear(cells[3]->canvasRect(), c.third)) << "third active";
  }
}

}  // namespace
}  // namespace engine::testing
