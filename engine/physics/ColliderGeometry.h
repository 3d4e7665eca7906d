#pragma once
// Where a collider's shape is, from its object's current world transform. The body frame
// is the object's world position turned by its z heading; the shape sits inside it. Kept
// free of Box2D so that the components can answer bounds and point tests themselves.

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

namespace engine::physics {

struct BodyPose {
  Vec2 position;
  float angle = 0;  // radians
  float z = 0;
  bool operator==(const BodyPose&) const = default;
};

struct ShapeInBody {
  Collider2D::Shape kind = Collider2D::Shape::Circle;
  Vec2 center;
  float radius = 0;    // circles
  Vec2 half;           // boxes: half-size along the box's own axes
  float angle = 0;     // boxes: turn within the body frame, radians
  bool valid = false;  // false below kMinColliderExtent or for non-finite input
  bool operator==(const ShapeInBody&) const = default;
};

struct ColliderGeometry {
  BodyPose pose;
  ShapeInBody shape;
  bool finite = true;  // false when the transform holds NaN or infinity
};

ColliderGeometry geometryOf(const Collider2D& collider);

inline Vec2 rotated(Vec2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace engine::physics
