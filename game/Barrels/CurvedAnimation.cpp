/*
 * Moves the object along a quadratic Bezier curve in a routine, one point per fixed step, then
 * runs the one-shot callback and raises the two events. Play() restarts a flight still under way,
 * while Interrupt() stops it, hides the object and raises only the reset event.
 */
#include "game/Barrels/CurvedAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

namespace game {

engine::Image* CurvedAnimation::mRenderer() {
  if (!_renderer) _renderer = getComponent<engine::Image>();
  return _renderer;
}

void CurvedAnimation::Play(engine::Vec3 start, engine::Vec3 target, const std::string&) {
  if (AnimatedNum) engine::stopRoutine(*this, AnimatedNum);
  gameObject().setActive(true);
  AnimatedNum = engine::startRoutine(*this, Flight(start, target));
}

engine::Routine CurvedAnimation::Flight(engine::Vec3 start, engine::Vec3 target) {
  const engine::Time& time = *services().time;
  float t = 0;
  // 3 s: a slow physics rate must not keep a flying icon on screen.
  double forcedEnd = time.time() + 3.0;
  engine::Random* random = services().random;
  float r = random->range(-0.35f, 0.35f);
  engine::Vec3 control{start.x - r, start.y, start.z};
  transform().setPosition(start);
  while (t <= 1) {
    float u = 1 - t;
    float z = transform().position().z;
    // The weights sum to 1: at t = 0.5 they are 0.25, 0.5 and 0.25. At a speed of 0.04 the flight
    // takes about 25 steps.
    engine::Vec3 p = start * (u * u) + control * (2 * u * t) + target * (t * t);
    transform().setPosition({p.x, p.y, z});
    t += speed;
    if (time.time() > forcedEnd) break;
    co_await engine::nextFixedStep;
  }
  if (endCall) {
    // Emptied before the call, so a new endCall set from inside the callback is kept.
    auto call = std::move(endCall);
    endCall = nullptr;
    call();
  }
  co_await engine::nextFixedStep;
  AnimationEnd.raise(this);
  AnimationReset.raise(this);
  AnimatedNum = {};
}

void CurvedAnimation::Interrupt() {
  if (!gameObject().activeInHierarchy()) return;
  engine::stopAllRoutines(*this);
  gameObject().setActive(false);
  AnimationEnd.clear();
  AnimationReset.raise(this);
}

}  // namespace game
