#pragma once
// Gives the colliders on its object a moving body. How each kind moves:
//   Static     like no Rigidbody2D at all.
//   Kinematic  driven: the body follows the Transform each step; nothing pushes it.
//   Dynamic    simulated by the physics world (gravity x gravityScale, velocity, pushes)
//              and written back to the Transform after each step. A Transform changed by
//              game code since the last step wins over the simulation (a teleport).
// `continuous` bodies are driven by the Transform whatever their type, and every step
// sweeps them from their previous position to the new one, so a fast mover moved by game
// code (the bullet) cannot jump over a thin wall or a small trigger.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D final : public Behaviour {
 public:
  explicit Rigidbody2D(RigidbodyType2D type = RigidbodyType2D::Dynamic, bool continuous_ = false)
      : bodyType(type), continuous(continuous_) {}

  RigidbodyType2D bodyType;
  bool continuous;
  float gravityScale = 0;
  Vec2 velocity;  // world units per second; simulated bodies only

  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
