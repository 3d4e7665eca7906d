// Buttons, toggles and sliders driven through the input router, and a flipbook.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageFlipbook.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/ui/UiFixture.h"

namespace engine::testing {
namespace {

// Drives UI controls as a player would: a test builds its own engine and canvas, puts a control on
// a box, sends input through the router and reads back tint, value or callback counts. A raw
// press, move or release is followed by a frame step before its result is read, and callbacks are
// subscribed before the input they record. The flipbook test takes no input and only advances
// time.
TEST(Button, TintFollowsStateAndClicksOnlyWhenInteractable) {
  UiEngine e;
  RectTransform& root = e.canvas();
  RectTransform& rt = UiEngine::box("btn", root, {100, 100, 400, 200});
  auto& image = rt.gameObject().addComponent<Image>();
  auto& button = rt.gameObject().addComponent<Button>();
  int clicks = 0;
  button.onClick.subscribe([&] { ++clicks; });

  EXPECT_EQ(image.stateTint(), button.tints.normal);
  e.input.press({200, 200});
  e.step();
  EXPECT_EQ(button.state(), Selectable::State::Pressed);
  EXPECT_EQ(image.stateTint(), button.tints.pressed);
  e.input.release({200, 200});
  e.step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image.stateTint(), button.tints.normal);

  button.setInteractable(false);
  e.tap({200, 200});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image.stateTint(), button.tints.disabled);

  // A group above switches it off too, and the tint follows within the frame.
  button.setInteractable(true);
  // The group sits on the canvas root, an ancestor of the button. The button's own flag is on
  // again by now, so only the group can be what holds the count at 1.
  auto& group = root.gameObject().addComponent<CanvasGroup>();
  group.setInteractable(false);
  e.tap({200, 200});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image.stateTint(), button.tints.disabled);
  group.setInteractable(true);
  e.tap({200, 200});
  EXPECT_EQ(clicks, 2);
}

TEST(Button, ClickSoundHookOnlyForButtonsThatAskForIt) {
  UiEngine e;
  RectTransform& root = e.canvas();
  auto& quiet = UiEngine::box("quiet", root, {0, 0, 500, 200}).gameObject().addComponent<Button>();
  // The two boxes don't overlap: quiet covers y 0 to 200 and loud y 300 to 500, so the taps at y
  // 100 and 400 each reach one button.
  UiEngine::box("loud", root, {0, 300, 500, 200}).gameObject().addComponent<Button>().setPlaysClickSound(true);
  quiet.gameObject().addComponent<Image>();
  e.scene().find("loud")->addComponent<Image>();
  int sounds = 0;
  e.ui.setClickSound([&] { ++sounds; });
  e.tap({100, 100});
  EXPECT_EQ(sounds, 0);
  e.tap({100, 400});
  EXPECT_EQ(sounds, 1);
  e.ui.setClickSound(nullptr);
  e.tap({100, 400});  // no hook set: nothing to call, no harm
  EXPECT_EQ(sounds, 1);
}

TEST(Toggle, ClickFlipsAndShowsTheCheck) {
  UiEngine e;
  RectTransform& root = e.canvas();
  RectTransform& rt = UiEngine::box("toggle", root, {0, 0, 200, 200});
  rt.gameObject().addComponent<Image>();
  RectTransform& check = UiEngine::box("check", rt, {50, 50, 100, 100});
  auto& toggle = rt.gameObject().addComponent<Toggle>();
  toggle.setCheckGraphic(&check.gameObject());
  std::vector<bool> seen;
  toggle.onValueChanged.subscribe([&](bool on) { seen.push_back(on); });
  EXPECT_FALSE(check.gameObject().activeSelf());
  e.tap({100, 100});
  e.tap({100, 100});
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  // The second argument keeps subscribers silent: the check graphic still appears, but seen stays
  // at the two values from the taps.
  toggle.setIsOn(true, false);
  EXPECT_TRUE(check.gameObject().activeSelf());
  EXPECT_EQ(seen.size(), 2u);
}

TEST(Slider, ValueFollowsPressAndDragAlongTheTrack) {
  UiEngine e;
  RectTransform& root = e.canvas();
  RectTransform& rt = UiEngine::box("slider", root, {140, 900, 800, 80});
  rt.gameObject().addComponent<Image>();
  RectTransform& fill = UiEngine::box("fill", rt, {0, 0, 0, 80});
  fill.setAnchors({0, 0}, {0, 1});
  // With no size delta the fill's width comes from its anchors alone, so a full slider must give
  // the track's whole 800.
  fill.setSizeDelta({0, 0});
  auto& slider = rt.gameObject().addComponent<Slider>();
  slider.setFill(&fill);
  std::vector<float> seen;
  slider.onValueChanged.subscribe([&](float v) { seen.push_back(v); });

  // The track starts at x 140 and is 800 wide: (340 - 140) / 800 = 0.25. The later moves give 600
  // / 800 = 0.75 and 920 / 800 = 1.15, which is held to 1.
  e.input.press({340, 940});  // a quarter along
  e.step();
  EXPECT_FLOAT_EQ(slider.value(), 0.25f);
  e.input.move({740, 940});
  e.step();
  EXPECT_FLOAT_EQ(slider.value(), 0.75f);
  e.input.move({1060, 940});  // past the end
  e.step();
  e.input.release({1060, 940});
  e.step();
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1.0f}));
  e.ui.layout();
  EXPECT_FLOAT_EQ(fill.canvasRect().w, 800);

  slider.setValue(0.5f, false);
  // A NaN is dropped: the value stays 0.5 and no fourth notification arrives, although this call
  // doesn't ask for silence.
  slider.setValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider.value(), 0.5f);
  EXPECT_EQ(seen.size(), 3u);
}

TEST(ImageFlipbook, StepsThroughItsFramesInGameTimeAndHoldsWhenOff) {
  UiEngine e;
  RectTransform& root = e.canvas();
  RectTransform& rt = UiEngine::box("bird", root, {0, 0, 100, 100});
  auto& image = rt.gameObject().addComponent<Image>();
  auto& book = rt.gameObject().addComponent<ImageFlipbook>();
  book.frames = {"a", "b", "c"};
  book.frameTime = 0.1f;
  // Called once the frames are set; it shows the first sprite at once, before any step.
  book.restart();
  EXPECT_EQ(image.sprite(), "a");
  struct Step {
    int frames;
    const char* sprite;
  };
  // 1/60 s frames: 0.1 s is six of them.
  for (const Step& step : {Step{5, "a"}, Step{1, "b"}, Step{6, "c"}, Step{6, "a"}}) {
    // The steps add up to 5, 6, 12 and 18 frames, so the last one checks the wrap from c back to
    // a.
    e.step(step.frames);
    EXPECT_EQ(image.sprite(), step.sprite);
  }
  book.setEnabled(false);
  // Thirty frames are 0.5 s, five sprite changes. A running book would end on c, so still reading
  // a shows that it held.
  e.step(30);
  EXPECT_EQ(image.sprite(), "a");
  book.setEnabled(true);
  e.time.setTimeScale(0);  // paused game time holds it too
  e.step(30);
  EXPECT_EQ(image.sprite(), "a");
}

}  // namespace
}  // namespace engine::testing
