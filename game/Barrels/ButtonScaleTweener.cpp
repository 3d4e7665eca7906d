/*
 * Turns its three public fields into one punch-scale tween on its own object, reading them at each
 * call.
 */
#include "game/Barrels/ButtonScaleTweener.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

void ButtonScaleTweener::Tween() {
  engine::TweenParams params;
  params.duration = tweenTime;
  params.delay = delay;
  engine::tween::punchScale(gameObject(), tweenScale, params);
}

}  // namespace game
