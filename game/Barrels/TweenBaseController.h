#pragma once
// Motion controllers of clocks and hazards. The game manager copies a level record's
// motion values in; EnableTween starts the motion (tweens or a routine), which then runs
// until the object is destroyed or deactivated. EnableTween has no guard: a second call
// starts a second set of motions.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Ease.h"
#include "game/common/LevelData.h"

namespace game {

class TweenBaseController : public engine::Behaviour {
 public:
  engine::Ease ease = engine::Ease::InQuad;
  // The length of one rotation tween in seconds (larger is slower), not a rate.
  float rotationSpeed = 2;
  engine::Vec3 movementVector;
  float movementVelocity = 0;
  float waitTime = 0;
  ArrowRotatingDirection direction = ArrowRotatingDirection::CLOCKWISE;

  virtual void EnableTween() = 0;

 protected:
  // -1 for clockwise (negative angles turn clockwise as the player sees it), else +1.
  float turnSign() const { return direction == ArrowRotatingDirection::CLOCKWISE ? -1.0f : 1.0f; }
};

// Every 0.9 s a quarter turn lasting 0.25 s.
class NinetyRotationController : public TweenBaseController {
 public:
  void EnableTween() override;

 private:
  engine::Routine DoWhileAlive(float beat, float stepTurns);
};

// Every 0.9 s a half turn lasting rotationSpeed, issued with a 0.75 s delay.
class QuarterRotationController : public TweenBaseController {
 public:
  void EnableTween() override;

 private:
  engine::Routine DoWhileAlive(float beat, float stepDegrees);
};

// Every 1 s a turn by a randomly chosen entry of `rotations` (fractions of a turn).
class RandomRotationController : public TweenBaseController {
 public:
  std::vector<float> rotations{0.25f, 0.75f, 0.5f};
  void EnableTween() override;

 private:
  engine::Routine DoWhileAlive(float beat);
};

// A constant spin, one turn per rotationSpeed seconds, and an optional slide out and back.
class RotationTweenController : public TweenBaseController {
 public:
  void EnableTween() override;
};

// A quarter-turn swing and back, forever, pausing 1 s before each swing.
class NinetyBackController : public TweenBaseController {
 public:
  void EnableTween() override;
};

}  // namespace game
