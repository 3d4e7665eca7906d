#pragma once
// Colliders are the shapes the physics world tests. Each step a collider's shape follows
// its object's world transform, lossy scale included: a circle scales by max(|sx|, |sy|),
// a box by both axes. While the scaled size is below kMinColliderExtent the collider has
// no shape and touches nothing, so clocks that scale in from 0 are safe.
// The body comes from a Rigidbody2D on the same object; without one the collider is
// static, and two static colliders never touch.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
namespace physics {
struct Entry;
}

// World units; a thousandth of the 10-unit-tall view.
inline constexpr float kMinColliderExtent = 1e-3f;

struct Bounds {
  Vec3 center;
  Vec3 extents;  // half-size; z is 0
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
};

class Collider2D : public Behaviour {
 public:
  enum class Shape { Circle, Box };

  bool isTrigger = false;
  Vec2 offset;  // in the object's local units, so it scales and turns with it

  Shape shape() const { return shape_; }
  // World axis-aligned bounds from the current transform; a point at the object's
  // position while the collider has no shape.
  Bounds bounds() const;
  // Whether the world point lies inside the shape, from the current transform.
  bool overlapPoint(Vec2 world) const;

  void onEnable() override;
  void onDisable() override;

 protected:
  Collider2D(Shape shape, Vec2 offset_) : offset(offset_), shape_(shape) {}

 private:
  friend class PhysicsWorld;
  Shape shape_;
  physics::Entry* entry_ = nullptr;  // while the physics world holds it
};

class CircleCollider2D final : public Collider2D {
 public:
  explicit CircleCollider2D(float radius_ = 0.5f, Vec2 offset_ = {})
      : Collider2D(Shape::Circle, offset_), radius(radius_) {}
  float radius;
};

class BoxCollider2D final : public Collider2D {
 public:
  explicit BoxCollider2D(Vec2 size_ = {1, 1}, Vec2 offset_ = {}) : Collider2D(Shape::Box, offset_), size(size_) {}
  Vec2 size;
};

}  // namespace engine
