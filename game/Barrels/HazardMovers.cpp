#include "game/Barrels/HazardMovers.h"

#include "engine/core/GameObject.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/tween/Tween.h"

namespace game {

using namespace engine;

void SwordHazardTweener::EnableTween() { startRoutine(*this, DoWhileAlive(waitTime)); }

Routine SwordHazardTweener::DoWhileAlive(float beat) {
  for (;;) {
    co_await WaitForSeconds{beat};
    // The vector and the easing are read at each thrust, so they follow the level record;
    // an identical thrust still running makes this one be dropped.
    tween::moveBy(gameObject(), movementVector, {.duration = 2.0f, .delay = beat, .ease = ease});
  }
}

void MorningStarHazardTweener::EnableTween() {
  tween::rotateBy(gameObject(), {0, 0, 360.0f * turnSign()},
                  {.duration = rotationSpeed, .ease = ease, .loop = LoopType::Loop});
}

}  // namespace game
