#include "engine/physics/WorldState.h"

namespace engine::physics {

const b2Shape& B2Shape::set(const ShapeInBody& s) {
  if (s.kind == Collider2D::Shape::Circle) {
    circle.m_radius = s.radius;
    circle.m_p = toB2(s.center);
    return circle;
  }
  box.SetAsBox(s.half.x, s.half.y, toB2(s.center), s.angle);
  return box;
}

void updateInPlace(b2Fixture& fixture, const ShapeInBody& s) {
  // Box2D reads the shape afresh at every contact update, so resizing it where it lies
  // keeps the fixture's contacts; the caller refreshes its bounds.
  if (s.kind == Collider2D::Shape::Circle) {
    auto* circle = static_cast<b2CircleShape*>(fixture.GetShape());
    circle->m_radius = s.radius;
    circle->m_p = toB2(s.center);
  } else {
    static_cast<b2PolygonShape*>(fixture.GetShape())->SetAsBox(s.half.x, s.half.y, toB2(s.center), s.angle);
  }
}

}  // namespace engine::physics
