#pragma once
// Plays an authored curve over game time and hands each value to UpdateVector's listeners,
// once per physics step, then calls back once. Plain data inside a behaviour: the routine
// runs on the behaviour passed to Play and stops with it (without the callback).

#include <functional>

#include "engine/core/Event.h"
#include "engine/routines/Routine.h"
#include "engine/ui/AnimationCurve.h"

namespace engine {
class Behaviour;
}

namespace game {

class CurveTweener {
 public:
  engine::AnimationCurve mCurve;
  std::function<void()> onFinishCallback;
  engine::RoutineHandle tweenAnimation;
  engine::Event<float> UpdateVector;  // the curve's value

  // The first value is reported before Play returns; the last is always the curve's end
  // value. A callback of a play still running is dropped.
  void Play(engine::Behaviour& caller, std::function<void()> callback = {});

 private:
  engine::Routine Playing(engine::Behaviour& caller);
};

}  // namespace game
