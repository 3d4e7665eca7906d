/*
 * create() records each copy of the template in all_; idle_ holds those ready for reuse and
 * pending_ those waiting for a timed return. Spawn takes from the back of idle_ and builds only
 * when it is empty; Despawn returns an object at once or leaves it to update(). The lists hold
 * handles, so an object destroyed elsewhere leaves a dead entry, which Spawn sweeps out before it
 * picks.
 */
#include "engine/kit/ObjectPool.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/time/Time.h"

namespace engine {

ObjectPool::ObjectPool(ObjectTemplate objectTemplate, int preload)
    : template_(std::move(objectTemplate)), preload_(std::max(0, preload)) {}

void ObjectPool::awake() {
  if (!template_) logError("object pool \"" + gameObject().name() + "\": no template; it hands out empty objects");
  for (int i = 0; i < preload_; ++i) {
    GameObject& o = create({}, {});
    o.setActive(false);
    idle_.emplace_back(o);
  }
}

GameObject& ObjectPool::create(Vec3 position, Quat rotation) {
  GameObject& o = scene().instantiate(template_, position, rotation);
  all_.emplace_back(o);
  return o;
}

double ObjectPool::now() const {
  const Time* time = services().time;
  return time ? time->time() : 0.0;
}

// An object marked for destruction still has a valid handle, but handing it out would give the
// caller something about to vanish, so it counts as dead too.
void ObjectPool::forgetDead() {
  auto dead = [](const Handle<GameObject>& h) { return !h || h->destroyPending(); };
  std::erase_if(all_, dead);
  std::erase_if(idle_, dead);
  std::erase_if(pending_, [&](const Pending& p) { return dead(p.object); });
}

GameObject& ObjectPool::Spawn(Vec3 position, Quat rotation) {
  forgetDead();
  GameObject* object = nullptr;
  if (!idle_.empty()) {
    object = idle_.back().get();
    idle_.pop_back();
    // Placed before it is activated, so it is never active at the spot where it was last used.
    object->transform().setPosition(position);
    object->transform().setRotation(rotation);
    object->setActive(true);
  } else {
    object = &create(position, rotation);
  }
  Handle<GameObject> alive(object);
  std::vector<PooledObject*> listeners;
  object->getComponentsInChildren(listeners);
  for (PooledObject* l : listeners) {
    if (!alive) break;  // a listener destroyed it on the spot
    l->onSpawned(*this);
  }
  return *object;
}

void ObjectPool::Despawn(GameObject& object, float delay) {
  if (!owns(object)) {
    logWarn("object pool \"" + gameObject().name() + "\": \"" + object.name() + "\" is not one of its objects");
    return;
  }
  // The last call wins: a delay of 5 followed by a delay of 1 leaves a single entry, due in 1
  // second.
  std::erase_if(pending_, [&](const Pending& p) { return p.object == &object; });
  // Without a clock there is no game time to wait in.
  if (!(delay > 0) || !std::isfinite(delay) || !services().time) {
    takeBack(object);
    return;
  }
  pending_.push_back({Handle<GameObject>(object), now() + delay});
}

void ObjectPool::takeBack(GameObject& object) {
  std::erase_if(pending_, [&](const Pending& p) { return p.object == &object; });
  // A second entry in idle_ would let two Spawn calls hand out the same object.
  if (std::any_of(idle_.begin(), idle_.end(), [&](const Handle<GameObject>& h) { return h == &object; })) return;
  // A borrower may have parented it; it must not die with the borrower.
  if (object.transform().parent()) object.transform().setParent(nullptr, true);
  object.setActive(false);
  idle_.emplace_back(object);
}

void ObjectPool::update() {
  if (pending_.empty()) return;
  double t = now();
  // Kept between frames: taking objects back allocates nothing once it has grown.
  std::vector<Handle<GameObject>> due;
  due.swap(dueScratch_);
  // The due objects are gathered first because takeBack() erases from pending_, which would break
  // a loop running over it.
  for (const Pending& p : pending_)
    if (p.due <= t) due.push_back(p.object);
  for (Handle<GameObject>& h : due)
    if (GameObject* o = h.get(); o && !o->destroyPending()) takeBack(*o);
  // takeBack() has already removed the entries it handled; this drops those whose object is gone
  // or was being destroyed.
  std::erase_if(pending_, [&](const Pending& p) { return !p.object || p.due <= t; });
  due.clear();
  dueScratch_.swap(due);
}

void ObjectPool::onDestroy() {
  // all_ also covers the objects still handed out, so borrowers lose theirs here.
  for (Handle<GameObject>& h : all_)
    if (GameObject* o = h.get()) scene().destroy(*o);
  all_.clear();
  idle_.clear();
  pending_.clear();
}

int ObjectPool::idleCount() const {
  return static_cast<int>(
      std::count_if(idle_.begin(), idle_.end(), [](const Handle<GameObject>& h) { return h && !h->destroyPending(); }));
}

int ObjectPool::spawnedCount() const {
  int live = static_cast<int>(
      std::count_if(all_.begin(), all_.end(), [](const Handle<GameObject>& h) { return h && !h->destroyPending(); }));
  // Idle objects are in all_ as well: 5 live with 2 idle makes 3 spawned. One waiting out its
  // delay still counts as spawned.
  return live - idleCount();
}

bool ObjectPool::owns(const GameObject& object) const {
  return std::any_of(all_.begin(), all_.end(), [&](const Handle<GameObject>& h) { return h.get() == &object; });
}

}  // namespace engine
