#pragma once
// The inside of PhysicsWorld: one Box2D body per collider, the contact book that decides
// which events are sent, and the per-step event list. Only this folder includes Box2D.

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace physics {

// Driven bodies follow their Transform; simulated ones are moved by Box2D. Box2D only
// pairs bodies of which one is dynamic, so every non-static body is a Box2D dynamic body
// and driven ones are kept still and near-immovable.
enum class BodyKind { Static, Driven, Simulated };

// Fixtures carry their entry in their user data, so contacts lead straight to it. An entry
// lives from addCollider to its removal, which ends its pairs and its body first: no contact
// or pair can point at an entry that is gone.
struct Entry {
  uint32_t id = 0;
  size_t index = 0;  // in Impl::entries
  Handle<Collider2D> collider;
  Handle<GameObject> object;
  Handle<Rigidbody2D> rigidbody;
  bool needsBody = true;
  b2Body* body = nullptr;
  b2Fixture* fixture = nullptr;  // null while the shape is too small
  BodyKind kind = BodyKind::Static;
  bool continuous = false;
  bool trigger = false;
  int layer = 0;
  GeometryCache geometry;  // where the collider is, from its Transform
  BodyPose pose;           // what the body holds
  ShapeInBody shape;       // what the fixture holds
  uint32_t shapeSeen = 0;  // the geometry's shapeVersion that `shape` was last matched to
  BodyPose previous;       // continuous bodies: the pose of the previous step
  bool hasPrevious = false;
  Vec2 writtenVelocity;  // simulated bodies: what the last step wrote to the Rigidbody2D
  bool warnedNonFinite = false;
  bool warnedLayer = false;
  int pairCount = 0;  // touching pairs it is part of
};

// Box2D keeps a fixture's user data as an integer.
inline Entry* entryOf(b2Fixture* f) {
  return reinterpret_cast<Entry*>(f->GetUserData().pointer);  // NOLINT(performance-no-int-to-ptr): Box2D's type
}

enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter };

struct ContactEvent {
  EventKind kind;
  float t;  // when in the step the contact changed, 0..1 (path order for sweeps)
  uint32_t seq;
  Handle<GameObject> objectA, objectB;
  Handle<Collider2D> colliderA, colliderB;
  Vec2 normal;  // from A toward B
  Vec2 point;
};

// An event's place in the delivery order.
struct OrderedEvent {
  uint64_t first, second;  // walk ranks: older object, newer object
  size_t index;            // in the step's event list
};

// A contact as Box2D reported it during the step; turned into events afterwards.
struct RawContact {
  bool begin;
  bool sensor;
  Entry *a, *b;
  Vec2 normal;
  Vec2 point;
};

inline uint64_t pairKey(uint32_t a, uint32_t b) { return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a; }

struct Pair {
  uint64_t key;
  bool trigger;
  Entry *a, *b;
  Entry* other(const Entry& e) const { return a == &e ? b : a; }
};

// The touching pairs in one array sorted by key: there are a handful at a time, so a
// search is a few compares, and once the array has grown a step allocates nothing.
class PairBook {
 public:
  Pair* find(uint64_t key);
  void add(const Pair& pair);  // the key must be new
  void erase(uint64_t key);
  // Calls f(const Pair&) for each pair `id` is part of, in key order, without walking the
  // others: a bullet touching something looks up its partners every step.
  template <class F>
  void forEachOf(uint32_t id, F&& f) const;

 private:
  static uint64_t swapped(uint64_t key) { return (key << 32) | (key >> 32); }
  const Pair* findConst(uint64_t key) const;
  std::vector<Pair> pairs_;
  std::vector<uint64_t> byLarger_;  // each key with its ids swapped, sorted
};

template <class F>
void PairBook::forEachOf(uint32_t id, F&& f) const {
  const uint64_t first = uint64_t{id} << 32, last = first | 0xffffffffu;
  // Partners with a smaller id: their keys come first, in the order of those ids.
  for (auto it = std::lower_bound(byLarger_.begin(), byLarger_.end(), first); it != byLarger_.end() && *it <= last;
       ++it)
    if (const Pair* p = findConst(swapped(*it))) f(*p);
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), first, [](const Pair& p, uint64_t k) { return p.key < k; });
  for (; it != pairs_.end() && it->key <= last; ++it) f(*it);
}

// Box2D shapes from our description, in the body frame.
struct B2Shape {
  b2CircleShape circle;
  b2PolygonShape box;
  const b2Shape& set(const ShapeInBody& s);
};
void updateInPlace(b2Fixture& fixture, const ShapeInBody& s);
inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }
inline b2Transform toB2(const BodyPose& p) { return b2Transform(toB2(p.position), b2Rot(p.angle)); }

}  // namespace physics

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
  explicit Impl(Services& s);

  Services& services;
  b2World world{b2Vec2(0, -9.81f)};
  ~Impl() override;

  // In id order (the creation of the entry), which is the order of every pass; null where
  // one was removed since the last step. Spare entries are reused by new colliders.
  std::vector<std::unique_ptr<physics::Entry>> entries;
  std::vector<std::unique_ptr<physics::Entry>> spare;
  size_t liveCount = 0;
  bool hasHoles = false;
  physics::PairBook pairs;
  std::vector<physics::RawContact> raw, rawInWork;
  std::vector<physics::ContactEvent> events, eventsInWork;
  // Kept between steps, so that a step allocates nothing once the level runs.
  std::vector<physics::Pair> endedPairs;
  std::vector<physics::Entry*> candidates;
  std::vector<b2Transform> pathPoses;  // a sweep's sub-step poses
  std::vector<b2AABB> pathBounds;      // and the swept shape's bounds there
  std::vector<physics::Entry*> ofObject;
  std::vector<physics::OrderedEvent> order;
  std::vector<Handle<Behaviour>> listeners;
  uint32_t masks[32];
  uint32_t nextId = 1;
  uint32_t nextSeq = 0;
  bool silent = false;  // Box2D's end-contacts from our own body/fixture removals

  bool layersMeet(int a, int b) const { return (masks[a] >> b) & 1u; }
  bool mayTouch(const physics::Entry& a, const physics::Entry& b) const;

  physics::Entry& add(Collider2D& collider);
  void remove(physics::Entry& e);
  void compact();
  bool holds(const physics::Entry* e) const;
  void entriesOf(GameObject& object, std::vector<physics::Entry*>& out) const;
  void addPair(uint64_t key, bool trigger, physics::Entry& a, physics::Entry& b);
  void erasePair(const physics::Pair& pair);
  void dropPairs(physics::Entry& e, bool notify);
  void destroyFixture(physics::Entry& e);
  void buildBody(physics::Entry& e, physics::BodyKind kind, bool continuous, const physics::ColliderGeometry& g);
  void createFixture(physics::Entry& e, const physics::ShapeInBody& s);
  void sync(physics::Entry& e);
  void writeBack(physics::Entry& e);
  void sweep(physics::Entry& e);  // Sweep.cpp
  void translateRaw();
  void push(physics::EventKind kind, float t, const physics::Entry& a, const physics::Entry& b, Vec2 normal = {},
            Vec2 point = {});
  void deliver();
  // Where an object comes in the scenes' walk: the creation order that breaks ties.
  uint64_t rankOf(const GameObject* object) const;

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
};

}  // namespace engine
