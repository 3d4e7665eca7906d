#include "engine/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::physics {

ColliderGeometry geometryOf(const Collider2D& collider) {
  ColliderGeometry g;
  const Transform& t = collider.gameObject().transform();
  Vec3 position = t.position();
  Quat rotation = t.rotation();
  Vec3 scale = t.lossyScale();
  g.finite = isFinite(position) && isFinite(rotation) && isFinite(scale);
  g.shape.kind = collider.shape();
  if (!g.finite) return g;

  float headingDeg = rotation.zAngle();
  g.pose = {position.xy(), headingDeg * kDegToRad, position.z};
  // What is left of the rotation once the heading is taken out: identity for plain 2D
  // turns, a mirror for flips about x or y.
  Quat inBody = Quat::fromZ(-headingDeg) * rotation;
  auto toBody = [&](Vec2 local) { return (inBody * Vec3{local.x * scale.x, local.y * scale.y, 0}).xy(); };

  ShapeInBody& s = g.shape;
  s.center = toBody(collider.offset);
  if (s.kind == Collider2D::Shape::Circle) {
    float r = static_cast<const CircleCollider2D&>(collider).radius;
    s.radius = std::abs(r) * std::max(std::abs(scale.x), std::abs(scale.y));
    s.valid = isFinite(s.radius) && s.radius >= kMinColliderExtent;
  } else {
    Vec2 size = static_cast<const BoxCollider2D&>(collider).size;
    Vec2 ax = toBody({std::abs(size.x) * 0.5f, 0});
    Vec2 ay = toBody({0, std::abs(size.y) * 0.5f});
    s.half = {ax.length(), ay.length()};
    s.angle = s.half.x > 0 ? std::atan2(ax.y, ax.x) : 0;
    s.valid = isFinite(s.half) && s.half.x >= kMinColliderExtent && s.half.y >= kMinColliderExtent;
  }
  s.valid = s.valid && isFinite(s.center) && isFinite(s.angle);
  return g;
}

}  // namespace engine::physics
