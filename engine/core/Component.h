#pragma once
// Components live on a GameObject. Behaviours are the components the engine calls:
//   awake      once, when the object is first active (right away when added to a live
//              object; after the whole template is built when instantiated)
//   onEnable / onDisable   whenever the behaviour starts or stops being active and enabled
//   start      once, before the first fixed step or update after it became enabled
//   fixedUpdate, update, lateUpdate   per fixed step / per frame, while active and enabled
//   onDestroy  once, when the object or the component is destroyed
// Contact hooks are called by the physics layer; pointer hooks live in PointerHandler.

#include <string>

#include "engine/core/Events.h"
#include "engine/core/Handle.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
struct Services;
class Behaviour;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  Services& services() const;

  template <class T>
  T* getComponent() const;

  // This component as a Behaviour, or none; decided once when it is added, so the frame's
  // passes over every component need no cast.
  Behaviour* asBehaviour() const { return behaviour_; }

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
  Behaviour* behaviour_ = nullptr;
};

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // `other` is transient: valid during the call only.
  virtual void onTriggerEnter2D(GameObject& /*other*/) {}
  virtual void onTriggerExit2D(GameObject& /*other*/) {}
  virtual void onCollisionEnter2D(const Collision2D& /*collision*/) {}

 private:
  friend class GameObject;
  friend class Scene;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable called and onDisable not yet
  bool destroyed_ = false;
};

}  // namespace engine
