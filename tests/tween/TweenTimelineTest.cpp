/*
 * Follows tweens along the clock: where an object is at given moments, and when a run starts,
 * repeats and completes. Tests start tweens on a fresh engine, run frames to a chosen time and
 * compare positions, angles or scales with values worked out by hand. Quarter-second frames are
 * used where a sample must fall exactly on a boundary, and 60 Hz frames where rounding or the
 * shape of a path is the point. Covered are delays and loop kinds, scaled and real time, zero
 * durations, relative and absolute targets, and tweens begun in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Scene.h"

using namespace engine;
using engine::testing::TweenEngine;
using engine::testing::zAngle;

namespace {

// Samples of a case are listed in ascending time, since runUntil() cannot go back.
struct Sample {
  double time;
  float x;
};

struct LoopCase {
  const char* name;
  LoopType loop;
  std::vector<Sample> samples;
  bool runningAtEnd;
};

}  // namespace

// A 1 s linear slide by +1 x with a 0.5 s delay, sampled on both sides of each boundary.
TEST(TweenTimeline, LoopKindsWithADelayBeforeEveryRun) {
  // With 0.5 s of delay before each 1 s run, runs cover 0.5 to 1.5 and 2.0 to 3.0, so at 2.25 s a
  // loop is a quarter of the way out and a ping-pong a quarter of the way back. On the boundary at
  // 1.5 s the loop already shows its start, 0, while the ping-pong holds 1 through its delay.
  const LoopCase cases[] = {
      {"none",
       LoopType::None,
       {{0.25, 0}, {0.5, 0}, {0.75, 0.25f}, {1.25, 0.75f}, {1.5, 1}, {1.75, 1}, {3.0, 1}},
       false},
      // Back to the start at each end, then the delay again.
      {"loop",
       LoopType::Loop,
       {{0.75, 0.25f},
        {1.25, 0.75f},
        {1.5, 0},
        {1.75, 0},
        {2.0, 0},
        {2.25, 0.25f},
        {2.75, 0.75f},
        {3.0, 0},
        {3.75, 0.25f}},
       true},
      // Out, wait, back, wait, out.
      {"ping-pong",
       LoopType::PingPong,
       {{1.25, 0.75f},
        {1.5, 1},
        {1.75, 1},
        {2.0, 1},
        {2.25, 0.75f},
        {2.75, 0.25f},
        {3.0, 0},
        {3.25, 0},
        {3.5, 0},
        {3.75, 0.25f}},
       true},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    TweenEngine e;
    GameObject& go = e.scene().createObject("slider");
    int completions = 0;
    TweenHandle h = tween::moveBy(
        go, {1, 0, 0},
        {.duration = 1, .delay = 0.5f, .ease = Ease::Linear, .loop = c.loop, .onComplete = [&] { ++completions; }});
    ASSERT_TRUE(h);
    for (const Sample& s : c.samples) {
      e.runUntil(s.time);
      EXPECT_NEAR(go.transform().position().x, s.x, 1e-5f) << "at " << s.time << " s";
    }
    EXPECT_EQ(e.tweens.isRunning(h), c.runningAtEnd);
    EXPECT_EQ(completions, c.runningAtEnd ? 0 : 1);
  }
}

// 1/60 has no exact binary form, and frames need not land on the end of a turn. Time left over
// there must carry into the next turn, or the error would grow with the number of turns.
TEST(TweenTimeline, SpinAtConstantSpeedRepeatsWithoutDrift) {
  TweenEngine e;
  GameObject& clock = e.scene().createObject("clock");
  tween::rotateBy(clock, {0, 0, -360}, {.duration = 2, .ease = Ease::Linear, .loop = LoopType::Loop});
  for (int i = 0; i < 40 * 60; ++i) e.loop.runFrame(1.0f / 60);  // 20 turns at 60 Hz
  EXPECT_NEAR(zAngle(clock), 0, 1e-2f);
  // Half a second more at 180 degrees per second.
  for (int i = 0; i < 30; ++i) e.loop.runFrame(1.0f / 60);
  EXPECT_NEAR(zAngle(clock), -90, 1e-2f);
}

TEST(TweenTimeline, TimeScaleSlowsGameTweensButNotRealTimeOnes) {
  TweenEngine e;
  GameObject& clock = e.scene().createObject("clock");
  GameObject& panel = e.scene().createObject("panel");
  tween::rotateBy(clock, {0, 0, -360}, {.duration = 2, .ease = Ease::Linear, .loop = LoopType::Loop});
  tween::moveBy(panel, {1, 0, 0}, {.duration = 2, .ease = Ease::Linear, .useRealTime = true});
  e.time.setTimeScale(0.3f);
  e.frames(4, 0.25f);  // 1 s real, 0.3 s game
  // -360 degrees in 2 s over 0.3 s of game time is -54; the panel has used 1 s of its 2 s of real
  // time.
  EXPECT_NEAR(zAngle(clock), -54, 1e-3f);
  EXPECT_NEAR(panel.transform().position().x, 0.5f, 1e-5f);
  e.time.setTimeScale(0);
  e.frames(4, 0.25f);
  EXPECT_NEAR(zAngle(clock), -54, 1e-3f);
  EXPECT_NEAR(panel.transform().position().x, 1.0f, 1e-5f);
}

TEST(TweenTimeline, ZeroOrNegativeDurationJumpsToTheEndAtTheNextStep) {
  struct Case {
    const char* name;
    float duration;
    LoopType loop;
    std::vector<float> xAfterFrames;  // x after frames 1, 2, 3
  };
  // One run is finished per frame, which is why the ping-pong alternates between 1 and 0 instead
  // of repeating endlessly within a step.
  const Case cases[] = {
      {"zero", 0, LoopType::None, {1, 1, 1}},
      {"negative", -1, LoopType::None, {1, 1, 1}},
      {"zero loop", 0, LoopType::Loop, {0, 0, 0}},  // jumps to the end and straight back
      {"zero ping-pong", 0, LoopType::PingPong, {1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenEngine e;
    GameObject& go = e.scene().createObject("go");
    int completions = 0;
    tween::moveBy(go, {1, 0, 0}, {.duration = c.duration, .loop = c.loop, .onComplete = [&] { ++completions; }});
    EXPECT_EQ(go.transform().position().x, 0) << "nothing happens before the next step";
    for (float x : c.xAfterFrames) {
      e.frames(1);
      EXPECT_NEAR(go.transform().position().x, x, 1e-6f);
    }
    EXPECT_EQ(completions, c.loop == LoopType::None ? 1 : 0);
  }
}

TEST(TweenTimeline, RelativeTweensTakeTheirStartWhenTheyBeginAfterTheDelay) {
  TweenEngine e;
  GameObject& go = e.scene().createObject("go");
  tween::moveBy(go, {1, 0, 0}, {.duration = 1, .delay = 0.5f, .ease = Ease::Linear, .loop = LoopType::Loop});
  e.runUntil(0.25);
  go.transform().setPosition({5, 0, 0});  // moved by someone else during the delay
  // The run began at 0.5 s from x = 5 and is halfway: 5 + 0.5.
  e.runUntil(1.0);
  EXPECT_NEAR(go.transform().position().x, 5.5f, 1e-5f);
  // A repeat is no new beginning: it returns to the start taken at the first one.
  go.transform().setPosition({9, 0, 0});
  // The first run ends at 1.5 s and jumps back to 5; the 9 set in between is overwritten.
  e.runUntil(1.5);
  EXPECT_NEAR(go.transform().position().x, 5.0f, 1e-5f);
}

TEST(TweenTimeline, MoveByFollowsTheObjectsOwnAxesButNotItsScale) {
  TweenEngine e;
  GameObject& parent = e.scene().createObject("parent");
  parent.transform().setLocalScale({3, 3, 1});
  GameObject& go = e.scene().createObject("go", &parent.transform());
  go.transform().setLocalRotation(Quat::fromZ(90));
  go.transform().setLocalScale({2, 2, 1});
  // The axis turns with the object's 90 degrees, but the scales of 3 and 2 are left out; counting
  // them would give 6 instead of 1.
  tween::moveBy(go, {1, 0, 0}, {.duration = 1, .ease = Ease::Linear});
  e.runUntil(1.0);
  Vec3 p = go.transform().position();
  EXPECT_NEAR(p.x, 0, 1e-5f);
  EXPECT_NEAR(p.y, 1, 1e-5f) << "one world unit along the object's own x axis, now world up";
}

TEST(TweenTimeline, ASlideNextToASpinFollowsTheSpinningAxes) {
  TweenEngine e;
  GameObject& spinning = e.scene().createObject("spinning");
  GameObject& still = e.scene().createObject("still");
  for (GameObject* go : {&spinning, &still}) {
    if (go == &spinning) tween::rotateBy(*go, {0, 0, 360}, {.duration = 1, .ease = Ease::Linear});
    tween::moveBy(*go, {1, 0, 0}, {.duration = 1, .ease = Ease::Linear});
  }
  EXPECT_EQ(tween::count(spinning), 2);
  for (int i = 0; i < 30; ++i) e.loop.runFrame(1.0f / 60);
  // Half a turn while sliding: the path bends up through a half circle of diameter 1/pi.
  EXPECT_NEAR(spinning.transform().position().x, 0, 0.02f);
  // Speed 1 and a turn rate of 2 pi per second give a radius of 1 / (2 pi), so half a turn ends
  // one diameter, about 0.318, above the start. The tolerance allows for the path being made of
  // short steps.
  EXPECT_NEAR(spinning.transform().position().y, 1 / kPi, 0.02f);
  for (int i = 0; i < 30; ++i) e.loop.runFrame(1.0f / 60);
  EXPECT_NEAR(spinning.transform().position().x, 0, 1e-4f) << "a full circle back home";
  EXPECT_NEAR(spinning.transform().position().y, 0, 1e-4f);
  EXPECT_NEAR(still.transform().position().x, 1, 1e-5f);
}

TEST(TweenTimeline, AbsoluteTweensPassTheMidpointAndEndOnTheirTarget) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> start;
    std::function<float(GameObject&)> read;
    float mid, end;
  };
  // The start lambdas hold this by reference, so it has to outlive the cases.
  const TweenParams linear{.duration = 1, .ease = Ease::Linear};
  // Midpoints come from the starting pose: world x goes from 2 to 4, the angle from the parent's
  // 30 to 150, and the local scale from 1 to 0.
  const Case cases[] = {
      {"move to world point",
       [&](GameObject& g) {
         tween::moveTo(g, {4, -2, 0}, linear);
       },
       [](GameObject& g) { return g.transform().position().x; }, 3, 4},
      {"rotate to world angles",
       [&](GameObject& g) {
         tween::rotateTo(g, {0, 0, 150}, linear);
       },
       [](GameObject& g) { return zAngle(g); }, 90, 150},
      {"scale to",
       [&](GameObject& g) {
         tween::scaleTo(g, {0, 0, 1}, linear);
       },
       [](GameObject& g) { return g.transform().localScale().y; }, 0.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenEngine e;
    // The object sits under a moved, turned and scaled parent, so world and local differ.
    GameObject& parent = e.scene().createObject("parent");
    parent.transform().setPosition({1, 1, 0});
    parent.transform().setLocalRotation(Quat::fromZ(30));
    parent.transform().setLocalScale({2, 2, 1});
    GameObject& go = e.scene().createObject("go", &parent.transform());
    go.transform().setPosition({2, 0, 0});
    c.start(go);
    e.runUntil(0.5);
    EXPECT_NEAR(c.read(go), c.mid, 1e-4f);
    e.runUntil(1.0);
    EXPECT_NEAR(c.read(go), c.end, 1e-4f);
    EXPECT_EQ(tween::count(go), 0);
  }
}

TEST(TweenTimeline, PunchScaleKicksBothWaysAndSettlesOnTheStartScale) {
  TweenEngine e;
  GameObject& button = e.scene().createObject("button");
  button.transform().setLocalScale({1, 2, 1});
  TweenHandle h = tween::punchScale(button, {0.5f, 0.5f, 0}, {.duration = 1, .delay = 0.25f});
  float lo = 1, hi = 1;
  // 75 frames are 1.25 s, the delay plus the duration.
  for (int i = 0; i < 75; ++i) {
    e.loop.runFrame(1.0f / 60);
    lo = std::fmin(lo, button.transform().localScale().x);
    hi = std::fmax(hi, button.transform().localScale().x);
  }
  EXPECT_GT(hi, 1.4f);
  EXPECT_LT(lo, 0.7f);
  EXPECT_FALSE(e.tweens.isRunning(h));
  // Compared exactly: the start scale must be put back, not merely approached.
  EXPECT_EQ(button.transform().localScale(), (Vec3{1, 2, 1}));
}

TEST(TweenTimeline, ValueTweensShowTheirFirstValueAtOnceAndRunInStartOrder) {
  TweenEngine e;
  GameObject& owner = e.scene().createObject("fader");
  std::vector<float> written;
  auto write = [&](float v) { written.push_back(v); };
  tween::valueTo(owner, 0, 1, write, {.duration = 1, .ease = Ease::Linear});
  tween::valueTo(owner, 10, 20, write, {.duration = 1, .ease = Ease::Linear});
  // No frame has run yet, so both first values were written inside valueTo(). Both tweens then
  // keep running on one object, so value tweens do not replace each other.
  EXPECT_EQ(written, (std::vector<float>{0, 10}));
  e.frames(2, 0.25f);
  EXPECT_EQ(written, (std::vector<float>{0, 10, 0.25f, 12.5f, 0.5f, 15}));
}

namespace {
struct StartsInUpdate : Behaviour {
  void update() override {
    if (!started) tween::moveBy(gameObject(), {1, 0, 0}, {.duration = 1, .ease = Ease::Linear});
    started = true;
  }
  bool started = false;
};
}  // namespace

// Its progress is the game time since it was started: nothing in the frame that starts it.
TEST(TweenTimeline, ATweenStartedDuringAFrameFirstMovesInTheNext) {
  TweenEngine e;
  GameObject& go = e.scene().createObject("go");
  go.addComponent<StartsInUpdate>();
  e.frames(1, 0.25f);
  EXPECT_EQ(go.transform().position().x, 0);
  // Had the starting frame counted, x would have been 0.25 already and would reach 0.5 now.
  e.frames(1, 0.25f);
  EXPECT_FLOAT_EQ(go.transform().position().x, 0.25f);
}
