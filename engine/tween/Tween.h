#pragma once
// Tweens of an object's position, rotation and scale, advanced by the scene's TweenRunner
// once a frame in game time (bullet time slows them). Short to call from a behaviour:
//   tween::rotateBy(gameObject(), {0, 0, -360},
//                   {.duration = 2, .ease = Ease::Linear, .loop = LoopType::Loop});
//
// A tween belongs to its object: it stops, without its callback, when the object is
// destroyed or deactivated. A tween started on an inactive object is refused.
//
// Timeline: the delay is waited before the first run and before every repeat. A tween
// "begins" when its first delay is over (at once without a delay): then a relative tween
// takes its start value, and the one-per-kind rule applies (see TweenRunner.h).
// A duration of zero or less makes each run an instant jump to its end, at the tween's
// next step, instead of dividing by zero.

#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;

enum class LoopType {
  None,      // one run, then done
  Loop,      // at the end, back to the start value, and run again
  PingPong,  // run back to the start value, then forward again, and so on
};

struct TweenParams {
  float duration = 1;  // seconds of one run
  float delay = 0;     // seconds before the first run and before every repeat
  Ease ease = Ease::OutExpo;
  LoopType loop = LoopType::None;
  bool useRealTime = false;               // unscaled time, for UI that ignores bullet time
  std::function<void()> onComplete = {};  // when a run without loop ends; never on a stop
};

// Zero is none. A handle outlives its tween harmlessly: it then reads as not running.
struct TweenHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TweenHandle&) const = default;
};

// What a tween changes. Tweens of different kinds run side by side on one object, even on
// the same property (a move-by next to a move-to).
enum class TweenKind {
  MoveBy,         // relative, along the object's own axes: rotation applies, scale does not
  MoveTo,         // world position
  RotateBy,       // relative degrees about the object's own axes
  RotateByTurns,  // relative fractions of a full turn (amount x 360 degrees)
  RotateTo,       // world euler angles in degrees
  ScaleTo,        // local scale
  PunchScale,     // local scale kicked by the amount, back to the start scale
  Value,          // a float handed to a setter
};

namespace tween {

TweenHandle moveBy(GameObject& target, Vec3 offset, TweenParams params = {});
TweenHandle moveTo(GameObject& target, Vec3 worldPosition, TweenParams params = {});
TweenHandle rotateBy(GameObject& target, Vec3 degrees, TweenParams params = {});
TweenHandle rotateByTurns(GameObject& target, Vec3 turns, TweenParams params = {});
TweenHandle rotateTo(GameObject& target, Vec3 worldEulerDegrees, TweenParams params = {});
TweenHandle scaleTo(GameObject& target, Vec3 localScale, TweenParams params = {});
// The kick follows the punch curve; `params.ease` does not shape it.
TweenHandle punchScale(GameObject& target, Vec3 amount, TweenParams params = {});
// Eases from `from` to `to` and hands each value to `setter`; the owner only gives the
// tween its lifetime, so value tweens never displace one another.
TweenHandle valueTo(GameObject& owner, float from, float to, std::function<void(float)> setter,
                    TweenParams params = {});

// The object reaches its scene's runner; any object of that scene will do.
void stop(GameObject& object, TweenHandle handle);
bool isRunning(GameObject& object, TweenHandle handle);
void stopAll(GameObject& target);
int count(GameObject& target);

}  // namespace tween
}  // namespace engine
