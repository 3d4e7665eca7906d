#pragma once
// A springy punch of a button's scale, bound to the button's click in scene data.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class ButtonScaleTweener : public engine::Behaviour {
 public:
  engine::Vec3 tweenScale{0, 0, 0};  // punch amount per axis
  float tweenTime = 0;               // seconds
  float delay = 0;                   // seconds before the punch

  void Tween();
};

}  // namespace game
