#pragma once
// Internal to the tween module: what one tween does to its object. The runner owns the
// clock; the curve only knows progress t in [0, 1] along the forward run.

#include <functional>

#include "engine/core/Quat.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace engine::detail {

class TweenCurve {
 public:
  TweenKind kind = TweenKind::MoveBy;
  Vec3 amount;  // offset, degrees, turns or target, by kind
  Ease ease = Ease::OutExpo;
  float from = 0, to = 0;  // value tweens
  std::function<void(float)> setter;

  // Takes the start value from the object.
  void begin(GameObject& object);
  // Puts the property where progress t says. Relative kinds apply only the change since
  // the last update, so that other tweens of the same property keep their share.
  void update(GameObject& object, float t);
  // Back to the start value (a looping tween's repeat).
  void rewind(GameObject& object);

 private:
  Vec3 startPosition_;  // local for relative moves, world for moves to a point
  Quat startRotation_;  // local for relative turns, world for turns to angles
  Quat targetRotation_;
  Vec3 startScale_;
  float applied_ = 0;  // eased progress already applied by a relative kind
};

}  // namespace engine::detail
