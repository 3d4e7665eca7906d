/*
 * Gives each registered collider its own Box2D body and runs the fixed step. A step closes the
 * gaps left by removals, syncs transforms and Rigidbody2D settings into the bodies, steps Box2D,
 * writes simulated bodies back, sweeps continuous ones, then translates and delivers the contacts.
 * Box2D's begin and end callbacks only append to `raw`, so game code hears of contacts after the
 * step. While a body or fixture is destroyed `silent` mutes those callbacks, because dropPairs()
 * has already settled its pairs.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/WorldState.h"

namespace engine {

using physics::BodyKind;
using physics::Entry;
using physics::EventKind;

namespace {

// Box2D's recommended iteration counts; only simulated bodies use the solver at all.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Driven bodies must not be pushed by simulated ones: as good as immovable, since a
// Box2D dynamic body cannot have infinite mass.
constexpr float kDrivenMass = 1e6f;

// A dynamic body with `continuous` set counts as Driven, so writeBack() leaves its transform
// alone. A static one stays Static whatever `continuous` says.
BodyKind kindOf(const Rigidbody2D* rb) {
  if (!rb || rb->bodyType == RigidbodyType2D::Static) return BodyKind::Static;
  if (rb->bodyType == RigidbodyType2D::Kinematic || rb->continuous) return BodyKind::Driven;
  return BodyKind::Simulated;
}

}  // namespace

PhysicsWorld::Impl::Impl(Services& s) : services(s) {
  std::fill(std::begin(masks), std::end(masks), ~0u);
  world.SetContactListener(this);
  world.SetContactFilter(this);
}

PhysicsWorld::Impl::~Impl() {
  // Colliders may outlive the world in a teardown: none keeps pointing into it.
  for (auto& e : entries)
    if (e)
      if (Collider2D* c = e->collider.get()) c->entry_ = nullptr;
}

bool PhysicsWorld::Impl::mayTouch(const Entry& a, const Entry& b) const {
  // Colliders on one object each have their own body, so Box2D would otherwise let them touch one
  // another.
  if (a.id == b.id || a.object == b.object.get()) return false;
  if (a.kind == BodyKind::Static && b.kind == BodyKind::Static) return false;
  return layersMeet(a.layer, b.layer);
}

// ---- Box2D callbacks: record only, never call game code ----

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Entry* a = physics::entryOf(fa);
  Entry* b = physics::entryOf(fb);
  // Continuous bodies are swept by us instead.
  return a && b && !a->continuous && !b->continuous && mayTouch(*a, *b);
}

void PhysicsWorld::Impl::BeginContact(b2Contact* c) {
  if (silent) return;
  physics::RawContact r{true,
                        c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(),
                        physics::entryOf(c->GetFixtureA()),
                        physics::entryOf(c->GetFixtureB()),
                        {},
                        {}};
  // Sensor contacts carry no manifold in Box2D, so their normal and point keep the defaults. For
  // solid ones the first manifold point stands for the whole contact.
  if (!r.sensor) {
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    r.normal = physics::fromB2(wm.normal);
    r.point = physics::fromB2(wm.points[0]);
  }
  raw.push_back(r);
}

void PhysicsWorld::Impl::EndContact(b2Contact* c) {
  if (silent) return;
  raw.push_back({false,
                 c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor(),
                 physics::entryOf(c->GetFixtureA()),
                 physics::entryOf(c->GetFixtureB()),
                 {},
                 {}});
}

void PhysicsWorld::Impl::PreSolve(b2Contact* c, const b2Manifold*) {
  Entry* a = physics::entryOf(c->GetFixtureA());
  Entry* b = physics::entryOf(c->GetFixtureB());
  // Only simulated bodies are pushed; every other solid pair is just reported.
  bool simulated = (a && a->kind == BodyKind::Simulated) || (b && b->kind == BodyKind::Simulated);
  // Box2D enables the contact again at its next update, so this is repeated on every call. Begin
  // and end are still reported.
  if (!simulated) c->SetEnabled(false);
}

// ---- bodies ----

void PhysicsWorld::Impl::addPair(uint64_t key, bool trigger, Entry& a, Entry& b) {
  pairs.add({key, trigger, &a, &b});
  ++a.pairCount;
  ++b.pairCount;
}

// The counts go down first, because `pair` may lie in the book itself and is gone once the book
// erases it.
void PhysicsWorld::Impl::erasePair(const physics::Pair& pair) {
  --pair.a->pairCount;
  --pair.b->pairCount;
  pairs.erase(pair.key);
}

void PhysicsWorld::Impl::dropPairs(Entry& e, bool notify) {
  if (e.pairCount == 0) return;
  endedPairs.clear();
  // The pairs are copied out before any is erased, since erasing changes the book being walked.
  pairs.forEachOf(e.id, [this](const physics::Pair& pair) { endedPairs.push_back(pair); });  // in key order
  for (const physics::Pair& pair : endedPairs) {
    erasePair(pair);
    // Time 0 sorts these exits ahead of the contacts Box2D reports for the same step. Solid pairs
    // end silently.
    if (notify && pair.trigger) push(EventKind::TriggerExit, 0, e, *pair.other(e));
  }
}

void PhysicsWorld::Impl::destroyFixture(Entry& e) {
  if (!e.fixture) return;
  silent = true;
  e.body->DestroyFixture(e.fixture);
  silent = false;
  e.fixture = nullptr;
  e.shape.valid = false;
}

Entry& PhysicsWorld::Impl::add(Collider2D& collider) {
  std::unique_ptr<Entry> e;
  if (spare.empty()) {
    e = std::make_unique<Entry>();
  } else {
    e = std::move(spare.back());
    spare.pop_back();
    *e = Entry{};
  }
  // A reused entry still gets a new id and goes to the end, which keeps `entries` in id order. No
  // body is made here; sync() builds it.
  e->id = nextId++;
  e->index = entries.size();
  e->collider = &collider;
  e->object = &collider.gameObject();
  ++liveCount;
  return *entries.emplace_back(std::move(e));
}

// Reads e->index, so the entry must still be allocated. A removed one is kept in `spare`, and its
// old slot no longer holds it, so the answer is false.
bool PhysicsWorld::Impl::holds(const Entry* e) const {
  return e && e->index < entries.size() && entries[e->index].get() == e;
}

void PhysicsWorld::Impl::remove(Entry& e) {
  // A collider that leaves the world sends no exit events, unlike one whose body is rebuilt.
  dropPairs(e, false);
  if (e.body) {
    silent = true;
    world.DestroyBody(e.body);
    silent = false;
  }
  if (Collider2D* c = e.collider.get()) c->entry_ = nullptr;
  // The slot stays empty until the next step closes the gaps, keeping the id order.
  spare.push_back(std::move(entries[e.index]));
  hasHoles = true;
  --liveCount;
}

void PhysicsWorld::Impl::compact() {
  if (!hasHoles) return;
  // Indices are renumbered because holds() depends on them: with slot 1 empty, the entry from slot
  // 2 moves to 1.
  entries.erase(std::remove(entries.begin(), entries.end(), nullptr), entries.end());
  for (size_t i = 0; i < entries.size(); ++i) entries[i]->index = i;
  hasHoles = false;
}

void PhysicsWorld::Impl::createFixture(Entry& e, const physics::ShapeInBody& s) {
  e.shape = s;
  // The body stays without a fixture and touches nothing until sync() sees the shape become valid.
  if (!s.valid) return;
  physics::B2Shape shape;
  b2FixtureDef fd;
  fd.shape = &shape.set(s);
  fd.isSensor = e.trigger;
  fd.density = e.kind == BodyKind::Simulated ? 1.0f : 0.0f;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(&e);
  e.fixture = e.body->CreateFixture(&fd);
  if (e.kind == BodyKind::Driven) {
    // Set after the fixture exists, since density 0 gives the body no useful mass. For a
    // continuous body this has no effect, as Box2D ignores mass data on a static one.
    b2MassData md{kDrivenMass, b2Vec2(0, 0), 0};
    e.body->SetMassData(&md);
  }
}

void PhysicsWorld::Impl::buildBody(Entry& e, BodyKind kind, bool continuous, const physics::ColliderGeometry& g) {
  if (e.body) {
    // Pairs go before the body does, with exits for triggers; whatever still overlaps begins again
    // with the new body.
    dropPairs(e, true);
    silent = true;
    world.DestroyBody(e.body);
    silent = false;
    e.body = nullptr;
    e.fixture = nullptr;
  }
  e.needsBody = false;
  e.kind = kind;
  e.continuous = continuous;
  e.hasPrevious = false;
  b2BodyDef bd;
  // Box2D never pairs a continuous body (we sweep it), so it needs no dynamic body: its
  // proxy only lets other sweeps find it.
  bd.type = kind == BodyKind::Static || continuous ? b2_staticBody : b2_dynamicBody;
  bd.position = physics::toB2(g.pose.position);
  bd.angle = g.pose.angle;
  // Driven bodies never fall; for a simulated one sync() copies the Rigidbody2D's own scale on
  // later steps.
  bd.gravityScale = 0;
  bd.fixedRotation = kind == BodyKind::Driven;
  bd.allowSleep = kind == BodyKind::Simulated;  // asleep, a driven body would stop touching
  e.body = world.CreateBody(&bd);
  e.pose = g.pose;
  if (kind == BodyKind::Simulated)
    if (Rigidbody2D* rb = e.rigidbody.get()) {
      e.body->SetLinearVelocity(physics::toB2(rb->velocity));
      e.writtenVelocity = rb->velocity;
    }
  createFixture(e, g.shape);
}

// Brings one entry up to date before Box2D steps. A new or changed kind of body is rebuilt whole
// and returns early; otherwise only what differs is patched, because a rebuild would end the
// contacts.
void PhysicsWorld::Impl::sync(Entry& e) {
  Collider2D* c = e.collider.get();
  if (!c) return;
  GameObject& go = c->gameObject();
  const physics::ColliderGeometry& g = e.geometry.update(*c);
  // The body keeps its last pose and shape until the transform is finite again. The warning is
  // given once per entry.
  if (!g.finite) {
    if (!e.warnedNonFinite)
      logWarn("physics: \"" + go.name() + "\" has a non-finite transform; its collider stays put");
    e.warnedNonFinite = true;
    return;
  }

  int layer = go.layer();
  if (layer < 0 || layer >= layers::Count) {
    if (!e.warnedLayer)
      logWarn("physics: \"" + go.name() + "\" has layer " + std::to_string(layer) + ", outside 0..31; treated as 0");
    e.warnedLayer = true;
    layer = 0;
  }
  bool layerChanged = layer != e.layer;
  e.layer = layer;

  if (e.needsBody) {
    // The component search runs only when flagged, so rigidbodyChanged() must be called whenever
    // the object's Rigidbody2D comes, goes or is toggled.
    Rigidbody2D* rb = go.getComponent<Rigidbody2D>();
    e.rigidbody = rb && rb->isActiveAndEnabled() ? rb : nullptr;
  }
  Rigidbody2D* rb = e.rigidbody.get();
  BodyKind kind = kindOf(rb);
  bool continuous = rb && rb->continuous && kind != BodyKind::Static;
  if (e.needsBody || kind != e.kind || continuous != e.continuous) {
    // Must be set before buildBody(), whose createFixture() reads it for isSensor.
    e.trigger = c->isTrigger;
    buildBody(e, kind, continuous, g);
    e.shapeSeen = e.geometry.shapeVersion();
    return;
  }

  if (c->isTrigger != e.trigger || g.shape.valid != e.shape.valid) {
    // A trigger that becomes solid (or a shape that vanishes) ends its contacts; what
    // still overlaps begins again as the new kind in this step.
    dropPairs(e, true);
    destroyFixture(e);
    e.trigger = c->isTrigger;
    createFixture(e, g.shape);
  } else if (e.fixture && e.shapeSeen != e.geometry.shapeVersion() && !(g.shape == e.shape)) {
    // A turn about z also moves shapeVersion, though the shape within the body may come out equal;
    // the comparison above then leaves the fixture alone.
    physics::updateInPlace(*e.fixture, g.shape);  // keeps the contacts: no exit and re-enter
    e.shape = g.shape;
    // Mass follows from area times density, so a resized simulated body needs it computed again.
    if (e.kind == BodyKind::Simulated) e.body->ResetMassData();
    // This is still the old pose; a new one is applied further down.
    e.body->SetTransform(physics::toB2(e.pose.position), e.pose.angle);  // refreshes bounds
  }
  // Box2D does not ask ShouldCollide again for existing contacts by itself.
  if (layerChanged && e.fixture) e.fixture->Refilter();
  e.shapeSeen = e.geometry.shapeVersion();  // `shape` now matches it, or there is no fixture

  if (e.continuous) {
    // Taken before e.pose is replaced below, or the old and new poses would be equal.
    e.previous = e.pose;
    e.hasPrevious = true;
  }
  if (e.kind == BodyKind::Simulated) {
    e.body->SetGravityScale(rb->gravityScale);
    // writeBack() leaves the same velocity in both places, so a difference means game code set it.
    // If both hold (0, -3) and a script writes (0, 5), the body takes that and wakes.
    if (!(rb->velocity == e.writtenVelocity)) {
      e.body->SetLinearVelocity(physics::toB2(rb->velocity));
      e.writtenVelocity = rb->velocity;
      e.body->SetAwake(true);
    }
  } else if (e.kind == BodyKind::Driven && !e.continuous) {
    // Its transform alone places it, so any velocity left from the last step is cleared.
    e.body->SetLinearVelocity(b2Vec2(0, 0));
  }
  // After writeBack() the two poses match, so a simulated body is moved here only when its object
  // was moved from outside.
  if (!(g.pose == e.pose)) {
    e.body->SetTransform(physics::toB2(g.pose.position), g.pose.angle);
    if (e.kind == BodyKind::Simulated) e.body->SetAwake(true);
    e.pose = g.pose;
  }
}

void PhysicsWorld::Impl::writeBack(Entry& e) {
  if (e.kind != BodyKind::Simulated) return;
  Collider2D* c = e.collider.get();
  Rigidbody2D* rb = e.rigidbody.get();
  if (!c || !rb) return;
  Transform& t = c->gameObject().transform();
  b2Vec2 p = e.body->GetPosition();
  // Box2D knows no depth, so the object's own z is kept.
  t.setPosition({p.x, p.y, t.position().z});
  t.setRotation(Quat::fromZ(e.body->GetAngle() * kRadToDeg));
  rb->velocity = physics::fromB2(e.body->GetLinearVelocity());
  e.writtenVelocity = rb->velocity;
  // Read back what the Transform holds, so that only a change by game code counts as one.
  e.pose = e.geometry.update(*c).pose;
}

// ---- the public face ----

PhysicsWorld::PhysicsWorld(Services& services) : services_(services), impl_(std::make_unique<Impl>(services)) {
  services_.physics = this;
  services_.addObserver(this);
}

PhysicsWorld::~PhysicsWorld() {
  services_.removeObserver(this);
  // Another world may have taken the slot since, and it must stay registered.
  if (services_.physics == this) services_.physics = nullptr;
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= layers::Count || b < 0 || b >= layers::Count) {
    logWarn("physics: layer pair (" + std::to_string(a) + ", " + std::to_string(b) + ") is outside 0..31; ignored");
    return;
  }
  // Bit y of masks[x] says that x meets y. Switching off (2, 3) clears bit 3 of masks[2] and bit 2
  // of masks[3], keeping the table symmetric.
  auto set = [&](int x, int y) {
    impl_->masks[x] = collide ? impl_->masks[x] | (1u << y) : impl_->masks[x] & ~(1u << y);
  };
  set(a, b);
  set(b, a);
  for (auto& e : impl_->entries)
    if (e && e->fixture) e->fixture->Refilter();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || a >= layers::Count || b < 0 || b >= layers::Count) return false;
  return impl_->layersMeet(a, b);
}

void PhysicsWorld::setGravity(Vec2 gravity) {
  if (!isFinite(gravity)) {
    logWarn("physics: non-finite gravity ignored");
    return;
  }
  impl_->world.SetGravity(physics::toB2(gravity));
}

// Not entries.size(), which still counts the slots emptied since the last step.
size_t PhysicsWorld::colliderCount() const { return impl_->liveCount; }

void PhysicsWorld::addCollider(Collider2D& collider) {
  // Adding twice changes nothing, and removal is just as tolerant, so onDisable and
  // objectDeactivated may come in either order.
  if (impl_->holds(collider.entry_)) return;
  collider.entry_ = &impl_->add(collider);
}

void PhysicsWorld::removeCollider(Collider2D& collider) {
  if (impl_->holds(collider.entry_)) impl_->remove(*collider.entry_);
}

// The entries of one object, from its own components: no walk over the world.
void PhysicsWorld::Impl::entriesOf(GameObject& object, std::vector<Entry*>& out) const {
  out.clear();
  for (auto& component : object.components())
    if (auto* c = dynamic_cast<Collider2D*>(component.get()); c && holds(c->entry_)) out.push_back(c->entry_);
  std::sort(out.begin(), out.end(), [](const Entry* a, const Entry* b) { return a->id < b->id; });
}

void PhysicsWorld::rigidbodyChanged(GameObject& object) {
  impl_->entriesOf(object, impl_->ofObject);
  for (Entry* e : impl_->ofObject) {
    e->rigidbody = nullptr;
    // The next sync() looks up the Rigidbody2D again and rebuilds the body even if its kind turns
    // out the same.
    e->needsBody = true;
  }
}

void PhysicsWorld::objectDeactivated(GameObject& object) {
  // Colliders unregister in onDisable; this catches any the object still holds.
  impl_->entriesOf(object, impl_->ofObject);
  for (Entry* e : impl_->ofObject) impl_->remove(*e);
}

void PhysicsWorld::objectDestroyed(GameObject& object) { objectDeactivated(object); }

void PhysicsWorld::fixedStep(float dt) {
  Impl& w = *impl_;
  // The loops below use every slot without a null check, so no collider may be removed until
  // deliver() runs.
  w.compact();
  for (auto& e : w.entries) w.sync(*e);
  w.world.Step(dt, kVelocityIterations, kPositionIterations);
  for (auto& e : w.entries) {
    if (e->kind == BodyKind::Simulated) w.writeBack(*e);
    if (e->continuous) w.sweep(*e);
  }
  // Must come before deliver(): the raw contacts point at entries, and handlers may remove those.
  w.translateRaw();
  w.deliver();
}

// Tests current transforms rather than the bodies, so a move since the last step counts. Hits are
// appended to `out`, smallest z first and, at equal z, highest rank first: ranks 5 and 9 come out
// as 9, 5.
void PhysicsWorld::overlapPoint(Vec2 world, std::vector<Collider2D*>& out) const {
  struct Hit {
    Collider2D* collider;
    float z;
    uint64_t rank;
  };
  std::vector<Hit> hits;
  for (auto& e : impl_->entries) {
    if (!e) continue;
    Collider2D* c = e->collider.get();
    if (c && c->isActiveAndEnabled() && c->overlapPoint(world))
      hits.push_back({c, c->gameObject().transform().position().z, 0});
  }
  // Ranks only break ties, so a single hit does without them.
  if (hits.size() > 1) {
    for (Hit& h : hits) {
      uint64_t rank = impl_->rankOf(&h.collider->gameObject());
      h.rank = rank == ~0ull ? 0 : rank;  // outside the loaded scenes: as the oldest
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.z != b.z ? a.z < b.z : a.rank > b.rank; });
  }
  for (const Hit& h : hits) out.push_back(h.collider);
}

}  // namespace engine
