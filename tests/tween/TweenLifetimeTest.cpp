/*
 * Covers how tweens end, are refused and are told apart by handles. Destroying or deactivating an
 * object ends its tweens without their callbacks, bad arguments yield an empty handle and a log
 * line, and a stale handle has no hold on a later tween. A counting replacement of the global
 * operator new lets the last test show that stepping many looping tweens allocates nothing. That
 * replacement holds for the whole program these tests are linked into, so the counter is compared
 * before and after and not read as a total.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

// Counts allocations so that a test can show the runner's steady state allocates nothing.
// The replacements pair malloc with free on purpose; GCC cannot see that at -O2.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<long> gAllocations{0};
}
// malloc(0) may return null, which would look like running out of memory, so a request for zero
// bytes asks for one.
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;
using engine::testing::TweenEngine;

namespace {

// The sink's lambda holds a pointer to this object, so the object must stay where it was built.
// lines is declared first and therefore outlives the sink.
struct CapturedLog {
  std::vector<std::string> lines;
  ScopedLogSink sink{[this](LogLevel, std::string_view t) { lines.emplace_back(t); }};
};

}  // namespace

TEST(TweenLifetime, DestroyOrDeactivateStopsTheObjectsTweensWithoutCallback) {
  enum class End { Destroy, DestroyImmediate, Deactivate, DeactivateParent };
  const std::pair<End, const char*> modes[] = {{End::Destroy, "destroy"},
                                               {End::DestroyImmediate, "destroy immediate"},
                                               {End::Deactivate, "deactivate"},
                                               {End::DeactivateParent, "deactivate parent"}};
  for (auto [mode, name] : modes) {
    SCOPED_TRACE(name);
    TweenEngine e;
    GameObject& parent = e.scene().createObject("parent");
    GameObject& go = e.scene().createObject("go", &parent.transform());
    GameObject& bystander = e.scene().createObject("bystander");
    int completions = 0;
    TweenParams p{.duration = 1, .ease = Ease::Linear, .onComplete = [&] { ++completions; }};
    TweenHandle move = tween::moveBy(go, {1, 0, 0}, p);
    tween::rotateBy(go, {0, 0, 90}, p);
    tween::moveBy(bystander, {1, 0, 0}, p);
    // Half of the 1 s duration, so the tweens are cut off in mid-run.
    e.frames(2, 0.25f);
    ASSERT_EQ(tween::count(go), 2);
    switch (mode) {
      case End::Destroy: e.scene().destroy(go); break;
      case End::DestroyImmediate: e.scene().destroyImmediate(go); break;
      case End::Deactivate: go.setActive(false); break;
      case End::DeactivateParent: parent.setActive(false); break;
    }
    e.frames(1, 0.25f);  // a deferred destroy takes effect at the end of this frame
    EXPECT_FALSE(e.tweens.isRunning(move));
    EXPECT_EQ(e.tweens.runningCount(), 1) << "only the bystander's tween is left";
    // After either kind of destroy go no longer refers to a living object, so it is touched only
    // in the deactivating modes.
    if (mode == End::Deactivate || mode == End::DeactivateParent) {
      float x = go.transform().position().x;
      parent.setActive(true);
      go.setActive(true);
      e.frames(4, 0.25f);
      EXPECT_EQ(go.transform().position().x, x) << "reactivation does not resume";
    }
    // In the destroy modes this takes the bystander from 0.75 s past its end at 1 s; the single
    // completion shows the stopped tweens were not called back.
    e.frames(4, 0.25f);
    EXPECT_EQ(completions, 1) << "only the bystander completes";
  }
}

TEST(TweenLifetime, BadStartsAreRefusedWithOneLogLine) {
  TweenEngine e;
  GameObject& hidden = e.scene().createObject("hidden");
  hidden.setActive(false);
  GameObject& go = e.scene().createObject("go");
  CapturedLog log;
  // One refusal per rule: an inactive object, an amount that is not finite, an endless duration, a
  // missing callback.
  EXPECT_FALSE(tween::moveBy(hidden, {1, 0, 0}));
  EXPECT_FALSE(tween::moveBy(go, {NAN, 0, 0}));
  EXPECT_FALSE(tween::rotateBy(go, {0, 0, 90}, {.duration = INFINITY}));
  EXPECT_FALSE(tween::valueTo(go, 0, 1, nullptr));
  EXPECT_EQ(log.lines.size(), 4u);
  EXPECT_EQ(e.tweens.runningCount(), 0);
  // An unknown ease is replaced, not refused.
  log.lines.clear();
  EXPECT_TRUE(tween::moveBy(go, {1, 0, 0}, {.ease = static_cast<Ease>(200)}));
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(TweenLifetime, WithoutARunnerNothingStartsAndOneErrorIsLogged) {
  engine::testing::BareEngine e;  // no tween runner in this engine
  GameObject& go = e.scene().createObject("go");
  CapturedLog log;
  EXPECT_FALSE(tween::moveBy(go, {1, 0, 0}));
  EXPECT_EQ(tween::count(go), 0);
  EXPECT_FALSE(log.lines.empty());
}

TEST(TweenLifetime, StopsHandlesAndCallbacks) {
  TweenEngine e;
  GameObject& go = e.scene().createObject("go");
  std::vector<std::string> events;
  TweenHandle first = tween::moveBy(go, {1, 0, 0}, {.duration = 0.5f});
  tween::stop(go, first);
  EXPECT_FALSE(tween::isRunning(go, first));
  // The stopped tween's slot is reused; its old handle must not reach the new tween.
  TweenHandle second = tween::scaleTo(
      go, {2, 2, 2}, {.duration = 0.5f, .onComplete = [&] {
                        events.emplace_back("scaled");
                        // Chained from a callback: advances from the next frame on.
                        tween::moveTo(go, {3, 0, 0}, {.duration = 0.5f, .ease = Ease::Linear, .onComplete = [&] {
                                                        events.emplace_back("moved");
                                                      }});
                      }});
  EXPECT_NE(first, second);
  tween::stop(go, first);
  EXPECT_TRUE(tween::isRunning(go, second));
  // 0.5 s ends the scaling, whose callback starts the move. x is still 0 then; one more frame
  // covers half of the 0.5 s move to 3, hence 1.5.
  e.frames(2, 0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"scaled"}));
  EXPECT_EQ(go.transform().position().x, 0);
  e.frames(1, 0.25f);
  EXPECT_FLOAT_EQ(go.transform().position().x, 1.5f);
  e.frames(1, 0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"scaled", "moved"}));
  // stopAll, and loops never complete.
  tween::rotateBy(go, {0, 0, 90}, {.loop = LoopType::Loop, .onComplete = [&] { events.emplace_back("x"); }});
  tween::moveBy(go, {1, 0, 0}, {.loop = LoopType::PingPong});
  e.frames(20, 0.25f);
  EXPECT_EQ(tween::count(go), 2);
  tween::stopAll(go);
  EXPECT_EQ(tween::count(go), 0);
  // Still the two earlier events: neither the loop nor stopAll() called the looping tween's
  // callback.
  EXPECT_EQ(events.size(), 2u);
}

TEST(TweenLifetime, SteadyStateStepsAllocateNothing) {
  TweenEngine e;
  std::vector<GameObject*> objects;
  objects.reserve(20);
  for (int i = 0; i < 20; ++i) objects.push_back(&e.scene().createObject("o" + std::to_string(i)));
  float alpha = 0;
  for (GameObject* go : objects) {
    tween::rotateBy(*go, {0, 0, -360}, {.duration = 2, .ease = Ease::Linear, .loop = LoopType::Loop});
    tween::moveBy(*go, {1, 2, 0}, {.duration = 0.7f, .delay = 0.3f, .loop = LoopType::PingPong});
    tween::valueTo(*go, 0, 1, [&alpha](float v) { alpha = v; }, {.duration = 0.4f, .loop = LoopType::Loop});
  }
  // Lets first-time work and any growth of buffers happen before counting starts.
  e.frames(1);
  long before = gAllocations.load();
  // Steps the runner directly, leaving the rest of the frame loop out of the count. 600 steps make
  // 10 s, so the 2 s spin wraps about five times and the shorter loops more often.
  for (int i = 0; i < 600; ++i) e.tweens.step(1.0f / 60, 1.0f / 60);
  EXPECT_EQ(gAllocations.load() - before, 0);
  EXPECT_EQ(e.tweens.runningCount(), 60);
}
