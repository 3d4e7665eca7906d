/*
 * Runs small coroutines on a bare engine and checks when each wait ends and what stops a routine.
 * Every coroutine writes numbers into its owner's list, so the order of the marks is the order of
 * execution. Starting a routine runs it up to its first wait; after that it moves only when the
 * frame loop ticks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"

using namespace engine;
using engine::testing::BareEngine;

namespace {

struct Owner : Behaviour {
  std::vector<int> marks;
};

Routine waitGame(Owner& o, float s) {
  co_await WaitForSeconds{s};
  o.marks.push_back(1);
}
Routine waitReal(Owner& o, float s) {
  co_await WaitForSecondsRealtime{s};
  o.marks.push_back(2);
}
// Mark 10 is written before the first wait, so it appears during startRoutine, without a frame.
Routine child(Owner& o) {
  o.marks.push_back(10);
  co_await nextFrame;
  o.marks.push_back(11);
}
Routine parent(Owner& o) {
  co_await child(o);
  o.marks.push_back(12);
}
Routine forever(Owner& o) {
  for (;;) {
    o.marks.push_back(0);
    co_await nextFrame;
  }
}
Routine fixedThenEnd(Owner& o) {
  co_await nextFixedStep;
  o.marks.push_back(3);
  co_await endOfFrame;
  o.marks.push_back(4);
}

}  // namespace

// At scale 0.5 a game-time wait of 0.5 s takes 1 s of real time, or 100 frames of 0.01 s, and the
// real-time wait takes 50. The checks fall at 49, 51, 100 and 102 frames.
TEST(Routines, GameTimeWaitsStretchWithTimeScaleRealTimeDoesNot) {
  BareEngine e;
  auto& o = e.scene().createObject("o").addComponent<Owner>();
  startRoutine(o, waitGame(o, 0.5f));
  startRoutine(o, waitReal(o, 0.5f));
  e.time.setTimeScale(0.5f);
  e.frames(49, 0.01f);
  EXPECT_TRUE(o.marks.empty());
  e.frames(2, 0.01f);
  EXPECT_EQ(o.marks, (std::vector<int>{2}));
  e.frames(49, 0.01f);
  EXPECT_EQ(o.marks, (std::vector<int>{2}));
  e.frames(2, 0.01f);
  EXPECT_EQ(o.marks, (std::vector<int>{2, 1}));
}

TEST(Routines, StartRunsToFirstWaitAndNestedRoutineFinishesFirst) {
  BareEngine e;
  auto& o = e.scene().createObject("o").addComponent<Owner>();
  RoutineHandle h = startRoutine(o, parent(o));
  EXPECT_EQ(o.marks, (std::vector<int>{10}));
  EXPECT_TRUE(e.routines.isRunning(h));
  // The parent goes on in the same frame in which its child ends, so 11 and 12 arrive together.
  e.frames(1);
  EXPECT_EQ(o.marks, (std::vector<int>{10, 11, 12}));
  EXPECT_FALSE(e.routines.isRunning(h));
}

TEST(Routines, FixedStepAndEndOfFrameWaits) {
  BareEngine e;
  auto& o = e.scene().createObject("o").addComponent<Owner>();
  startRoutine(o, fixedThenEnd(o));
  e.frames(1, 0.01f);  // no fixed step yet
  EXPECT_TRUE(o.marks.empty());
  // The second frame completes a fixed step, and the end of that same frame ends the other wait.
  e.frames(1, 0.01f);
  EXPECT_EQ(o.marks, (std::vector<int>{3, 4}));
}

TEST(Routines, StopByHandleDestroyAndDeactivateButNotByDisable) {
  struct Case {
    const char* how;
    bool stops;
  };
  for (Case c : {Case{"handle", true}, Case{"destroy", true}, Case{"deactivate", true}, Case{"disable", false}}) {
    BareEngine e;
    GameObject& go = e.scene().createObject("o");
    auto& o = go.addComponent<Owner>();
    // Destroying the object also destroys its owner component, so later reads go through this
    // handle, which then tests false.
    Handle<Owner> ho(o);
    RoutineHandle h = startRoutine(o, forever(o));
    e.frames(1);
    std::string how = c.how;
    if (how == "handle") e.routines.stop(h);
    if (how == "destroy") e.scene().destroy(go);
    if (how == "deactivate") go.setActive(false);
    if (how == "disable") o.setEnabled(false);
    e.frames(3);
    EXPECT_EQ(e.routines.isRunning(h), !c.stops) << c.how;
    if (ho) {
      size_t before = ho->marks.size();
      e.frames(1);
      // A routine that still runs adds one mark per frame, so growth of the list shows real
      // progress and not just a handle reported as running.
      EXPECT_EQ(ho->marks.size() > before, !c.stops) << c.how;
    }
  }
}

TEST(Routines, InactiveOwnerCannotStartRoutine) {
  BareEngine e;
  GameObject& go = e.scene().createObject("o");
  auto& o = go.addComponent<Owner>();
  go.setActive(false);
  // The refused start returns an empty handle, and the count below shows that the runner kept
  // nothing.
  EXPECT_FALSE(startRoutine(o, forever(o)));
  EXPECT_EQ(e.routines.runningCount(), 0u);
}
