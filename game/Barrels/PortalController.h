#pragma once
// One portal of a pair. Whatever enters an open portal is destroyed, and half a second
// later a new bullet leaves the partner from its spawn point towards its exit marker.
// A lone portal names itself as its partner, so it sends the bullet out along its own exit.

#include "engine/core/Component.h"
#include "engine/core/Quat.h"
#include "engine/routines/Routine.h"

namespace game {

class GameManager;

class PortalController : public engine::Behaviour {
 public:
  engine::Handle<PortalController> otherPortalTrigger;
  // Exit marker: a leaving bullet flies from the portal's centre towards it.
  engine::Handle<engine::GameObject> direction;
  // Where a leaving bullet is created.
  engine::Handle<engine::GameObject> spawnPoint;
  // While false, objects entering this portal are ignored; only the partner clears it.
  bool canTeleport = true;
  engine::Handle<GameManager> gameController;
  engine::Handle<engine::GameObject> particleObj;

  // Of a bullet leaving the partner: where it starts, the muzzle flash's rotation, where it flies.
  engine::Vec2 BulletPosition() const;
  engine::Quat BulletOrientation() const;
  engine::Vec2 ShootingDirection() const;
  void HandlePortalShoot();

  void start() override;
  void onTriggerEnter2D(engine::GameObject& other) override;

 private:
  engine::Routine WaitTeleportShoot();
  engine::Routine WaitEnableShoot(engine::Handle<PortalController> partner);
  PortalController* partner() const { return otherPortalTrigger.get(); }
};

}  // namespace game
