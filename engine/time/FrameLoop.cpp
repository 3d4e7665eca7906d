/*
 * Drives one frame: the clock turns the real duration into deltas and a step count, the time
 * values are updated, and then scenes and systems take turns. Destroys and a pending load wait
 * until every system has ended its frame.
 */
#include "engine/time/FrameLoop.h"

#include "engine/core/SceneManager.h"

namespace engine {

FrameLoop::FrameLoop(Time& time, SceneManager& scenes)
    : time_(time), scenes_(scenes), clock_(Time::kFixedDeltaTime, Time::kMaximumDeltaTime) {}

void FrameLoop::runFrame(float realDelta) {
  FrameAdvance a = clock_.advance(realDelta, time_.timeScale_);
  time_.unscaledDeltaTime_ = a.unscaledDelta;
  time_.deltaTime_ = a.scaledDelta;
  time_.time_ += a.scaledDelta;
  time_.unscaledTime_ += a.unscaledDelta;
  ++time_.frameCount_;
  scenes_.forEachScene([&](Scene& s) { s.setNow(time_.time_); });

  scenes_.forEachScene([](Scene& s) { s.runStarts(); });
  for (auto* s : systems_) s->input();

  // From an empty accumulator at scale 1, a 0.05 s frame runs two steps and leaves 0.01 s over.
  // time_ already stands at the frame's end and does not move between steps.
  for (int i = 0; i < a.fixedSteps; ++i) {
    time_.inFixedStep_ = true;
    ++time_.fixedStepCount_;
    scenes_.forEachScene([](Scene& s) { s.runFixedUpdate(); });
    for (auto* s : systems_) s->fixedStep(Time::kFixedDeltaTime);
    for (auto* s : systems_) s->afterFixedStep();
    time_.inFixedStep_ = false;
  }

  scenes_.forEachScene([](Scene& s) { s.runUpdate(); });
  for (auto* s : systems_) s->afterUpdate();
  for (auto* s : systems_) s->beforeLateUpdate();
  scenes_.forEachScene([](Scene& s) { s.runLateUpdate(); });

  for (auto* s : systems_) s->render();
  for (auto* s : systems_) s->endOfFrame();
  scenes_.forEachScene([&](Scene& s) { s.flushDestroys(time_.time_); });
  scenes_.applyPendingLoad();
}

}  // namespace engine
