/*
 * Stores local values and converts to and from world space through the chain of parents. Setters
 * that take world values turn them into local ones first, then call changed(), which raises the
 * version of this transform and everything below it.
 */
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

Vec3 Transform::transformPoint(Vec3 local) const { return position() + rotation() * scaled(lossyScale(), local); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  // Undoes transformPoint() in reverse: position, then rotation, then scale. Under an unrotated
  // parent at x = 10 with scale 2, world x = 14 gives local x = 2. An axis scaled to 0 yields 0.
  Vec3 d = rotation().inverse() * (world - position());
  Vec3 s = lossyScale();
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(d.x, s.x), safeDiv(d.y, s.y), safeDiv(d.z, s.z)};
}

void Transform::setPositionUnderParent(Vec3 world) {
  localPosition_ = parent_->inverseTransformPoint(world);
  changed();
}

void Transform::setRotation(Quat world) {
  localRotation_ = parent_ ? (parent_->rotation().inverse() * world).normalized() : world;
  changed();
}

void Transform::rotate(Vec3 eulerDegrees, bool worldSpace) {
  Quat q = Quat::euler(eulerDegrees);
  if (worldSpace) {
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    setRotation((q * rotation()).normalized());
  } else {
    localRotation_ = (localRotation_ * q).normalized();
    changed();
  }
}

void Transform::translate(Vec3 delta, bool worldSpace) {
  setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  // Parenting to itself or to a descendant would close a loop, and the walks up the parents would
  // never end.
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
  // Read before relinking, since these values depend on the old parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  if (parent_) parent_->detachChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  changed();
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    // A world scale of 6 under a parent scaled by 2 becomes 3 locally; under a parent scaled to 0,
    // the world scale itself is stored.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    changed();
  }
}

Transform* Transform::child(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (Transform* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

void Transform::childrenChanged() {
  for (Transform* c : children_) c->changed();
}

void Transform::detachChild(Transform* child) {
  // Later siblings move down one place and keep their order.
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

}  // namespace engine
