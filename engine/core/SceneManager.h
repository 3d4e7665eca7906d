#pragma once
// Scenes by name. A load is queued and applied at the end of the frame, like every other
// structural change; objects moved with keepAcrossLoads live in a scene of their own.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

struct Services;

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  explicit SceneManager(Services& services);
  ~SceneManager();

  void registerScene(std::string name, Builder builder);
  bool hasScene(const std::string& name) const;
  // The registered scene names, in registration order (the build order).
  const std::vector<std::string>& buildOrder() const { return order_; }

  // Queues a load; the current scene is replaced at the end of the frame. False (and a
  // log line) for an unknown name.
  bool loadScene(const std::string& name);
  // Loads at once; for start-up and tests.
  bool loadSceneNow(const std::string& name);
  bool loadPending() const { return !pending_.empty(); }

  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return *persistent_; }
  // Moves a root object into the scene that survives loads.
  void keepAcrossLoads(GameObject& root);

  // Every loaded scene: the persistent one first, then the active one.
  template <class F>
  void forEachScene(F&& f) const {
    f(*persistent_);
    if (active_) f(*active_);
  }
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    forEachScene([&](Scene& s) {
      if (!found) found = s.findObjectOfType<T>(includeInactive);
    });
    return found;
  }
  GameObject* find(std::string_view name, bool includeInactive = false) const;

  // Where a live object comes when forEachScene and each scene's forEachObject walk every
  // object (larger is later), without a search; objects of no loaded scene come last.
  uint64_t walkRank(const GameObject& object) const;

  // Told of every component added to an object of a loaded scene from now on, so that a
  // system keeps its list of one kind of component instead of searching the scenes. Not
  // told of removals: keep handles. Listeners live as long as the manager.
  using AttachedListener = std::function<void(Component&)>;
  void onComponentAttached(AttachedListener l) { attachedListeners_.push_back(std::move(l)); }

  using LoadedListener = std::function<void(Scene&)>;
  void onSceneLoaded(LoadedListener l) { loadedListeners_.push_back(std::move(l)); }

  // End of the frame: applies the queued load, if any.
  void applyPendingLoad();

 private:
  Services& services_;
  std::map<std::string, Builder> builders_;
  std::vector<std::string> order_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::string pending_;
  std::vector<LoadedListener> loadedListeners_;
  std::vector<AttachedListener> attachedListeners_;
};

}  // namespace engine
