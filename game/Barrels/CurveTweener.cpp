/*
 * Runs one curve at a time as a routine on the caller: Play() replaces a play still running, and
 * Playing() raises the curve's value at each fixed step until its duration has passed, then raises
 * the end value and finishes.
 */
#include "game/Barrels/CurveTweener.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/time/Time.h"

namespace game {

void CurveTweener::Play(engine::Behaviour& caller, std::function<void()> callback) {
  onFinishCallback = std::move(callback);
  if (tweenAnimation) engine::stopRoutine(caller, tweenAnimation);
  if (mCurve.empty()) engine::logWarn("curve tweener on " + caller.gameObject().name() + " has a curve without keys");
  tweenAnimation = engine::startRoutine(caller, Playing(caller));
}

engine::Routine CurveTweener::Playing(engine::Behaviour& caller) {
  const engine::Time& time = *caller.services().time;
  double start = time.time();
  for (;;) {
    // Subtracted in double before narrowing, so small steps are not lost when the clock is large.
    float elapsed = static_cast<float>(time.time() - start);
    float duration = mCurve.duration();
    if (elapsed < duration) {
      UpdateVector.raise(mCurve.evaluate(elapsed));
      co_await engine::nextFixedStep;
      continue;
    }
    UpdateVector.raise(mCurve.evaluate(duration));
    // The callback may start the next play; its handle must survive the clearing below.
    engine::RoutineHandle mine = tweenAnimation;
    if (onFinishCallback) {
      // Calls a copy, because a callback that calls Play() overwrites onFinishCallback while it is
      // still running.
      auto callback = onFinishCallback;
      callback();
    }
    if (tweenAnimation == mine) tweenAnimation = {};
    co_return;
  }
}

}  // namespace game
