#include "game/Barrels/BlowGunController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/time/Time.h"
#include "game/common/PlayView.h"

namespace game {

using namespace engine;

Vec2 BlowGunController::DartPosition() const { return transform().position().xy(); }

Vec2 BlowGunController::ShootingDirection() const {
  GameObject* aim = direction.get();
  if (!aim) return transform().up().xy().normalized();
  return (aim->transform().position() - transform().position()).normalized().xy();
}

Quat BlowGunController::DartOrientation() const {
  GameObject* aim = direction.get();
  return aim ? aim->transform().rotation() : transform().rotation();
}

void BlowGunController::update() {
  if (!canShoot) return;
  if (dartTemplate) {
    Vec3 at{DartPosition(), 0};
    GameObject& dart = scene().instantiate(dartTemplate, at);
    dart.transform().setRotation(transform().rotation());
    dart.transform().setPosition(transform().position());
    if (auto* d = dart.getComponent<DartHazardController>()) {
      d->movingDirection = ShootingDirection();
      d->stop = false;
      d->dartSpeed = dartSpeed;
    }
  }
  canShoot = false;
  startRoutine(*this, WaitNextDartShoot());
}

Routine BlowGunController::WaitNextDartShoot() {
  co_await WaitForSeconds{shootDelay};
  canShoot = true;
}

void BlowGunTweener::EnableTween() {
  // The launcher stands still; the record only times it.
  BlowGunController* gun = hazardController.get();
  if (!gun) return;
  gun->dartSpeed = movementVelocity;
  gun->shootDelay = waitTime;
  gun->canShoot = true;
}

void DartHazardController::awake() {
  mainCamera_ = scene().findWithTag("MainCamera");
  dartPos = transform().position().xy();
  transform().setLocalScale({0.4f, 0.4f, 0.5f});
}

void DartHazardController::update() {
  if (stop) return;
  // A dart that cannot move (speed 0 in its record) would never leave the view; without
  // this, a launcher firing every frame would pile them up for ever.
  if (dartSpeed <= 0) {
    if ((age_ += services().time->deltaTime()) > kStillDartLifetime) scene().destroy(gameObject());
    return;
  }
  dartPos += movingDirection * (dartSpeed * services().time->deltaTime());
  transform().setPosition({dartPos.x, dartPos.y, 0});
  Vec2 centre = mainCamera_ ? mainCamera_->transform().position().xy() : Vec2{};
  Vec2 v = PlayView::worldToViewport(dartPos, centre);
  // As for the bullet, the bottom edge has no margin.
  if (v.y > 1.1f || v.y < 0.0f || v.x < -0.1f || v.x > 1.1f) {
    stop = true;
    scene().destroy(gameObject());
  }
}

}  // namespace game
