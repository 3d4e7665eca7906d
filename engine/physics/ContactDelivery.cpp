// Turning the step's contacts into behaviour calls: Box2D's reports become events through
// the contact book, then everything is sorted (when in the step, then creation order)
// and sent, checking before every call that both objects can still hear it.

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/physics/WorldState.h"

namespace engine {

using physics::Entry;
using physics::EventKind;

namespace {

bool usable(const GameObject* o) { return o && !o->destroyPending() && o->activeInHierarchy(); }

}  // namespace

void PhysicsWorld::Impl::push(EventKind kind, float t, const Entry& a, const Entry& b, Vec2 normal, Vec2 point) {
  events.push_back({kind, t, nextSeq++, a.object, b.object, a.collider, b.collider, normal, point});
}

void PhysicsWorld::Impl::translateRaw() {
  std::vector<physics::RawContact> contacts;
  contacts.swap(raw);
  for (const auto& r : contacts) {
    Entry* a = find(r.a);
    Entry* b = find(r.b);
    if (!a || !b) continue;
    uint64_t key = physics::pairKey(r.a, r.b);
    auto it = pairs.find(key);
    if (r.begin && it == pairs.end()) {
      pairs.emplace(key, r.sensor);
      push(r.sensor ? EventKind::TriggerEnter : EventKind::CollisionEnter, 1, *a, *b, r.normal, r.point);
    } else if (!r.begin && it != pairs.end()) {
      bool trigger = it->second;
      pairs.erase(it);
      if (trigger) push(EventKind::TriggerExit, 1, *a, *b);
    }
  }
}

std::unordered_map<const GameObject*, size_t> PhysicsWorld::Impl::creationRanks() const {
  std::unordered_map<const GameObject*, size_t> rank;
  if (!services.scenes) return rank;
  size_t n = 0;
  services.scenes->forEachScene([&](Scene& s) { s.forEachObject([&](GameObject& o) { rank[&o] = n++; }); });
  return rank;
}

void PhysicsWorld::Impl::deliver() {
  if (events.empty()) return;
  std::vector<physics::ContactEvent> list;
  list.swap(events);
  auto rank = creationRanks();
  auto rankOf = [&](const Handle<GameObject>& h) {
    auto it = rank.find(h.get());
    return it == rank.end() ? rank.size() : it->second;
  };
  struct Ordered {
    size_t first, second;  // creation ranks: older object, newer object
    size_t index;
  };
  std::vector<Ordered> order;
  order.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    size_t ra = rankOf(list[i].objectA), rb = rankOf(list[i].objectB);
    order.push_back({std::min(ra, rb), std::max(ra, rb), i});
  }
  std::stable_sort(order.begin(), order.end(), [&](const Ordered& x, const Ordered& y) {
    const auto &ex = list[x.index], &ey = list[y.index];
    if (ex.t != ey.t) return ex.t < ey.t;
    if (x.first != y.first) return x.first < y.first;
    if (x.second != y.second) return x.second < y.second;
    return ex.seq < ey.seq;
  });

  std::vector<Handle<Behaviour>> listeners;
  auto live = [](const physics::ContactEvent& ev) {
    return usable(ev.objectA.get()) && usable(ev.objectB.get()) && ev.colliderA && ev.colliderA->isActiveAndEnabled() &&
           ev.colliderB && ev.colliderB->isActiveAndEnabled();
  };
  auto send = [&](const physics::ContactEvent& ev, bool toA) {
    if (!live(ev)) return;
    GameObject& self = toA ? *ev.objectA : *ev.objectB;
    listeners.clear();
    for (auto& c : self.components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled()) listeners.emplace_back(b);
    for (auto& h : listeners) {
      if (!live(ev) || !h || !h->isActiveAndEnabled()) continue;
      GameObject& other = toA ? *ev.objectB : *ev.objectA;
      switch (ev.kind) {
        case EventKind::TriggerEnter: h->onTriggerEnter2D(other); break;
        case EventKind::TriggerExit: h->onTriggerExit2D(other); break;
        case EventKind::CollisionEnter:
          h->onCollisionEnter2D(Collision2D{&other, toA ? -ev.normal : ev.normal, ev.point});
          break;
      }
    }
  };
  for (const Ordered& o : order) {
    const physics::ContactEvent& ev = list[o.index];
    if (!live(ev)) continue;
    bool aFirst = rankOf(ev.objectA) <= rankOf(ev.objectB);
    send(ev, aFirst);
    send(ev, !aFirst);
  }
}

}  // namespace engine
