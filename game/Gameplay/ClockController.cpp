/*
 * Takes a clock from waiting, through holding the bullet, to leaving the field. A trigger contact
 * either reports the level solved or turns this clock into the shooting clock, whose arrow, tween
 * and aiming sprite UpdateClockState switches on. From then on the arrow tip gives the bullet's
 * position, rotation and direction, and a tap starts bullet time. The scale animations are
 * routines built on Blend.
 */
#include "game/Gameplay/ClockController.h"

#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/kit/ObjectPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/time/Time.h"
#include "game/Barrels/TweenBaseController.h"
#include "game/Gameplay/BulletController.h"
#include "game/Gameplay/BulletTimeController.h"
#include "game/Gameplay/GameManager.h"

namespace game {

using namespace engine;

void ClockController::awake() {
  gameController_ = scene().findObjectOfType<GameManager>();
  VX_ASSERT(gameController_, "clocks are placed in the play scene, beside its game manager");
  tweener = getComponent<TweenBaseController>();
}

void ClockController::UpdateClockState() {
  if (!isShootingClock) return;
  if (GameObject* a = arrow.get()) a->setActive(true);
  if (TweenBaseController* t = tweener.get()) {
    t->direction = arrowRotatingDirection;
    t->EnableTween();
  }
  startRoutine(*this, WaitToShowArrow());
  if (GameObject* indicator = rotationArrowReference.get()) indicator->setActive(false);
}

Routine ClockController::WaitToShowArrow() {
  co_await WaitForSeconds{0.5f};
  GameObject* ref = referenceArrow.get();
  SpriteRenderer* sprite = ref ? ref->getComponent<SpriteRenderer>() : nullptr;
  if (!sprite) co_return;
  if (!ref->activeSelf()) ref->setActive(true);
  // Starting from alpha 0, the fade ends after 14 steps at about 0.7, since 13 steps give only
  // 0.65.
  while (sprite->color().a < 0.66f) {
    Color c = sprite->color();
    c.a += 0.05f;
    sprite->setColor(c);
    co_await WaitForSeconds{0.01f};
  }
}

// Null without an arrow or when the arrow has no child; the three getters below then fall back on
// the clock's own transform.
GameObject* ClockController::arrowTip() const {
  GameObject* a = arrow.get();
  if (!a || a->transform().childCount() == 0) return nullptr;
  return &a->transform().child(0)->gameObject();
}

Vec2 ClockController::BulletPosition() const {
  if (GameObject* tip = arrowTip()) return tip->transform().position().xy();
  return transform().position().xy();
}

Quat ClockController::BulletOrientation() const {
  if (GameObject* tip = arrowTip()) return tip->transform().rotation();
  return transform().rotation();
}

Vec2 ClockController::ShootingDirection() const {
  GameObject* tip = arrowTip();
  if (!tip) return transform().up().xy().normalized();
  Vec3 d = tip->transform().position() - arrow->transform().position();
  // Normalized before z is dropped, so the result has length 1 only while the arrow and its tip
  // share the same z.
  Vec3 n = d.normalized();
  return n.xy();
}

void ClockController::SetIndicatorMirrored(bool mirrored) {
  GameObject* indicator = rotationArrowReference.get();
  if (!indicator) return;
  if (auto* sprite = indicator->getComponent<SpriteRenderer>()) sprite->setFlipX(mirrored);
}

void ClockController::onTriggerEnter2D(GameObject& other) {
  // A bullet that another clock took this frame is already marked for destruction; skipping it
  // keeps one bullet from arming two clocks.
  if (isShootingClock || other.destroyPending()) return;
  GameManager& gm = *gameController();

  std::vector<ClockController*> clocks;
  scene().findObjectsOfType(clocks);
  // The count includes this clock when its kind is countable: with one other such clock left it is
  // 2 and this one takes the bullet, with none left it is 1 and the level is solved.
  int countable = 0;
  for (ClockController* c : clocks)
    if (!c->gameObject().destroyPending() && isCountable(c->clockType)) ++countable;

  if (countable == 1) {
    // The game manager decides the time star and writes the records.
    gm.SolveLevelAt(transform().position());
    scene().destroy(gameObject());
  } else {
    if (gm.gameEnvironment == GameEnvironment::PLAY) {
      gm.PlayCue("hitUnNormalClock");
      if (ObjectPool* pool = gm.BarrelImpactPool()) pool->Spawn(transform().position(), transform().rotation());
    }
    // Must be set before UpdateClockState, which does nothing on a waiting clock.
    isShootingClock = true;
    gm.allowShooting = true;
    UpdateClockState();
    // A bounce begun during ScaleUp would take the half-grown scale as its resting size and write
    // the transform against it.
    if (!isScalingUp) startRoutine(*this, ScaleBounce());
    switch (clockType) {
      case ClockType::BIG_BULLET: gm.HandleBigBulletEvent(); break;
      case ClockType::FILL_GRID: gm.HandleFillGridEvent(); break;
      case ClockType::SPEED_UP: gm.HandleChangeSpeedEvent(false); break;
      case ClockType::SPEED_DOWN: gm.HandleChangeSpeedEvent(true); break;
      case ClockType::WALL: gm.HandleWallEvent(); break;
      default: break;
    }
    // The trail has to leave the bullet before the destroy below, or it would go down with it as
    // its child.
    if (auto* bullet = other.getComponent<BulletController>()) bullet->DespawnBulletTrail();
  }
  gm.EndlessClockReached(*this);
  scene().destroy(other);
}

void ClockController::ScaleDownAndDestroy() {
  // Ends a running bounce or scale-up first, so that nothing else writes the scale while it
  // shrinks.
  stopAllRoutines(*this);
  startRoutine(*this, ScaleDown());
}

void ClockController::ScaleClockUp() { startRoutine(*this, ScaleUp()); }

// One phase of a scale animation: advances by the frame's scaled time and lands exactly on
// the end scale in its last frame.
Routine ClockController::Blend(Vec3 from, Vec3 to, float length) {
  float t = 0;
  const Time& time = *services().time;
  // A length of 0 skips the loop and leaves the scale untouched. Otherwise the last step may pass
  // the end, say t 0.21 of 0.2, and the clamp makes k 1.
  while (t < length) {
    t += time.deltaTime();
    float k = length > 0 ? clamp01(t / length) : 1.0f;
    transform().setLocalScale(lerp(from, to, k));
    co_await nextFrame;
  }
}

Routine ClockController::ScaleUp() {
  isScalingUp = true;
  // The scale the clock has now is the size to grow to, so it is read before Blend overwrites it.
  Vec3 target = transform().localScale();
  float length = gameController()->clockScaleUpTime;
  co_await Blend({0, 0, 1}, target, length);
  Vec3 s = transform().localScale();
  transform().setLocalScale({s.x, s.y, 1});
  isScalingUp = false;
}

Routine ClockController::ScaleDown() {
  float length = gameController()->clockScaleDownTime;
  co_await Blend(transform().localScale(), {0, 0, 1}, length);
  co_await WaitForSeconds{0.05f};
  // Until this point the object is live, and onTriggerEnter2D still counts it if its kind is
  // countable.
  scene().destroy(gameObject());
}

Routine ClockController::ScaleBounce() {
  float length = gameController()->clockScaleBounceTime;
  Vec3 s = transform().localScale();
  // A tenth larger and back: 0.5 goes to 0.55 and returns, each way taking the full bounce time.
  Vec3 big = s + s / 10.0f;
  co_await Blend(s, big, length);
  co_await Blend(big, s, length);
  Vec3 e = transform().localScale();
  transform().setLocalScale({e.x, e.y, 1});
}

void ClockController::onPointerClick(const PointerEvent&) {
  GameManager& gm = *gameController();
  BulletTimeController& bt = *gm.bulletTimeController;
  // Checked before the effect is created, so tapping again during bullet time does not stack a
  // second one.
  if (bt.bulletTimeActive || !isShootingClock) return;
  if (const ObjectTemplate& vfx = gm.BulletTimeVFX()) {
    GameObject& fx = scene().instantiate(vfx, transform().position(), Quat{}, &transform());
    fx.setActive(true);
  }
  bt.SlowDownTime();
}

}  // namespace game
