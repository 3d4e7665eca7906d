#pragma once
// A named, tagged node of a scene with a Transform and components. Objects are owned by
// their scene; keep Handle<GameObject> across frames, never raw pointers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  // Marked by Destroy; still present until the end of the frame.
  bool destroyPending() const { return destroyPending_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    attach(std::move(owned));
    return component;
  }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // Depth first, this object included; inactive objects only with includeInactive.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (auto* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    getComponents(out);
    for (Transform* c : transform_.children()) c->gameObject().getComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  void attach(std::unique_ptr<Component> component);
  void awakeAndEnable(Behaviour& b);
  void propagateActivation(bool nowActive, bool isRoot);
  void disableAll();
  void notifyDestroyed();
  void detachComponent(Component& c);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool building_ = false;  // inside a template or scene build: awake waits for the end
  bool destroyPending_ = false;
  uint64_t sceneOrder_ = 0;  // grows with each object that joins the scene
  size_t slot_ = 0;          // index in the scene's list, kept by the scene
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

}  // namespace engine
