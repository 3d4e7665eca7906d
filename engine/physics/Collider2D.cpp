/*
 * Answers bounds and point tests from the object's current transform, without asking the physics
 * world. The collider is registered with that world only between onEnable and onDisable, and both
 * do nothing when no world exists.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics::geometryOf;
using physics::rotated;

Bounds Collider2D::bounds() const {
  physics::ColliderGeometry g = geometryOf(*this);
  Vec3 position = gameObject().transform().position();
  if (!g.finite || !g.shape.valid) return {position, {}};
  const physics::ShapeInBody& s = g.shape;
  Vec2 center = g.pose.position + rotated(s.center, g.pose.angle);
  Vec2 extents{s.radius, s.radius};
  if (s.kind == Shape::Box) {
    // A turned box needs a wider aligned one: half-size (2, 1) at 90 degrees gives extents (1, 2).
    float a = g.pose.angle + s.angle;
    float c = std::abs(std::cos(a)), sn = std::abs(std::sin(a));
    extents = {c * s.half.x + sn * s.half.y, sn * s.half.x + c * s.half.y};
  }
  return {{center, position.z}, {extents, 0}};
}

bool Collider2D::overlapPoint(Vec2 world) const {
  physics::ColliderGeometry g = geometryOf(*this);
  if (!g.finite || !g.shape.valid || !isFinite(world)) return false;
  const physics::ShapeInBody& s = g.shape;
  // The body's turn is undone before the centre is taken off, because the centre is given in the
  // body frame.
  Vec2 local = rotated(world - g.pose.position, -g.pose.angle) - s.center;
  if (s.kind == Shape::Circle) return local.sqrLength() <= s.radius * s.radius;
  local = rotated(local, -s.angle);
  return std::abs(local.x) <= s.half.x && std::abs(local.y) <= s.half.y;
}

void Collider2D::onEnable() {
  if (PhysicsWorld* w = services().physics) w->addCollider(*this);
}

void Collider2D::onDisable() {
  if (PhysicsWorld* w = services().physics) w->removeCollider(*this);
}

}  // namespace engine
