#pragma once
// A saw assembly: the parent's box collider outlines the surface the saw walks on, the saw
// is a child. Setup snaps the saw onto the nearest edge of that surface; nothing calls it
// in play, so saws move only through their tween controller.

#include "engine/physics/Collider2D.h"
#include "game/Barrels/HazardController.h"

namespace game {

enum class SawDirection { Left = 0, Right = 1 };
enum class SawWall { Top = 0, Right = 1, Bottom = 2, Left = 3, None = 4 };

// The hazard component of a saw assembly: starts nothing, takes nothing, stays at game over.
class SawhazardParentController : public HazardController {
 public:
  void awake() override {}
  void onTriggerEnter2D(engine::GameObject&) override {}
  void ScaleDownAndDestroy() override {}
};

class SawHazardController : public engine::Behaviour {
 public:
  SawDirection direction = SawDirection::Right;
  float speed = 0;  // read by no operation
  engine::Handle<SawhazardParentController> parentController;
  engine::Bounds walkableSurfaceBounds;
  float rotationAngle = 90;
  SawWall currentWall = SawWall::None;

  void Setup(SawhazardParentController& parent);
};

}  // namespace game
