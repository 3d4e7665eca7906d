/*
 * Turns a body-frame shape into Box2D's circle or box, for a new fixture or inside an existing
 * one, and keeps the book of touching pairs. The book is two sorted vectors, pairs_ by key and
 * byLarger_ by swapped key, so add() and erase() must change both together.
 */
#include "engine/physics/WorldState.h"

#include <algorithm>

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

// The kind must be the one the fixture was created with, since the casts below are unchecked.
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

Pair* PairBook::find(uint64_t key) { return const_cast<Pair*>(findConst(key)); }

const Pair* PairBook::findConst(uint64_t key) const {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
  return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

void PairBook::add(const Pair& pair) {
  auto it =
      std::lower_bound(pairs_.begin(), pairs_.end(), pair.key, [](const Pair& p, uint64_t k) { return p.key < k; });
  // Inserting shifts the pairs behind it, so a pointer from find() does not outlive an add() or
  // erase().
  pairs_.insert(it, pair);
  const uint64_t other = swapped(pair.key);
  byLarger_.insert(std::lower_bound(byLarger_.begin(), byLarger_.end(), other), other);
}

void PairBook::erase(uint64_t key) {
  Pair* p = find(key);
  if (!p) return;
  pairs_.erase(pairs_.begin() + (p - pairs_.data()));
  const uint64_t other = swapped(key);
  auto it = std::lower_bound(byLarger_.begin(), byLarger_.end(), other);
  if (it != byLarger_.end() && *it == other) byLarger_.erase(it);
}

}  // namespace engine::physics
