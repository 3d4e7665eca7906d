#pragma once
// Free-running rotators that need no level data.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

enum class PivotSpace { World = 0, Self = 1 };

// Spins by the three rates (degrees per second) times the multiplier, each frame in game time.
class SimpleRotation : public engine::Behaviour {
 public:
  float xForceDirection = 0;
  float yForceDirection = 0;
  float zForceDirection = 0;
  float speedMultiplier = 1;
  bool worldPivote = false;
  PivotSpace spacePivot = PivotSpace::Self;

  void start() override;
  void update() override;
};

// Spins about its own z axis at `speed` degrees per second, each physics step.
class Rotate : public engine::Behaviour {
 public:
  float speed = 100;
  void fixedUpdate() override;
};

}  // namespace game
