/*
 * Drives components through attaching, waking, enabling, disabling and dying, while the scene owns
 * the objects and decides when they go. An object counts as active only if its own flag and those
 * of all its ancestors are set. The flags awoken_, live_ and destroyed_ change before the matching
 * callback runs, so a callback that re-enters this code does not fire it twice.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Services.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  component->behaviour_ = dynamic_cast<Behaviour*>(component.get());
  ++scene_->structureVersion_;
  Component& c = *component;
  components_.push_back(std::move(component));
  scene_->announceAttached(c);
  // During a build the component stays asleep until Scene::build has the whole hierarchy.
  // Otherwise awake and onEnable run inside addComponent, before the caller gets its reference
  // back.
  if (building_) return;
  if (auto* b = c.asBehaviour(); b && activeInHierarchy()) awakeAndEnable(*b);
}

void GameObject::awakeAndEnable(Behaviour& b) {
  if (b.destroyed_) return;
  if (!b.awoken_) {
    b.awoken_ = true;
    b.awake();
  }
  // awake may have deactivated the object or disabled the behaviour.
  if (b.enabled_ && !b.live_ && !b.destroyed_ && activeInHierarchy()) {
    b.live_ = true;
    b.onEnable();
  }
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent the flag flips without callbacks, as the effective state stays
  // inactive; propagation from the parent picks the new value up later.
  bool parentActive = !transform_.parent() || transform_.parent()->gameObject().activeInHierarchy();
  activeSelf_ = active;
  if (parentActive && !building_) propagateActivation(active, true);
}

// Called for a subtree whose effective activity just changed to `nowActive`. Children that
// are themselves inactive keep their state.
void GameObject::propagateActivation(bool nowActive, bool isRoot) {
  if (!isRoot && !activeSelf_) return;
  if (nowActive) {
    // Walked by index with the size read each round: a callback may add components, which can
    // reallocate the vector and would break iterators.
    for (size_t i = 0; i < components_.size(); ++i)
      if (auto* b = components_[i]->asBehaviour()) awakeAndEnable(*b);
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      auto* b = components_[i]->asBehaviour();
      if (b && b->live_) {
        b->live_ = false;
        b->onDisable();
      }
    }
    for (auto* o : scene_->services().observers) o->objectDeactivated(*this);
  }
  // Copy: a callback may reparent.
  std::vector<Transform*> children = transform_.children();
  for (Transform* c : children) c->gameObject().propagateActivation(nowActive, false);
}

void GameObject::disableAll() {
  for (size_t i = 0; i < components_.size(); ++i) {
    auto* b = components_[i]->asBehaviour();
    if (b && b->live_) {
      b->live_ = false;
      b->onDisable();
    }
  }
}

void GameObject::notifyDestroyed() {
  for (size_t i = 0; i < components_.size(); ++i) {
    auto* b = components_[i]->asBehaviour();
    if (b && !b->destroyed_) {
      b->destroyed_ = true;
      // A behaviour that never woke gets no onDestroy, but observers still hear of it.
      if (b->awoken_) b->onDestroy();
      for (auto* o : scene_->services().observers) o->behaviourDestroyed(*b);
    }
  }
  for (auto* o : scene_->services().observers) o->objectDestroyed(*this);
}

void GameObject::detachComponent(Component& c) {
  ++scene_->structureVersion_;
  if (auto* b = c.asBehaviour(); b && !b->destroyed_) {
    if (b->live_) {
      b->live_ = false;
      b->onDisable();
    }
    b->destroyed_ = true;
    if (b->awoken_) b->onDestroy();
    for (auto* o : scene_->services().observers) o->behaviourDestroyed(*b);
  }
  // Erasing frees the component, so `c` dangles from here on; callbacks and observers had to come
  // first.
  components_.erase(std::remove_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == &c; }),
                    components_.end());
}

}  // namespace engine
