/*
 * Owns the objects of a scene and runs their creation, frame passes and destruction. New objects
 * are appended to objects_, and inside a build their awake calls wait until the outermost build
 * ends. Destroying an object empties its slot instead of shifting the list, so passes and lookups
 * have to skip null entries until flushDestroys closes the gaps. Queued destroys also wait for
 * that flush, which brings the current time along.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Services.h"

namespace engine {

Scene::Scene(std::string name, Services& services) : name_(std::move(name)), services_(services) {}

Scene::~Scene() {
  // Tear down as a whole: disable everything, then destroy, roots first.
  for (auto& o : objects_)
    if (o && o->activeInHierarchy()) o->disableAll();
  for (auto& o : objects_)
    if (o) o->notifyDestroyed();
  // Links are cut before the objects are freed one by one, so no transform is left pointing at a
  // freed neighbour.
  for (auto& o : objects_)
    if (o) o->transform_.parent_ = nullptr, o->transform_.children_.clear();
  objects_.clear();
}

void Scene::registerNew(std::unique_ptr<GameObject> object) {
  ++structureVersion_;
  // The handle in built_ lets the end of the build skip an object that was destroyed in the
  // meantime.
  if (buildDepth_ > 0) {
    object->building_ = true;
    built_.emplace_back(object.get());
  }
  append(std::move(object));
}

void Scene::append(std::unique_ptr<GameObject> object) {
  object->scene_ = this;
  object->sceneOrder_ = nextOrder_++;
  object->slot_ = objects_.size();
  objects_.push_back(std::move(object));
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& go = *owned;
  registerNew(std::move(owned));
  if (parent) go.transform().setParent(parent, false);
  return go;
}

void Scene::build(const std::function<void(Scene&)>& builder) {
  ++buildDepth_;
  builder(*this);
  // Builds nest, for example when a builder calls instantiate: depth goes 2 to 1 and returns here,
  // and the outer call wakes both batches together.
  if (--buildDepth_ > 0) return;
  std::vector<Handle<GameObject>> built;
  // Taken out of the member first, because an awake below may start a build of its own, which
  // fills built_ again.
  built.swap(built_);
  // All flags drop before the first awake, so an awake that activates or extends a later object of
  // the batch takes effect at once.
  for (auto& h : built)
    if (h) h->building_ = false;
  // Awake in creation order; inactive objects wait for their first activation.
  for (auto& h : built)
    if (GameObject* go = h.get(); go && go->activeInHierarchy())
      for (size_t i = 0; i < go->components_.size(); ++i)
        if (auto* b = go->components_[i]->asBehaviour()) go->awakeAndEnable(*b);
}

GameObject& Scene::instantiate(const ObjectTemplate& tmpl, Vec3 position, Quat rotation, Transform* parent) {
  GameObject* root = nullptr;
  build([&](Scene& s) {
    root = &s.createObject(tmpl.name());
    tmpl.build(*root);
    if (parent) root->transform().setParent(parent, false);
    // Set after the template has run, so these values replace any the template gave the root, and
    // before the build ends, so awake already sees them.
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
  });
  return *root;
}

// The delay counts from now_, the time of the last flush: with now_ at 10 and a delay of 2, a
// flush at 11.9 queues the object again and one at 12 destroys it. Only an undelayed call sets
// destroyPending_. An object queued twice is harmless, as the second handle reads null by then.
void Scene::destroy(GameObject& object, float delay) {
  if (delay <= 0) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    pendingObjects_.push_back({Handle<GameObject>(object), now_, false});
  } else {
    pendingObjects_.push_back({Handle<GameObject>(object), now_ + delay, true});
  }
}

void Scene::destroy(Component& component) { pendingComponents_.emplace_back(component); }

void Scene::destroyImmediate(GameObject& object) { destroyNow(object); }

void Scene::destroyNow(GameObject& object) {
  ++object.scene_->structureVersion_;
  // Children go first so that every onDestroy still sees its parent.
  std::vector<Transform*> children = object.transform().children();
  // Iterates over a copy, since each recursive call detaches its child from this transform.
  for (Transform* c : children) destroyNow(c->gameObject());
  // Runs while the object still hangs on its parent, so onDisable and onDestroy see the hierarchy
  // intact.
  if (object.activeInHierarchy()) object.disableAll();
  object.notifyDestroyed();
  if (Transform* p = object.transform().parent()) p->detachChild(&object.transform());
  object.transform_.parent_ = nullptr;
  // The object's own scene: a destroy may be queued through another one.
  Scene& home = *object.scene_;
  VX_ASSERT(home.objects_[object.slot_].get() == &object, "an object's slot is kept up to date");
  // Only the slot is emptied: erasing it would shift later objects under a running pass and make
  // their slot_ wrong.
  home.objects_[object.slot_].reset();
  home.hasHoles_ = true;
}

// Each queue is swapped out before it is worked through, because callbacks may queue more. Objects
// queued by a dying component still go in this flush; whatever the destruction of an object queues
// waits for the next one.
void Scene::flushDestroys(double now) {
  now_ = now;
  if (!pendingComponents_.empty()) {
    std::vector<Handle<Component>> pending;
    pending.swap(pendingComponents_);
    for (auto& h : pending)
      if (Component* c = h.get()) c->gameObject().detachComponent(*c);
  }
  if (!pendingObjects_.empty()) {
    std::vector<PendingDestroy> pending;
    pending.swap(pendingObjects_);
    for (auto& p : pending) {
      GameObject* go = p.object.get();
      if (!go) continue;
      if (p.afterDelay && p.due > now) {
        pendingObjects_.push_back(p);
        continue;
      }
      destroyNow(*go);
    }
  }
  if (hasHoles_) {
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    // Closing gaps moves objects down, for example from slot 2 to 1 when slot 1 was empty, so
    // every slot_ is renumbered. A pass running at that moment would skip objects, so flush
    // between passes.
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
    hasHoles_ = false;
  }
}

// Returns the first match in list order; an object already marked for destruction is still found
// until the flush.
GameObject* Scene::find(std::string_view name, bool includeInactive) const {
  for (auto& o : objects_)
    if (o && o->name() == name && (includeInactive || o->activeInHierarchy())) return o.get();
  return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o && o->tag() == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

void Scene::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  for (auto& o : objects_)
    if (o && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
}

void Scene::roots(std::vector<GameObject*>& out) const {
  for (auto& o : objects_)
    if (o && !o->transform().parent()) out.push_back(o.get());
}

// The size of the list would also count emptied slots.
size_t Scene::objectCount() const {
  return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return o != nullptr; }));
}

void Scene::moveTo(GameObject& root, Scene& target) {
  if (&target == this) return;
  ++structureVersion_;
  ++target.structureVersion_;
  root.transform().setParent(nullptr, true);
  std::vector<GameObject*> subtree{&root};
  // Gathers the subtree level by level; indexing is needed because the vector grows during the
  // walk.
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Transform* c : subtree[i]->transform().children()) subtree.push_back(&c->gameObject());
  for (GameObject* go : subtree) {
    if (go->scene_ != this) continue;  // a child parented across scenes stays where it is
    // Leaves an empty slot here, while append assigns the new scene, order and slot. No enable or
    // disable callbacks run, so behaviours keep their state.
    target.append(std::move(objects_[go->slot_]));
    hasHoles_ = true;
  }
}

// Called from attach before the component can wake, so listeners see it ahead of its awake.
void Scene::announceAttached(Component& component) {
  if (attachedListeners_)
    for (auto& l : *attachedListeners_) l(component);
}

template <class F>
void Scene::forEachBehaviour(F&& f) {
  // Objects and components created during the pass wait for the next frame.
  size_t count = objects_.size();
  for (size_t i = 0; i < count && i < objects_.size(); ++i) {
    GameObject* go = objects_[i].get();
    if (!go || go->building_ || !go->activeInHierarchy()) continue;
    size_t n = go->components_.size();
    for (size_t k = 0; k < n && k < go->components_.size(); ++k) {
      auto* b = go->components_[k]->asBehaviour();
      if (b && b->live_ && !b->destroyed_) {
        f(*b);
        // The callback may have freed the object, so `go` is only compared with its slot here and
        // not dereferenced until the match shows it still exists.
        if (objects_.size() <= i || objects_[i].get() != go) break;  // destroyed mid-pass
        if (!go->activeInHierarchy()) break;
      }
    }
  }
}

void Scene::runStarts() {
  forEachBehaviour([](Behaviour& b) {
    if (!b.started_) {
      // Set before the call and never cleared here, so disabling and enabling again does not bring
      // a second start.
      b.started_ = true;
      b.start();
    }
  });
}

void Scene::runFixedUpdate() {
  forEachBehaviour([](Behaviour& b) {
    // A behaviour that became live after the last runStarts is held back until the next one has
    // started it; the update passes below do the same.
    if (b.started_) b.fixedUpdate();
  });
}

void Scene::runUpdate() {
  forEachBehaviour([](Behaviour& b) {
    if (b.started_) b.update();
  });
}

// A separate pass: when run after runUpdate, it begins once the updates of all objects are done.
void Scene::runLateUpdate() {
  forEachBehaviour([](Behaviour& b) {
    if (b.started_) b.lateUpdate();
  });
}

}  // namespace engine
