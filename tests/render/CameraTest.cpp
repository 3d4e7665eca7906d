/*
 * Checks the camera's conversions between world, viewport, window pixels and canvas, and the
 * centred 9:16 view they share. Expected screen points are worked out from the view rectangle the
 * camera reports, so they hold for window sizes where that rectangle had to be rounded.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"

namespace engine {
namespace {

void expectNear(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// The view is the largest 9:16 area that fits, in whole pixels and centred. For 1920x1080 the
// width is 1080 * 9 / 16 = 607.5, rounded to 608, and the left bar is (1920 - 608) / 2 = 656.
TEST(Camera, LetterboxesA916ViewInEveryWindowShape) {
  struct Case {
    int w, h;
    RectF view;
  } cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}},   // the reference screen
      {540, 960, {0, 0, 540, 960}},       // the default window
      {1920, 1080, {656, 0, 608, 1080}},  // landscape: bars left and right
      {1000, 1000, {218, 0, 563, 1000}},  // square
      {720, 1600, {0, 160, 720, 1280}},   // taller phone: bars above and below
  };
  for (const Case& c : cases) {
    Camera cam(c.w, c.h);
    EXPECT_EQ(cam.viewRect(), c.view) << c.w << "x" << c.h;
    // The slack covers that rounding: 608 / 1080 is 0.56296 against 0.5625.
    EXPECT_NEAR(cam.viewRect().w / cam.viewRect().h, Camera::kAspect, 2e-3f) << c.w << "x" << c.h;
  }
}

// The world view is 5.625 by 10 units around the origin, so y = -4.5 maps to (-4.5 + 5) / 10 =
// 0.05.
TEST(Camera, MapsWorldViewportAndScreenBothWays) {
  struct Case {
    Vec2 world, viewport;
  } cases[] = {
      {{0, 0}, {0.5f, 0.5f}}, {{-2.8125f, -5}, {0, 0}},
      {{2.8125f, 5}, {1, 1}}, {{0, -4.5f}, {0.5f, 0.05f}},  // top of the bottom wall
      {{0, 6}, {0.5f, 1.1f}},                               // where a bullet leaving at the top is lost
  };
  for (Vec2 size : {Vec2{1080, 1920}, Vec2{1920, 1080}, Vec2{333, 777}}) {
    Camera cam(static_cast<int>(size.x), static_cast<int>(size.y));
    RectF v = cam.viewRect();
    for (const Case& c : cases) {
      expectNear(cam.worldToViewport(c.world), c.viewport, "world to viewport");
      expectNear(cam.viewportToWorld(c.viewport), c.world, "viewport to world");
      Vec2 screen = cam.worldToScreen(c.world);
      // Viewport y grows upwards and screen y downwards, hence 1 - y.
      expectNear(screen, {v.x + c.viewport.x * v.w, v.y + (1 - c.viewport.y) * v.h}, "screen");
      expectNear(cam.screenToWorld(screen), c.world, "screen round trip");
    }
    // The canvas spans the view exactly, top-left to bottom-right.
    expectNear(cam.canvasToScreen({0, 0}), {v.x, v.y}, "canvas origin");
    expectNear(cam.canvasToScreen(Camera::kCanvasSize), {v.x + v.w, v.y + v.h}, "canvas end");
    expectNear(cam.screenToCanvas(cam.canvasToScreen({300, 500})), {300, 500}, "canvas round trip");
  }
}

// The view covers x from 656 to 1264 here, so x = 100 gives about -0.91 and x = 1800 about 1.88:
// the results are not clamped to 0..1.
TEST(Camera, LetterboxPointsFallOutsideTheViewport) {
  Camera cam(1920, 1080);
  Vec2 leftBar = cam.screenToViewport({100, 540});
  EXPECT_LT(leftBar.x, 0);
  Vec2 rightBar = cam.screenToViewport({1800, 540});
  EXPECT_GT(rightBar.x, 1);
}

TEST(Camera, ShakeMovesTheWorldNotTheView) {
  Camera cam(1080, 1920);
  cam.setPosition({0.5f, -0.25f});
  expectNear(cam.worldToViewport({0.5f, -0.25f}), {0.5f, 0.5f}, "moved centre");
  EXPECT_EQ(cam.viewRect(), (RectF{0, 0, 1080, 1920}));
}

TEST(Camera, DegenerateOutputSizeStaysUsable) {
  Camera cam(0, -5);
  EXPECT_GT(cam.viewRect().w, 0);
  EXPECT_GT(cam.viewRect().h, 0);
}

}  // namespace
}  // namespace engine
