/*
 * Starts a hazard's mover at creation. The clock side looks up the mover on its own object, gives
 * it the arrow's direction and starts it; the mover then picks one endless motion, a shuttle along
 * movementVector or a stepping turn.
 */
#include "game/Barrels/HazardController.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/tween/Tween.h"
#include "game/Barrels/SimpleRotation.h"

namespace game {

using namespace engine;

void HazardController::awake() {
  tweenController = getComponent<TweenBaseController>();
  if (TweenBaseController* t = tweenController.get()) {
    t->direction = arrowRotatingDirection;
    t->EnableTween();
  }
}

void HazardTweener::EnableTween() {
  // The squared length is tested, so a vector shorter than 0.00001 counts as no movement and the
  // hazard may turn instead.
  if (movementVector.sqrLength() >= 1e-10f) {
    tween::moveBy(gameObject(), movementVector,
                  {.duration = 2.0f, .delay = waitTime, .ease = ease, .loop = LoopType::PingPong});
    return;
  }
  std::vector<SimpleRotation*> spinners;
  gameObject().getComponentsInChildren(spinners, true);
  // rotationSpeed is only a switch here: each step is a quarter turn in 0.25 s whatever its value.
  // The beat and the sign are fixed when the routine starts, so later changes to them have no
  // effect.
  if (rotationSpeed > 0 && spinners.empty()) startRoutine(*this, DoWhileAlive(waitTime, 0.25f * turnSign()));
}

Routine HazardTweener::DoWhileAlive(float beat, float stepTurns) {
  for (;;) {
    co_await WaitForSeconds{beat};
    tween::rotateByTurns(gameObject(), {0, 0, stepTurns}, {.duration = 0.25f});
  }
}

}  // namespace game
