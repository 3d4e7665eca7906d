#pragma once
// The movers of the sword and the morning star. Their hazard starts them once, at
// creation, with the template's values; the level record does not start them again.

#include "engine/routines/Routine.h"
#include "game/Barrels/TweenBaseController.h"

namespace game {

// A repeated thrust: every beat (the template's waitTime) a move by the current
// movementVector, 2 s long and delayed by the beat. Moves are never reversed, so each
// finished thrust carries the sword one movementVector further.
class SwordHazardTweener : public TweenBaseController {
 public:
  void EnableTween() override;

 private:
  engine::Routine DoWhileAlive(float beat);
};

// An endless spin, one turn per rotationSpeed seconds, eased within each turn.
class MorningStarHazardTweener : public TweenBaseController {
 public:
  void EnableTween() override;
};

}  // namespace game
