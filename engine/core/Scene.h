#pragma once
// A scene owns its objects in creation order and runs their behaviours in that order, so
// every run of the same input is the same. Structural changes wait for the end of the
// frame: Destroy marks, flushDestroys applies.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Quat.h"

namespace engine {

struct Services;

class Scene {
 public:
  Scene(std::string name, Services& services);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Services& services() const { return services_; }

  GameObject& createObject(std::string name, Transform* parent = nullptr);
  GameObject& instantiate(const ObjectTemplate& tmpl, Vec3 position, Quat rotation = {}, Transform* parent = nullptr);
  // Runs a scene builder: awake of everything it creates waits until it returns.
  void build(const std::function<void(Scene&)>& builder);

  // Deferred to the end of the frame (or `delay` seconds of game time later).
  void destroy(GameObject& object, float delay = 0);
  void destroy(Component& component);
  void destroyImmediate(GameObject& object);

  // Active objects only, as the game expects; includeInactive for tools.
  GameObject* find(std::string_view name, bool includeInactive = false) const;
  GameObject* findWithTag(std::string_view tag) const;
  void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_)
      if (o && (includeInactive || o->activeInHierarchy()))
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (auto& o : objects_)
      if (o && (includeInactive || o->activeInHierarchy())) o->getComponents(out);
  }

  // Calls f for every object in creation order, skipping slots emptied this frame.
  template <class F>
  void forEachObject(F&& f) const {
    for (size_t i = 0; i < objects_.size(); ++i)
      if (objects_[i]) f(*objects_[i]);
  }
  // Where one of this scene's objects comes in forEachObject's order (larger is later),
  // without a search.
  uint64_t orderOf(const GameObject& object) const { return object.sceneOrder_; }
  // Root objects in creation order (children follow their parent's child order).
  void roots(std::vector<GameObject*>& out) const;
  size_t objectCount() const;
  // Changes whenever an object or a component is added or removed, so that systems may keep
  // lists of components and rebuild them only when this moves.
  uint64_t structureVersion() const { return structureVersion_; }

  // Moves an object and its children to another scene (objects that outlive a load).
  void moveTo(GameObject& root, Scene& target);

  // Frame phases, called by the frame loop. `now` is the game time of the frame.
  void setNow(double now) { now_ = now; }
  void runStarts();
  void runFixedUpdate();
  void runUpdate();
  void runLateUpdate();
  void flushDestroys(double now);

 private:
  friend class GameObject;
  friend class SceneManager;
  template <class F>
  void forEachBehaviour(F&& f);
  void destroyNow(GameObject& object);
  void registerNew(std::unique_ptr<GameObject> object);
  void append(std::unique_ptr<GameObject> object);
  void announceAttached(Component& component);

  std::string name_;
  Services& services_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  bool hasHoles_ = false;
  int buildDepth_ = 0;
  std::vector<Handle<GameObject>> built_;  // created during a build, awoken at its end
  struct PendingDestroy {
    Handle<GameObject> object;
    double due;
    bool afterDelay;
  };
  std::vector<PendingDestroy> pendingObjects_;
  std::vector<Handle<Component>> pendingComponents_;
  double now_ = 0;
  uint64_t structureVersion_ = 0;
  uint64_t nextOrder_ = 0;
  const std::vector<std::function<void(Component&)>>* attachedListeners_ = nullptr;  // the manager's
};

}  // namespace engine
