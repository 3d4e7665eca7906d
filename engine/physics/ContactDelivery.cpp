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

// Null, dying and inactive objects neither hear nor cause events.
bool usable(const GameObject* o) { return o && !o->destroyPending() && o->activeInHierarchy(); }

}  // namespace

void PhysicsWorld::Impl::push(EventKind kind, float t, const Entry& a, const Entry& b, Vec2 normal, Vec2 point) {
  events.push_back({kind, t, nextSeq++, a.object, b.object, a.collider, b.collider, normal, point});
}

// The pair book decides what is news: a begin for a pair already in it, or an end for one no
// longer in it, is dropped.
void PhysicsWorld::Impl::translateRaw() {
  // Both entries of a contact are alive: nothing is removed between the step and here.
  rawInWork.clear();
  rawInWork.swap(raw);
  for (const auto& r : rawInWork) {
    uint64_t key = physics::pairKey(r.a->id, r.b->id);
    physics::Pair* pair = pairs.find(key);
    if (r.begin && !pair) {
      addPair(key, r.sensor, *r.a, *r.b);
      // Time 1 places these after the exits that dropPairs() pushed with time 0.
      push(r.sensor ? EventKind::TriggerEnter : EventKind::CollisionEnter, 1, *r.a, *r.b, r.normal, r.point);
    } else if (!r.begin && pair) {
      // Read before erasePair(), which removes the pair this pointer refers to. A solid pair
      // leaves the book without an event.
      bool trigger = pair->trigger;
      erasePair(*pair);
      if (trigger) push(EventKind::TriggerExit, 1, *r.a, *r.b);
    }
  }
}

// Without a scene manager every rank is 0 and ties fall to the sequence number; a lost object
// ranks last.
uint64_t PhysicsWorld::Impl::rankOf(const GameObject* object) const {
  if (!services.scenes) return 0;
  return object ? services.scenes->walkRank(*object) : ~0ull;
}

void PhysicsWorld::Impl::deliver() {
  if (events.empty()) return;
  eventsInWork.clear();
  // Handlers may cause new events; these land in the emptied `events` and wait for the next
  // delivery, leaving the list being walked alone.
  eventsInWork.swap(events);
  const std::vector<physics::ContactEvent>& list = eventsInWork;
  auto rankOfHandle = [&](const Handle<GameObject>& h) { return rankOf(h.get()); };
  order.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    uint64_t ra = rankOfHandle(list[i].objectA), rb = rankOfHandle(list[i].objectB);
    // The pair is ordered by rank, so objects ranked 7 and 3 sort as (3, 7) whichever of them is
    // A.
    order.push_back({std::min(ra, rb), std::max(ra, rb), i});
  }
  std::stable_sort(order.begin(), order.end(), [&](const physics::OrderedEvent& x, const physics::OrderedEvent& y) {
    const auto &ex = list[x.index], &ey = list[y.index];
    if (ex.t != ey.t) return ex.t < ey.t;
    if (x.first != y.first) return x.first < y.first;
    if (x.second != y.second) return x.second < y.second;
    return ex.seq < ey.seq;
  });

  auto live = [](const physics::ContactEvent& ev) {
    return usable(ev.objectA.get()) && usable(ev.objectB.get()) && ev.colliderA && ev.colliderA->isActiveAndEnabled() &&
           ev.colliderB && ev.colliderB->isActiveAndEnabled();
  };
  auto send = [&](const physics::ContactEvent& ev, bool toA) {
    if (!live(ev)) return;
    GameObject& self = toA ? *ev.objectA : *ev.objectB;
    // Listeners are gathered before the first call because a handler may add or remove components;
    // each is checked again just before its turn.
    listeners.clear();
    for (auto& c : self.components())
      if (Behaviour* b = c->asBehaviour(); b && b->isActiveAndEnabled()) listeners.emplace_back(b);
    for (auto& h : listeners) {
      if (!live(ev) || !h || !h->isActiveAndEnabled()) continue;
      GameObject& other = toA ? *ev.objectB : *ev.objectA;
      switch (ev.kind) {
        case EventKind::TriggerEnter: h->onTriggerEnter2D(other); break;
        case EventKind::TriggerExit: h->onTriggerExit2D(other); break;
        case EventKind::CollisionEnter:
          // Box2D's normal runs from A to B, so each side receives one pointing from the other
          // object towards itself.
          h->onCollisionEnter2D(Collision2D{&other, toA ? -ev.normal : ev.normal, ev.point});
          break;
      }
    }
  };
  for (const physics::OrderedEvent& o : order) {
    const physics::ContactEvent& ev = list[o.index];
    if (!live(ev)) continue;
    // Ranks are taken again here, since earlier handlers may have changed the scene. The lower
    // rank hears first, and a tie goes to A.
    bool aFirst = rankOfHandle(ev.objectA) <= rankOfHandle(ev.objectB);
    send(ev, aFirst);
    send(ev, !aFirst);
  }
}

}  // namespace engine
