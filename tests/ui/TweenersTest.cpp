// The game's curve tweener, scale tweener and curved flight, in game time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "game/Barrels/CurvedAnimation.h"
#include "game/Barrels/ScaleTweener.h"
#include "tests/ui/UiFixture.h"

namespace engine::testing {
namespace {

using game::CurvedAnimation;
using game::ScaleTweener;

// The fixed seed gives code that draws from services.random the same numbers on each run.
struct TweenerScene : UiEngine {
  Random random{7};
  TweenerScene() { services.random = &random; }

  // Opens from -1 to 0 and closes from 0 to -1, half a second each.
  ScaleTweener& star(Vec3 original = {2, 2, 2}) {
    GameObject& go = scene().createObject("star");
    go.addComponent<RectTransform>();
    go.transform().setLocalScale(original);
    auto& t = go.addComponent<ScaleTweener>();
    t.OriginalScale = original;
    // The curves hold offsets that are added to OriginalScale in x and y: an original of 2 starts
    // at 2 - 1 = 1 and opens to 2 + 0 = 2.
    t.tweener.mCurve = AnimationCurve::linear(0, -1, 0.5f, 0);
    t.closeTween.mCurve = AnimationCurve::linear(0, 0, 0.5f, -1);
    return t;
  }
};

Vec3 scaleOf(const Behaviour& b) { return b.transform().localScale(); }

// Samples the opening at its start, middle and end. While the tween has hold of the element z
// stays at 1, and it returns to the original only on deactivation. The argument of runUntil is a
// point on the engine's clock, not a duration.
TEST(ScaleTweener, OpensFromNothingInGameTimeAndCallsBackOnceAtTheEnd) {
  TweenerScene e;
  ScaleTweener& t = e.star();
  int calls = 0;
  t.PlayTween([&] { ++calls; });
  EXPECT_EQ(scaleOf(t), (Vec3{1, 1, 1}));  // the first value, before any frame
  e.runUntil(0.25);
  EXPECT_EQ(scaleOf(t), (Vec3{1.5f, 1.5f, 1}));
  EXPECT_EQ(calls, 0);
  e.runUntil(0.5);
  EXPECT_EQ(scaleOf(t), (Vec3{2, 2, 1}));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(t.tweener.tweenAnimation);
  e.runUntil(1.5);
  EXPECT_EQ(calls, 1);
  t.gameObject().setActive(false);
  EXPECT_EQ(scaleOf(t), (Vec3{2, 2, 2}));  // z back to the original
}

// At half speed a frame of 0.25 s gives 0.125 s of game time, so the half-second curve is still
// short of its end after three frames and reaches it on the fourth.
TEST(ScaleTweener, FollowsTheTimeScale) {
  TweenerScene e;
  ScaleTweener& t = e.star();
  e.time.setTimeScale(0.5f);
  int calls = 0;
  t.PlayTween([&] { ++calls; });
  for (int i = 0; i < 3; ++i) e.loop.runFrame(TweenEngine::kFrame);  // 0.375 s of game time
  EXPECT_EQ(calls, 0);
  e.loop.runFrame(TweenEngine::kFrame);
  EXPECT_EQ(calls, 1);
}

// Each block builds its own scene, so its clock starts at zero and no tween state carries over
// from the block before.
TEST(ScaleTweener, EdgeCases) {
  {
    SCOPED_TRACE("an inactive element ignores both calls, callbacks included");
    TweenerScene e;
    ScaleTweener& t = e.star();
    t.gameObject().setActive(false);
    int calls = 0;
    t.PlayTween([&] { ++calls; });
    t.CloseTween([&] { ++calls; });
    e.runUntil(1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t.initialized());
  }
  {
    SCOPED_TRACE("close before any open: the later open only calls back");
    TweenerScene e;
    ScaleTweener& t = e.star();
    t.CloseTween();
    e.runUntil(0.5);
    EXPECT_EQ(scaleOf(t), (Vec3{1, 1, 1}));
    int calls = 0;
    // The scale stays where the close left it, 2 - 1 = 1, yet the callback still arrives by 1.0.
    t.PlayTween([&] { ++calls; });
    e.runUntil(1.0);
    EXPECT_EQ(scaleOf(t), (Vec3{1, 1, 1}));
    EXPECT_EQ(calls, 1);
  }
  {
    SCOPED_TRACE("a second play drops the first callback");
    TweenerScene e;
    ScaleTweener& t = e.star();
    std::vector<int> calls;
    t.PlayTween([&] { calls.push_back(1); });
    e.runUntil(0.25);
    // Restarting at 0.25 moves the end from 0.5 to 0.75, so the check at 0.5 would catch a
    // surviving first callback.
    t.PlayTween([&] { calls.push_back(2); });
    e.runUntil(0.5);
    EXPECT_TRUE(calls.empty());  // the second play started a new half second
    e.runUntil(0.75);
    EXPECT_EQ(calls, std::vector<int>{2});
  }
  {
    SCOPED_TRACE("deactivating stops the play without its callback");
    TweenerScene e;
    ScaleTweener& t = e.star();
    int calls = 0;
    t.PlayTween([&] { ++calls; });
    e.runUntil(0.25);
    t.gameObject().setActive(false);
    // Reactivating must not resume the stopped play, so the clock then runs well past its half
    // second.
    t.gameObject().setActive(true);
    e.runUntil(1);
    EXPECT_EQ(calls, 0);
  }
  {
    SCOPED_TRACE("RunOnEnable with ChangeOnIphoneX opens around 0.9");
    TweenerScene e;
    ScaleTweener& t = e.star({1, 1, 1});
    t.gameObject().setActive(false);
    // Both flags are set while the element is inactive, so that the activation below sees them and
    // starts the opening without a PlayTween call.
    t.RunOnEnable = true;
    t.ChangeOnIphoneX = true;
    t.gameObject().setActive(true);
    // The first value is applied on activation, before any frame: 0.9 - 1 = -0.1.
    EXPECT_NEAR(scaleOf(t).x, -0.1f, 1e-6);
    e.runUntil(0.5);
    EXPECT_NEAR(scaleOf(t).x, 0.9f, 1e-6);
  }
}

// A gem whose animation callbacks append to one list, so a test can compare both which ones ran
// and in what order. The lambdas capture this, so a Flight must stay where it was built.
struct Flight {
  TweenerScene e;
  CurvedAnimation* anim = nullptr;
  std::vector<std::string> events;
  int64_t endCallStep = -1, endStep = -1;

  Flight() {
    RectTransform& root = e.canvas();
    GameObject& gem = ui::element("gem", root).gameObject();
    gem.addComponent<Image>("Sprites/gem");
    anim = &gem.addComponent<CurvedAnimation>();
    gem.transform().setLocalPosition({0, 0, 5});
    anim->AnimationEnd.subscribe([this](CurvedAnimation* a) {
      // A wrong argument is logged as "end?", which then fails the list comparison.
      events.emplace_back(a == anim ? "end" : "end?");
      endStep = e.time.fixedStepCount();
    });
    anim->AnimationReset.subscribe([this](CurvedAnimation*) { events.emplace_back("reset"); });
  }
  void setEndCall() {
    anim->endCall = [this] {
      events.emplace_back("endCall");
      endCallStep = e.time.fixedStepCount();
    };
  }
  // Frames of one physics step each.
  void runSteps(int n) {
    // With the frame as long as the physics step, n frames move the step count on by n, which lets
    // tests expect exact step numbers.
    for (int i = 0; i < n; ++i) e.loop.runFrame(Time::kFixedDeltaTime);
  }
};

TEST(CurvedAnimation, FliesTwentyFiveStepsThenEndsOneStepAfterEndCall) {
  Flight f;
  EXPECT_EQ(f.anim->mRenderer(), f.anim->getComponent<Image>());
  f.setEndCall();
  // Starts inactive to show that Play activates the object itself.
  f.anim->gameObject().setActive(false);
  int64_t begin = f.e.time.fixedStepCount();
  f.anim->Play({100, 0, 3}, {100, 1000, 9});
  EXPECT_TRUE(f.anim->gameObject().activeSelf());
  // Running past step 26 leaves room for a repeated event to show up.
  f.runSteps(40);
  EXPECT_EQ(f.events, (std::vector<std::string>{"endCall", "end", "reset"}));
  EXPECT_EQ(f.endCallStep - begin, 25);
  EXPECT_EQ(f.endStep - begin, 26);
  Vec3 p = f.anim->transform().position();
  EXPECT_NEAR(p.y, 1000 * 0.96f * 0.96f, 0.5f);  // the last point lies short of the target
  EXPECT_EQ(p.z, 3);                             // placed at the start, then only x and y move
  EXPECT_FALSE(f.anim->endCall);
  EXPECT_FALSE(f.anim->AnimatedNum);
}

TEST(CurvedAnimation, SlowFlightGivesUpAfterThreeSeconds) {
  Flight f;
  // Too slow to arrive, so the time limit has to end the flight. The loop has its own 10 s bound,
  // so a flight that never ends fails the checks instead of hanging the test.
  f.anim->speed = 0.0001f;
  double begin = f.e.time.time();
  f.anim->Play({0, 0, 0}, {0, 1000, 0});
  while (f.events.empty() && f.e.time.time() < 10) f.e.loop.runFrame(1.0f / 60);
  EXPECT_EQ(f.events, (std::vector<std::string>{"end", "reset"}));
  // The slack of 0.05 s is three frames of 1/60 s.
  EXPECT_LE(f.e.time.time() - begin, 3.0 + 0.05);
}

TEST(CurvedAnimation, SecondPlayReplacesTheFirstAndKeepsEndCall) {
  Flight f;
  f.setEndCall();
  f.anim->Play({0, 0, 0}, {0, 1000, 0});
  f.runSteps(5);
  // Reverses the flight after 5 steps. A single set of events shows that the first flight was
  // dropped silently, and the negative final y that the second target won.
  f.anim->Play({0, 0, 0}, {0, -1000, 0});
  f.runSteps(40);
  EXPECT_EQ(f.events, (std::vector<std::string>{"endCall", "end", "reset"}));
  EXPECT_LT(f.anim->transform().position().y, -900);
}

TEST(CurvedAnimation, InterruptDropsEndListenersAndAnnouncesTheReset) {
  Flight f;
  f.anim->Play({0, 0, 0}, {0, 1000, 0});
  f.runSteps(3);
  f.anim->Interrupt();
  EXPECT_FALSE(f.anim->gameObject().activeSelf());
  // The fixture's own "end" recorder is among the dropped listeners, so the event list could not
  // reveal a later end; the count is checked directly.
  EXPECT_EQ(f.anim->AnimationEnd.listenerCount(), 0u);
  EXPECT_EQ(f.events, std::vector<std::string>{"reset"});
  f.runSteps(40);
  f.anim->Interrupt();  // inactive: nothing
  EXPECT_EQ(f.events, std::vector<std::string>{"reset"});
}

}  // namespace
}  // namespace engine::testing
