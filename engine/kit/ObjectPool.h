#pragma once
// Hands out copies of one template and takes them back for reuse, so effects that fire
// on every shot or hit are built once. Pooled objects are root objects of the pool's
// scene: they die with the scene, and with the pool when it is destroyed. Hold them by
// Handle; a pooled object destroyed by someone else is simply forgotten.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Quat.h"

namespace engine {

class GameObject;
class ObjectPool;

// Components of a pooled template may implement this to hear when they are handed out.
class PooledObject {
 public:
  virtual ~PooledObject() = default;
  // Called on the active components of the object's hierarchy after it was placed and
  // activated; `pool` is the one that handed it out.
  virtual void onSpawned(ObjectPool& pool) = 0;
};

class ObjectPool final : public Behaviour {
 public:
  // `preload` objects are built (inactive) when the pool awakes.
  explicit ObjectPool(ObjectTemplate objectTemplate, int preload = 0);

  // An idle object, or a new one when none is idle, active at this world placement. The
  // reference is transient: keep a Handle.
  GameObject& Spawn(Vec3 position, Quat rotation = {});
  // Takes the object back after `delay` seconds of game time (at once for 0). A later
  // call replaces an earlier pending one. The wait is checked in the pool's update, so it
  // pauses while the pool's object is inactive. Objects of other pools are left alone.
  void Despawn(GameObject& object, float delay = 0);

  const ObjectTemplate& objectTemplate() const { return template_; }
  int idleCount() const;
  int spawnedCount() const;  // handed out and not yet taken back
  bool owns(const GameObject& object) const;

  void awake() override;
  void update() override;
  void onDestroy() override;  // its objects are destroyed at the end of the next frame

 private:
  struct Pending {
    Handle<GameObject> object;
    double due;
  };
  GameObject& create(Vec3 position, Quat rotation);
  void takeBack(GameObject& object);
  double now() const;
  void forgetDead();

  ObjectTemplate template_;
  int preload_;
  std::vector<Handle<GameObject>> all_;
  std::vector<Handle<GameObject>> idle_;
  std::vector<Pending> pending_;
  std::vector<Handle<GameObject>> dueScratch_;  // update()'s list, kept
};

}  // namespace engine
