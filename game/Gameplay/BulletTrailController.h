#pragma once
// The one bullet trail of the play scene. Each bullet borrows it in flight and a clock that
// takes the bullet hands it back; a bullet destroyed while holding it takes it down too.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Quat.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class BulletTrailController : public engine::Behaviour {
 public:
  static inline const std::string BULLETTRAIL = "Trail";
  static inline const std::string RESOURCES_BULLETTRAIL = "BulletTrails";

  engine::Handle<engine::ParticleSystem> trail;

  // Lends the trail: placed at position/rotation and attached to `parent`, keeping its
  // world placement. None when the trail no longer exists.
  engine::GameObject* Spawn(engine::Vec3 position, engine::Quat rotation, engine::Transform& parent);
  void Despawn();

  void awake() override;
};

class BarrelHitController;

}  // namespace game
