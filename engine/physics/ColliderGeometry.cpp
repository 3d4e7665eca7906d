/*
 * Works out a collider's pose and body-frame shape from its object's world transform, either
 * afresh in geometryOf or through GeometryCache. Both go through geometryFrom, so the cached and
 * the fresh answer agree. The cache tries the cheapest way first: nothing moved, then only the
 * position moved, then a full rebuild that also advances shapeVersion_.
 */
#include "engine/physics/ColliderGeometry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::physics {

namespace {

// The heading and the shape, which the rotation and scale alone decide.
void fillShape(ColliderGeometry& g, const Collider2D& collider, Quat rotation, Vec3 scale) {
  float headingDeg = rotation.zAngle();
  g.pose.angle = headingDeg * kDegToRad;
  // What is left of the rotation once the heading is taken out: identity for plain 2D
  // turns, a mirror for flips about x or y.
  Quat inBody = Quat::fromZ(-headingDeg) * rotation;
  auto toBody = [&](Vec2 local) { return (inBody * Vec3{local.x * scale.x, local.y * scale.y, 0}).xy(); };

  ShapeInBody& s = g.shape;
  s.center = toBody(collider.offset);
  if (s.kind == Collider2D::Shape::Circle) {
    float r = static_cast<const CircleCollider2D&>(collider).radius;
    // Radius 0.5 under scale (2, -3) gives 1.5; the signs of radius and scale do not matter.
    s.radius = std::abs(r) * std::max(std::abs(scale.x), std::abs(scale.y));
    s.valid = isFinite(s.radius) && s.radius >= kMinColliderExtent;
  } else {
    Vec2 size = static_cast<const BoxCollider2D&>(collider).size;
    // The half axes are carried through scale and leftover rotation as vectors: their lengths
    // become the half-size and the first one's direction the angle. Size (1, 1) under scale (-2,
    // 1) with no tilt gives half (1, 0.5) and a half turn.
    Vec2 ax = toBody({std::abs(size.x) * 0.5f, 0});
    Vec2 ay = toBody({0, std::abs(size.y) * 0.5f});
    s.half = {ax.length(), ay.length()};
    s.angle = s.half.x > 0 ? std::atan2(ax.y, ax.x) : 0;
    s.valid = isFinite(s.half) && s.half.x >= kMinColliderExtent && s.half.y >= kMinColliderExtent;
  }
  s.valid = s.valid && isFinite(s.center) && isFinite(s.angle);
}

// Bit for bit, so that a cached result is the one geometryOf gives (-0 is not 0 to atan2,
// and NaN is itself).
bool same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool same(Vec2 a, Vec2 b) { return same(a.x, b.x) && same(a.y, b.y); }
bool same(Vec3 a, Vec3 b) { return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z); }
bool same(Quat a, Quat b) { return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z) && same(a.w, b.w); }

ColliderGeometry geometryFrom(const Collider2D& collider, Vec3 position, Quat rotation, Vec3 scale) {
  ColliderGeometry g;
  g.finite = isFinite(position) && isFinite(rotation) && isFinite(scale);
  g.shape.kind = collider.shape();
  // A non-finite transform leaves the default pose and an invalid shape, so callers must look at
  // `finite` first.
  if (!g.finite) return g;
  g.pose.position = position.xy();
  g.pose.z = position.z;
  fillShape(g, collider, rotation, scale);
  return g;
}

}  // namespace

ColliderGeometry geometryOf(const Collider2D& collider) {
  const Transform& t = collider.gameObject().transform();
  return geometryFrom(collider, t.position(), t.rotation(), t.lossyScale());
}

const ColliderGeometry& GeometryCache::update(const Collider2D& collider) {
  const Transform& t = collider.gameObject().transform();
  Vec2 offset = collider.offset, size;
  float radius = 0;
  if (collider.shape() == Collider2D::Shape::Circle)
    radius = static_cast<const CircleCollider2D&>(collider).radius;
  else
    size = static_cast<const BoxCollider2D&>(collider).size;
  // The collider's own numbers are compared each time because they are plain public fields, and
  // changing them does not touch the Transform's version.
  bool ownSame = valid_ && same(offset, inputs_.offset) && same(size, inputs_.size) && same(radius, inputs_.radius);
  if (ownSame && t.worldVersion() == version_) return geometry_;

  Vec3 position = t.position();
  Quat rotation = t.rotation();
  Vec3 scale = t.lossyScale();
  // The last result must have been finite, since a non-finite one never had its shape filled in. A
  // position that turns non-finite also takes the full path, which clears `finite`.
  if (ownSame && geometry_.finite && isFinite(position) && same(rotation, inputs_.rotation) &&
      same(scale, inputs_.scale)) {
    geometry_.pose.position = position.xy();
    geometry_.pose.z = position.z;
  } else {
    geometry_ = geometryFrom(collider, position, rotation, scale);
    inputs_ = {rotation, scale, offset, size, radius};
    ++shapeVersion_;
  }
  version_ = t.worldVersion();
  valid_ = true;
  return geometry_;
}

}  // namespace engine::physics
