/*
 * Swallows what enters a portal and fires a new bullet from the partner. The trigger destroys the
 * object and starts a wait, after which HandlePortalShoot closes the partner, shows the flash,
 * creates the bullet and starts a second wait that reopens both portals. The game manager is
 * looked up once in start, and without it nothing is fired.
 */
#include "game/Barrels/PortalController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/kit/ObjectPool.h"
#include "engine/routines/RoutineRunner.h"
#include "game/Gameplay/BulletController.h"
#include "game/Gameplay/BulletTrailController.h"
#include "game/Gameplay/GameManager.h"

namespace game {

using namespace engine;

void PortalController::start() {
  gameController = scene().findObjectOfType<GameManager>();
  GameManager* gm = gameController.get();
  BulletTrailController* trail = gm ? gm->BulletTrailPool() : nullptr;
  if (!trail) return;
  // The trail waits at the portal, emitting, until the next bullet borrows it.
  if (GameObject* t = trail->Spawn(transform().position(), Quat{}, transform())) {
    particleObj = t;
    t->transform().setLocalPosition({0, 0, 0});
  }
}

void PortalController::onTriggerEnter2D(GameObject& other) {
  // One pass per object: something that a portal (or a clock) already took this step is gone.
  if (!canTeleport || other.destroyPending()) return;
  scene().destroy(other);
  startRoutine(*this, WaitTeleportShoot());
}

Routine PortalController::WaitTeleportShoot() {
  co_await WaitForSeconds{0.5f};
  HandlePortalShoot();
}

// Falls back step by step: the partner's spawn point, then the partner's centre, then this
// portal's own centre.
Vec2 PortalController::BulletPosition() const {
  const PortalController* p = partner();
  GameObject* spawn = p ? p->spawnPoint.get() : nullptr;
  if (spawn) return spawn->transform().position().xy();
  return p ? p->transform().position().xy() : transform().position().xy();
}

Quat PortalController::BulletOrientation() const {
  const PortalController* p = partner();
  GameObject* exit = p ? p->direction.get() : nullptr;
  return exit ? exit->transform().rotation() : transform().rotation();
}

Vec2 PortalController::ShootingDirection() const {
  const PortalController* p = partner();
  if (!p) return transform().up().xy().normalized();
  GameObject* exit = p->direction.get();
  if (!exit) return p->transform().up().xy().normalized();
  Vec3 d = exit->transform().position() - p->transform().position();
  // A partner at (2, 1) with its exit marker at (2, 4) gives (0, 1). The z part is dropped after
  // normalizing, so the length is 1 only when both lie at the same depth.
  return d.normalized().xy();
}

void PortalController::HandlePortalShoot() {
  PortalController* p = partner();
  GameManager* gm = gameController.get();
  // If the partner or the manager is gone by now, the swallowed object is not replaced.
  if (!p || !gm) return;
  // So the new bullet does not fall straight back into the partner.
  p->canTeleport = false;
  Vec2 at = BulletPosition();
  if (ObjectPool* pool = gm->getShootParticlePool()) pool->Spawn(Vec3{at, 0}, BulletOrientation());
  if (gm->bulletTemplate) {
    GameObject& bullet = scene().instantiate(gm->bulletTemplate, Vec3{at, 0});
    if (auto* b = bullet.getComponent<BulletController>()) b->movingDirection = ShootingDirection();
  }
  gm->PlayCue("cannonShot");
  startRoutine(*this, WaitEnableShoot(Handle<PortalController>(p)));
}

Routine PortalController::WaitEnableShoot(Handle<PortalController> other) {
  // The partner may be destroyed during this wait, hence the handle. For a lone portal both flags
  // below are the same one.
  co_await WaitForSeconds{0.2f};
  if (PortalController* p = other.get()) p->canTeleport = true;
  canTeleport = true;
}

}  // namespace game
