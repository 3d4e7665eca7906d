#pragma once
// Where a collider's shape is, from its object's current world transform. The body frame
// is the object's world position turned by its z heading; the shape sits inside it. Kept
// free of Box2D so that the components can answer bounds and point tests themselves.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Quat.h"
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

// One collider's geometry kept between steps, exactly what geometryOf would give: looked at
// again only when its Transform's worldVersion or the collider's own numbers moved, and
// then a move alone keeps the shape (the heading and shape come from rotation and scale).
class GeometryCache {
 public:
  const ColliderGeometry& update(const Collider2D& collider);
  // Moves whenever the shape may have changed; a move alone keeps it.
  uint32_t shapeVersion() const { return shapeVersion_; }

 private:
  struct Inputs {
    Quat rotation;
    Vec3 scale;
    Vec2 offset;
    Vec2 size;         // boxes
    float radius = 0;  // circles
  };
  bool valid_ = false;
  uint64_t version_ = 0;
  uint32_t shapeVersion_ = 0;
  Inputs inputs_;
  ColliderGeometry geometry_;
};

inline Vec2 rotated(Vec2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace engine::physics
