// Continuous bodies: the game moves them by Transform, possibly further in one step than
// their own size. Instead of testing only where they end up, walk the path from the
// previous step's pose in sub-steps no longer than half the body's smallest extent, so
// every trigger crossed gets its enter and exit in path order and a wall is met before
// the body is deep inside it (which keeps the contact normal on the side it came from).

#include <algorithm>
#include <cmath>

#include "engine/physics/WorldState.h"

namespace engine {

using physics::BodyPose;
using physics::Entry;
using physics::EventKind;

namespace {

// Bounds the work of a teleport across the world; 1024 half-radius steps of the bullet
// are 51 units, five views.
constexpr int kMaxSweepSteps = 1024;

BodyPose between(const BodyPose& a, const BodyPose& b, float t) {
  float turn = std::remainder(b.angle - a.angle, 2 * kPi);
  return {a.position + (b.position - a.position) * t, a.angle + turn * t, a.z};
}

float smallestExtent(const physics::ShapeInBody& s) {
  return s.kind == Collider2D::Shape::Circle ? s.radius : std::min(s.half.x, s.half.y);
}

// Solid touch as Box2D's contacts judge it (a manifold with points); the normal points
// from a to b.
bool solidTouch(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb, Vec2& normal,
                Vec2& point) {
  b2Manifold m;
  m.pointCount = 0;
  bool flip = false;
  bool circleA = a.GetType() == b2Shape::e_circle, circleB = b.GetType() == b2Shape::e_circle;
  auto& ca = static_cast<const b2CircleShape&>(a);
  auto& cb = static_cast<const b2CircleShape&>(b);
  auto& pa = static_cast<const b2PolygonShape&>(a);
  auto& pb = static_cast<const b2PolygonShape&>(b);
  if (circleA && circleB)
    b2CollideCircles(&m, &ca, xa, &cb, xb);
  else if (!circleA && circleB)
    b2CollidePolygonAndCircle(&m, &pa, xa, &cb, xb);
  else if (circleA && !circleB)
    b2CollidePolygonAndCircle(&m, &pb, xb, &ca, xa), flip = true;
  else
    b2CollidePolygons(&m, &pa, xa, &pb, xb);
  if (m.pointCount == 0) return false;
  b2WorldManifold wm;
  if (flip)
    wm.Initialize(&m, xb, b.m_radius, xa, a.m_radius);
  else
    wm.Initialize(&m, xa, a.m_radius, xb, b.m_radius);
  normal = flip ? -physics::fromB2(wm.normal) : physics::fromB2(wm.normal);
  point = physics::fromB2(wm.points[0]);
  return true;
}

// Most sub-steps are decided without asking Box2D: shapes further apart than this cannot
// touch, and two circles this deep inside each other do. Box2D calls shapes touching up to
// its polygon skin (0.02 for two boxes) apart, and both tests round by far less than the
// rest; only the band between is asked, so every answer is the one Box2D gives.
constexpr float kDecisionBand = 0.05f;

enum class Decided { Apart, Overlapping, Ask };

// Larger coordinates round coarser: the band widens with them.
float bandAround(const b2AABB& a, const b2AABB& b) {
  float reach = std::max({std::abs(a.lowerBound.x), std::abs(a.upperBound.x), std::abs(a.lowerBound.y),
                          std::abs(a.upperBound.y), std::abs(b.lowerBound.x), std::abs(b.upperBound.x),
                          std::abs(b.lowerBound.y), std::abs(b.upperBound.y)});
  return kDecisionBand + reach * 1e-5f;
}

Decided decide(const b2Shape& a, const b2Transform& xa, const b2AABB& boundsA, const b2Shape& b, const b2Transform& xb,
               const b2AABB& boundsB, float band) {
  if (a.GetType() == b2Shape::e_circle && b.GetType() == b2Shape::e_circle) {
    b2Vec2 d =
        b2Mul(xb, static_cast<const b2CircleShape&>(b).m_p) - b2Mul(xa, static_cast<const b2CircleShape&>(a).m_p);
    float reachSum = a.m_radius + b.m_radius;
    float dd = d.LengthSquared();
    if (dd > (reachSum + band) * (reachSum + band)) return Decided::Apart;
    if (reachSum > band && dd < (reachSum - band) * (reachSum - band)) return Decided::Overlapping;
    return Decided::Ask;
  }
  if (boundsA.lowerBound.x - boundsB.upperBound.x > band || boundsB.lowerBound.x - boundsA.upperBound.x > band ||
      boundsA.lowerBound.y - boundsB.upperBound.y > band || boundsB.lowerBound.y - boundsA.upperBound.y > band)
    return Decided::Apart;
  return Decided::Ask;
}

struct Candidates final : b2QueryCallback {
  std::vector<Entry*>& found;
  explicit Candidates(std::vector<Entry*>& out) : found(out) {}
  bool ReportFixture(b2Fixture* f) override {
    found.push_back(physics::entryOf(f));
    return true;
  }
};

}  // namespace

void PhysicsWorld::Impl::sweep(Entry& e) {
  if (!e.fixture) return;
  const b2Shape& shape = *e.fixture->GetShape();
  BodyPose to = e.pose;
  BodyPose from = e.hasPrevious ? e.previous : to;
  float maxStep = std::max(smallestExtent(e.shape) * 0.5f, kMinColliderExtent);
  float length = (to.position - from.position).length();
  int steps = std::clamp(static_cast<int>(std::ceil(length / maxStep)), 1, kMaxSweepSteps);

  b2AABB a0, a1, path;
  shape.ComputeAABB(&a0, physics::toB2(from), 0);
  shape.ComputeAABB(&a1, physics::toB2(to), 0);
  path.Combine(a0, a1);
  candidates.clear();
  Candidates found(candidates);
  world.QueryAABB(&found, path);
  if (e.pairCount > 0)  // partners that may have moved away from the path
    pairs.forEachOf(e.id, [&](const physics::Pair& pair) { candidates.push_back(pair.other(e)); });
  std::sort(candidates.begin(), candidates.end(), [](const Entry* a, const Entry* b) { return a->id < b->id; });
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

  pathPoses.clear();  // filled at the first candidate tested, shared by the others
  pathBounds.clear();
  for (size_t c = 0; c < candidates.size(); ++c) {
    Entry* o = candidates[c];
    if (o == &e) continue;
    if (o->continuous && o->id < e.id) continue;  // the older one's sweep owns the pair
    uint64_t key = physics::pairKey(e.id, o->id);
    const physics::Pair* pair = pairs.find(key);
    bool touching = pair != nullptr;
    bool trigger = touching ? pair->trigger : (e.trigger || o->trigger);
    bool allowed = o->fixture && mayTouch(e, *o);
    b2Transform xo = physics::toB2(o->pose);
    if (pathPoses.empty())
      for (int i = 1; i <= steps; ++i) {
        pathPoses.push_back(physics::toB2(between(from, to, static_cast<float>(i) / static_cast<float>(steps))));
        shape.ComputeAABB(&pathBounds.emplace_back(), pathPoses.back(), 0);
      }
    b2AABB boundsO;
    float band = 0;
    if (allowed) {
      o->fixture->GetShape()->ComputeAABB(&boundsO, xo, 0);
      band = bandAround(path, boundsO);
    }
    for (int i = 1; i <= steps; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(steps);
      const b2Transform& xe = pathPoses[static_cast<size_t>(i - 1)];
      Vec2 normal, point;
      bool now = false;
      if (allowed) {
        const b2Shape& other = *o->fixture->GetShape();
        Decided d = decide(shape, xe, pathBounds[static_cast<size_t>(i - 1)], other, xo, boundsO, band);
        if (d == Decided::Apart)
          now = false;
        else if (trigger)
          now = d == Decided::Overlapping || b2TestOverlap(&shape, 0, &other, 0, xe, xo);
        else if (d == Decided::Overlapping && touching)
          now = true;  // still touching: no event, so no normal needed
        else
          now = solidTouch(shape, xe, other, xo, normal, point);
      }
      if (now == touching) continue;
      touching = now;
      if (now) {
        addPair(key, trigger, e, *o);
        push(trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, t, e, *o, normal, point);
      } else {
        erasePair(*pairs.find(key));
        if (trigger) push(EventKind::TriggerExit, t, e, *o);
        trigger = e.trigger || o->trigger;
      }
      if (!allowed) break;
    }
  }
}

}  // namespace engine
