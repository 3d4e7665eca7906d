// What the canvas draws, read back from an off-screen target at a tenth of the reference
// size: rects land where the layout says, masks clip, groups fade, fills cover their share.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiFixture.h"

namespace engine::testing {
namespace {

struct DrawScene : UiEngine {
  std::unique_ptr<Renderer> renderer = Renderer::createOffscreen(108, 192, std::string(VX_SOURCE_DIR) + "/resources");
  RectTransform& root = canvas();
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;

  Image& fill(const std::string& name, RectTransform& parent, RectF r, Color c) {
    auto& img = UiEngine::box(name, parent, r).gameObject().addComponent<Image>();
    img.setColor(c);
    return img;
  }
  void draw() {
    renderer->beginFrame(Color::black());
    ui.draw(*renderer);
    renderer->endFrame();
    ASSERT_TRUE(renderer->readPixels(rgba, w, h));
  }
  // The pixel under a reference-canvas point.
  Color at(Vec2 canvasPoint) const {
    int x = static_cast<int>(canvasPoint.x / 10), y = static_cast<int>(canvasPoint.y / 10);
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
};

TEST(CanvasDraw, RectsMasksGroupsAndFills) {
  DrawScene s;
  ASSERT_TRUE(s.renderer);
  s.fill("red", s.root, {100, 100, 300, 300}, Color(1, 0, 0));
  RectTransform& viewport = UiEngine::box("viewport", s.root, {600, 100, 300, 300});
  viewport.gameObject().addComponent<RectMask>();
  s.fill("green", viewport, {0, 200, 300, 300}, Color(0, 1, 0));  // hangs 200 px out
  RectTransform& faded = UiEngine::box("faded", s.root, {100, 600, 300, 300});
  faded.gameObject().addComponent<CanvasGroup>().setAlpha(0.5f);
  s.fill("blue", faded, {0, 0, 300, 300}, Color(0, 0, 1));
  Image& gauge = s.fill("gauge", s.root, {600, 600, 400, 400}, Color(1, 1, 1));
  gauge.setType(Image::Type::Filled);
  gauge.setFillAmount(0.25f);  // the top-right quarter
  UiEngine::box("label", s.root, {100, 1200, 800, 200}).gameObject().addComponent<Text>("Level 12", 120);
  s.draw();

  EXPECT_GT(s.at({250, 250}).r, 0.9f);
  EXPECT_LT(s.at({50, 250}).r, 0.1f);
  EXPECT_GT(s.at({750, 350}).g, 0.9f);  // inside the viewport
  EXPECT_LT(s.at({750, 450}).g, 0.1f);  // clipped
  EXPECT_NEAR(s.at({250, 750}).b, 0.5f, 0.05f);
  EXPECT_GT(s.at({900, 700}).r, 0.9f);  // top-right of the gauge
  EXPECT_LT(s.at({700, 700}).r, 0.1f);
  EXPECT_LT(s.at({900, 900}).r, 0.1f);
  // Some of the text's pixels are lit.
  int lit = 0;
  for (int x = 100; x < 900; x += 10)
    for (int y = 1200; y < 1400; y += 10) lit += s.at({float(x), float(y)}).r > 0.5f;
  EXPECT_GT(lit, 5);
}

TEST(CanvasDraw, AHalfTurnAboutTheVerticalAxisMirrorsAnImage) {
  for (bool turned : {false, true}) {
    SCOPED_TRACE(turned);
    DrawScene s;
    ASSERT_TRUE(s.renderer);
    // The left half of a box, as a horizontal fill shows it.
    Image& half = s.fill("half", s.root, {200, 200, 600, 400}, Color(1, 0, 0));
    half.setType(Image::Type::Filled);
    half.setFillMethod(Image::FillMethod::Horizontal);
    half.setFillAmount(0.5f);
    if (turned) half.transform().rotate({0, 180, 0}, true);
    s.draw();
    EXPECT_EQ(s.at({350, 400}).r > 0.9f, !turned) << "left half";
    EXPECT_EQ(s.at({650, 400}).r > 0.9f, turned) << "right half";
  }
}

}  // namespace
}  // namespace engine::testing
