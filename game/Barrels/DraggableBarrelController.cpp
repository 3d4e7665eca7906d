#include "game/Barrels/DraggableBarrelController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/tween/Tween.h"
#include "game/Gameplay/GameManager.h"

namespace game {

using namespace engine;

namespace {
// A release fires only when the arrow moved further than this from the rest position.
constexpr float kFirePull = 0.4f;
constexpr float kSpringBackTime = 0.2f;
}  // namespace

void DraggableBarrelController::awake() {
  ClockController::awake();
  // The dot stays where the barrel started, marking its rest place.
  if (centerReference) centerDot = scene().instantiate(centerReference, transform().position());
}

void DraggableBarrelController::onPointerDown(const PointerEvent&) {
  if (listening()) initialPosition = transform().position();
}

void DraggableBarrelController::onDrag(const PointerEvent& e) {
  if (!listening()) return;
  Vec2 rest = initialPosition.xy();
  Vec2 d = e.world - rest;
  float length = d.length();
  Vec2 placed = length > maxPullDistance ? rest + d / length * maxPullDistance : e.world;
  transform().setPosition({placed, initialPosition.z});
  // The unclamped offset: the arrow follows the finger's direction beyond the limit too.
  float degrees = length > 0 ? -std::atan2(d.x, d.y) * kRadToDeg : 0.0f;
  if (GameObject* a = arrowRef.get()) a->transform().setRotation(Quat::fromZ(degrees));
}

void DraggableBarrelController::onEndDrag(const PointerEvent&) {
  if (!listening()) return;
  GameManager* gm = gameController();
  GameObject* a = arrowRef.get();
  Vec3 from = a ? a->transform().position() : transform().position();
  float pull = (from - initialPosition).xy().length();
  if (pull > kFirePull && gm && gm->allowShooting && isShootingClock) {
    if (GameObject* dot = centerDot.get()) scene().destroy(*dot);
    gm->HandleShootButton();
    return;
  }
  tween::moveTo(gameObject(), initialPosition, {.duration = kSpringBackTime, .ease = Ease::InSine});
  if (a) tween::rotateTo(*a, {0, 0, 180}, {.duration = kSpringBackTime});
  isTweening = true;
  startRoutine(*this, OnTranslateComplete());
}

Routine DraggableBarrelController::OnTranslateComplete() {
  co_await WaitForSeconds{kSpringBackTime};
  isTweening = false;
}

}  // namespace game
