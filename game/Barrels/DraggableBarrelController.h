#pragma once
// The draggable barrel: aimed like a slingshot instead of turning by itself. While it is
// the shooting clock, a drag pulls it up to maxPullDistance from where it rested and turns
// arrowRef along the pull; a release after a long enough pull fires, a short one springs
// back. The template puts the arrow tip on the far side of the pull, so the shot leaves
// against it.

#include "engine/core/Math.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/routines/Routine.h"
#include "game/Gameplay/ClockController.h"

namespace game {

class DraggableBarrelController : public ClockController {
 public:
  float maxPullDistance = 0.5f;
  engine::Handle<engine::GameObject> arrowRef;
  engine::ObjectTemplate centerReference;
  engine::Vec3 initialPosition;
  bool isTweening = false;
  engine::Handle<engine::GameObject> centerDot;

  void awake() override;
  // Tapping the barrel neither fires nor starts bullet time.
  void onPointerClick(const engine::PointerEvent&) override {}
  void onPointerDown(const engine::PointerEvent& e) override;
  void onDrag(const engine::PointerEvent& e) override;
  void onEndDrag(const engine::PointerEvent& e) override;

 private:
  engine::Routine OnTranslateComplete();
  bool listening() const { return isShootingClock && !isTweening; }
};

}  // namespace game
