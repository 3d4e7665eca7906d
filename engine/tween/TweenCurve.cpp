/*
 * Turns a run's progress into changes of one object's transform, or into setter calls. begin()
 * must come first, as it stores the start values that update() and rewind() work from. Absolute
 * kinds are computed afresh from start and target, while relative kinds add only the eased
 * progress gained since applied_.
 */
#include "engine/tween/TweenCurve.h"

#include "engine/core/GameObject.h"

namespace engine::detail {

namespace {

// A turn by a vector of degrees is taken as one rotation about the vector's axis, so that
// the small steps of a run add up exactly to the whole turn (about z: plain degrees).
void turnOwnAxes(Transform& t, Vec3 degrees) {
  // A negative step flips the vector, not the length, so a ping-pong's way back turns about the
  // opposite axis by a positive angle.
  float angle = degrees.length();
  if (angle <= 0) return;
  // Multiplying on the right turns about the object's own axes; normalizing keeps rounding from
  // building up over many steps.
  t.setLocalRotation((t.localRotation() * Quat::axisAngle(degrees, angle)).normalized());
}

bool isRelative(TweenKind kind) {
  return kind == TweenKind::MoveBy || kind == TweenKind::RotateBy || kind == TweenKind::RotateByTurns;
}

}  // namespace

void TweenCurve::begin(GameObject& object) {
  Transform& t = object.transform();
  applied_ = 0;
  switch (kind) {
    case TweenKind::MoveBy: startPosition_ = t.localPosition(); break;
    case TweenKind::MoveTo: startPosition_ = t.position(); break;
    case TweenKind::RotateBy:
    case TweenKind::RotateByTurns: startRotation_ = t.localRotation(); break;
    case TweenKind::RotateTo:
      startRotation_ = t.rotation();
      targetRotation_ = Quat::euler(amount);
      break;
    case TweenKind::ScaleTo:
    case TweenKind::PunchScale: startScale_ = t.localScale(); break;
    case TweenKind::Value: break;
  }
}

void TweenCurve::update(GameObject& object, float t) {
  Transform& tf = object.transform();
  float e = applyEase(ease, t);
  // With an offset of 10, eased progress going from 0.25 to 0.75 moves the object 5 further; when
  // progress falls, the step is negative.
  float step = e - applied_;
  switch (kind) {
    case TweenKind::MoveBy: tf.translate(amount * step); break;
    case TweenKind::RotateBy: turnOwnAxes(tf, amount * step); break;
    case TweenKind::RotateByTurns: turnOwnAxes(tf, amount * (360.0f * step)); break;
    case TweenKind::MoveTo: tf.setPosition(lerp(startPosition_, amount, e)); break;
    case TweenKind::RotateTo: tf.setRotation(slerp(startRotation_, targetRotation_, e)); break;
    case TweenKind::ScaleTo: tf.setLocalScale(lerp(startScale_, amount, e)); break;
    // Uses raw t, and the punch curve is 0 at both ends, so the scale finishes where it started.
    case TweenKind::PunchScale: tf.setLocalScale(startScale_ + amount * applyEase(Ease::Punch, t)); break;
    case TweenKind::Value:
      if (setter) setter(lerp(from, to, e));
      break;
  }
  applied_ = e;
}

void TweenCurve::rewind(GameObject& object) {
  if (!isRelative(kind)) {
    update(object, 0);
    return;
  }
  Transform& t = object.transform();
  if (kind == TweenKind::MoveBy)
    t.setLocalPosition(startPosition_);
  else
    t.setLocalRotation(startRotation_);
  // Without this, the next update would subtract the finished run's progress from the restored
  // start.
  applied_ = 0;
}

}  // namespace engine::detail
