#include "game/Barrels/TweenBaseController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/tween/Tween.h"

namespace game {

using namespace engine;

void NinetyRotationController::EnableTween() {
  // The beat is a constant; the record's waitTime is not used here.
  startRoutine(*this, DoWhileAlive(0.9f, 0.25f * turnSign()));
}

Routine NinetyRotationController::DoWhileAlive(float beat, float stepTurns) {
  for (;;) {
    co_await WaitForSeconds{beat};
    tween::rotateByTurns(gameObject(), {0, 0, stepTurns}, {.duration = 0.25f});
  }
}

void QuarterRotationController::EnableTween() { startRoutine(*this, DoWhileAlive(0.9f, 180.0f * turnSign())); }

Routine QuarterRotationController::DoWhileAlive(float beat, float stepDegrees) {
  for (;;) {
    co_await WaitForSeconds{beat};
    // rotationSpeed is read at each step; a flip longer than the beat meets the running
    // one and the tween conflict rule decides.
    tween::rotateBy(gameObject(), {0, 0, stepDegrees}, {.duration = rotationSpeed, .delay = 0.75f});
  }
}

void RandomRotationController::EnableTween() { startRoutine(*this, DoWhileAlive(1.0f)); }

Routine RandomRotationController::DoWhileAlive(float beat) {
  for (;;) {
    co_await WaitForSeconds{beat};
    if (rotations.empty()) continue;
    int index = services().random->range(0, static_cast<int>(rotations.size()));
    tween::rotateByTurns(gameObject(), {0, 0, rotations[static_cast<size_t>(index)]}, {.duration = 0.25f});
  }
}

void RotationTweenController::EnableTween() {
  tween::rotateBy(gameObject(), {0, 0, 360.0f * turnSign()},
                  {.duration = rotationSpeed, .ease = Ease::Linear, .loop = LoopType::Loop});
  if (movementVector.sqrLength() >= 1e-10f) {
    // 2 s per leg is a constant: movementVelocity does not apply to clocks.
    tween::moveBy(gameObject(), movementVector,
                  {.duration = 2.0f, .delay = waitTime, .ease = ease, .loop = LoopType::PingPong});
  }
}

void NinetyBackController::EnableTween() {
  tween::rotateBy(gameObject(), {0, 0, 90.0f * turnSign()},
                  {.duration = rotationSpeed, .delay = 1.0f, .ease = ease, .loop = LoopType::PingPong});
}

}  // namespace game
