/*
 * Gives game code short calls to start, stop and query tweens, and keeps no state of its own. Each
 * call finds the runner through the object's scene and passes the work on; the runner makes the
 * handles, applies the rules and moves the clock. Without a runner nothing is thrown: the call
 * logs an error and returns an empty result.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenRunner.h"

namespace engine::tween {

namespace {

// Returns null after logging, so each caller must test the result and supply its own empty answer.
TweenRunner* runnerOf(GameObject& object) {
  TweenRunner* runner = object.scene().services().tweens;
  if (!runner) logError("no tween runner for \"" + object.name() + "\"");
  return runner;
}

// Shared by the calls whose whole request fits in one vector; the kind decides how the curve reads
// that vector.
TweenHandle startOn(GameObject& target, TweenKind kind, Vec3 amount, TweenParams&& params) {
  TweenRunner* runner = runnerOf(target);
  return runner ? runner->start(target, kind, amount, std::move(params)) : TweenHandle{};
}

}  // namespace

TweenHandle moveBy(GameObject& target, Vec3 offset, TweenParams params) {
  return startOn(target, TweenKind::MoveBy, offset, std::move(params));
}

TweenHandle moveTo(GameObject& target, Vec3 worldPosition, TweenParams params) {
  return startOn(target, TweenKind::MoveTo, worldPosition, std::move(params));
}

TweenHandle rotateBy(GameObject& target, Vec3 degrees, TweenParams params) {
  return startOn(target, TweenKind::RotateBy, degrees, std::move(params));
}

TweenHandle rotateByTurns(GameObject& target, Vec3 turns, TweenParams params) {
  return startOn(target, TweenKind::RotateByTurns, turns, std::move(params));
}

TweenHandle rotateTo(GameObject& target, Vec3 worldEulerDegrees, TweenParams params) {
  return startOn(target, TweenKind::RotateTo, worldEulerDegrees, std::move(params));
}

TweenHandle scaleTo(GameObject& target, Vec3 localScale, TweenParams params) {
  return startOn(target, TweenKind::ScaleTo, localScale, std::move(params));
}

TweenHandle punchScale(GameObject& target, Vec3 amount, TweenParams params) {
  return startOn(target, TweenKind::PunchScale, amount, std::move(params));
}

// Bypasses startOn because a value tween carries two floats and a setter, and the runner's start()
// refuses the Value kind.
TweenHandle valueTo(GameObject& owner, float from, float to, std::function<void(float)> setter, TweenParams params) {
  TweenRunner* runner = runnerOf(owner);
  return runner ? runner->startValue(owner, from, to, std::move(setter), std::move(params)) : TweenHandle{};
}

void stop(GameObject& object, TweenHandle handle) {
  // An empty handle returns before the lookup, so stopping a tween that was refused logs nothing
  // more.
  if (!handle) return;
  if (TweenRunner* runner = runnerOf(object)) runner->stop(handle);
}

bool isRunning(GameObject& object, TweenHandle handle) {
  if (!handle) return false;
  TweenRunner* runner = runnerOf(object);
  return runner && runner->isRunning(handle);
}

void stopAll(GameObject& target) {
  if (TweenRunner* runner = runnerOf(target)) runner->stopAll(target);
}

// Includes tweens still waiting in their delay.
int count(GameObject& target) {
  TweenRunner* runner = runnerOf(target);
  return runner ? runner->count(target) : 0;
}

}  // namespace engine::tween
