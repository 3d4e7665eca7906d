#pragma once
// The base of every hazard: a clock that never takes the bullet and stays in place when the
// attempt fails. At creation it starts its own mover with the template's values.

#include "game/Barrels/TweenBaseController.h"
#include "game/Gameplay/ClockController.h"

namespace game {

class GameManager;

class HazardController : public ClockController {
 public:
  // A saw's speed along its walls; the saw's wall placement clears it. Nothing else reads it.
  float speed = 0;
  // Read by no operation: a hazard never asks the game manager for anything.
  engine::Handle<GameManager> gameManager;
  engine::Handle<TweenBaseController> tweenController;

  // Does not run the clock's own creation step: hazards keep no game manager reference,
  // so a tap on one does nothing.
  void awake() override;
  void onTriggerEnter2D(engine::GameObject&) override {}
  void ScaleDownAndDestroy() override {}
  void onPointerClick(const engine::PointerEvent&) override {}
  bool acceptsPointer() const override { return false; }
};

// Hazard mover: a back-and-forth move, or else a stepping quarter turn.
class HazardTweener : public TweenBaseController {
 public:
  void EnableTween() override;

 private:
  engine::Routine DoWhileAlive(float beat, float stepTurns);
};

}  // namespace game
