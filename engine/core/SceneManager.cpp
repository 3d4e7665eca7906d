/*
 * Keeps two scenes alive side by side, a persistent one made in the constructor and an active one
 * swapped by name. A load only records the name; applyPendingLoad() destroys the old active scene,
 * builds its successor from the registered builder and then tells the loaded listeners. Both
 * scenes point at this manager's list of attached listeners, so one added later reaches them too.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Trace.h"

namespace engine {

SceneManager::SceneManager(Services& services)
    : services_(services), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", services)) {
  persistent_->attachedListeners_ = &attachedListeners_;
}

SceneManager::~SceneManager() {
  // Members would otherwise be destroyed in reverse order, the listener list before the scenes
  // that point at it.
  active_.reset();
  persistent_.reset();
}

void SceneManager::registerScene(std::string name, Builder builder) {
  // Registering a name again replaces its builder but keeps its place in the order.
  if (!builders_.count(name)) order_.push_back(name);
  builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::hasScene(const std::string& name) const { return builders_.count(name) > 0; }

bool SceneManager::loadScene(const std::string& name) {
  if (!hasScene(name)) {
    logError("no scene named \"" + name + "\"");
    return false;
  }
  // A second request before the load is applied replaces the first.
  pending_ = name;
  return true;
}

bool SceneManager::loadSceneNow(const std::string& name) {
  if (!loadScene(name)) return false;
  applyPendingLoad();
  return true;
}

void SceneManager::keepAcrossLoads(GameObject& root) {
  Scene& from = root.scene();
  from.moveTo(root, *persistent_);
}

GameObject* SceneManager::find(std::string_view name, bool includeInactive) const {
  GameObject* found = nullptr;
  forEachScene([&](Scene& s) {
    if (!found) found = s.find(name, includeInactive);
  });
  return found;
}

uint64_t SceneManager::walkRank(const GameObject& object) const {
  // The persistent scene is walked first: its objects rank below every active one's.
  constexpr uint64_t kActive = 1ull << 62;
  // With order 5, an object ranks 5 in the persistent scene and 2^62 + 5 in the active one.
  const Scene& scene = object.scene();
  if (&scene == persistent_.get()) return scene.orderOf(object);
  if (&scene == active_.get()) return kActive | scene.orderOf(object);
  return ~0ull;
}

void SceneManager::applyPendingLoad() {
  if (pending_.empty()) return;
  std::string name;
  // Emptied before the builder and listeners run, so a load they request stays queued for the next
  // call.
  name.swap(pending_);
  active_.reset();
  active_ = std::make_unique<Scene>(name, services_);
  active_->attachedListeners_ = &attachedListeners_;
  if (services_.trace && services_.trace->enabled()) services_.trace->emit("scene", TraceFields{{"name", name}});
  active_->build(builders_[name]);
  for (auto& l : loadedListeners_) l(*active_);
}

}  // namespace engine
