#pragma once
// 2D triggers and collisions on Box2D. Each fixed step:
//   1. every body is synced from its Transform (static, kinematic and continuous ones
//      by SetTransform; see Rigidbody2D for dynamic ones), shapes follow scale changes;
//   2. the world steps; continuous bodies are swept along the path they moved;
//   3. contact events are delivered to the behaviours on both objects, after the step and
//      never inside a Box2D callback, in the order contacts began (along a swept path,
//      path order), ties broken by object creation order; within a pair the
//      older object hears first.
// Triggers: a pair with a trigger touches unless both are static; it sends
// onTriggerEnter2D once and onTriggerExit2D once. Solid pairs send onCollisionEnter2D
// with the normal of the first contact point, pointing from the other object to this one.
// An event is dropped when an earlier handler destroyed (or marked for destroy) or
// deactivated either object or disabled its collider. A collider that goes away (object
// destroyed or deactivated, collider disabled) ends its contacts silently; one that
// shrinks below the minimum size or changes isTrigger ends them with exits.
// Layers: GameObject::layer() in 0..31 (see PhysicsLayers.h), all pairs meet by default.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Services.h"
#include "engine/time/FrameSystem.h"

namespace engine {

class Collider2D;

class PhysicsWorld final : public FrameSystem, public LifecycleObserver {
 public:
  // Registers itself in `services` (physics slot and observers); both must outlive it.
  explicit PhysicsWorld(Services& services);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Out-of-range layers are refused with a log line.
  void setLayerCollision(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;
  void setGravity(Vec2 gravity);  // default (0, -9.81); scaled per body by gravityScale

  // Colliders (triggers too) containing the world point, topmost first: lower world z
  // first (z points into the screen), then the newer object first. Appends to `out`.
  void overlapPoint(Vec2 world, std::vector<Collider2D*>& out) const;

  size_t colliderCount() const;

  void fixedStep(float dt) override;
  void objectDeactivated(GameObject& object) override;
  void objectDestroyed(GameObject& object) override;

  // Called by the components themselves.
  void addCollider(Collider2D& collider);
  void removeCollider(Collider2D& collider);
  void rigidbodyChanged(GameObject& object);

  struct Impl;

 private:
  Services& services_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
