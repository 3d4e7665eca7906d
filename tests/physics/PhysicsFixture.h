#pragma once
// A bare engine with a physics world, and small behaviours that record contacts and fly
// like the game's bullet (moved in Update by scaled time, reflected by "BottomWall").

#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/core/EngineFixture.h"

namespace engine::testing {

struct PhysicsCore : EngineCore {
  PhysicsWorld physics{services};  // in the core: the scenes unregister colliders on teardown
  void addSystems(FrameLoop& loop) { loop.addSystem(&physics); }
};

struct PhysicsEngine : EngineOver<PhysicsCore> {
  GameObject& object(const std::string& name, Vec2 at, int layer = layers::Default) {
    GameObject& go = scene().createObject(name);
    go.transform().setPosition({at, 0});
    go.setLayer(layer);
    return go;
  }
  GameObject& trigger(const std::string& name, Vec2 at, float radius, int layer = layers::Default) {
    GameObject& go = object(name, at, layer);
    go.addComponent<CircleCollider2D>(radius).isTrigger = true;
    return go;
  }
  GameObject& wall(const std::string& name, Vec2 at, Vec2 size = {2, 0.3f}) {
    GameObject& go = object(name, at, layers::Wall);
    go.setTag("BottomWall");
    go.addComponent<BoxCollider2D>(size);
    return go;
  }
};

// Appends "self>event:other" to a shared log.
struct ContactLog : Behaviour {
  std::vector<std::string>* log;
  std::vector<Collision2D> hits;
  explicit ContactLog(std::vector<std::string>* l) : log(l) {}
  void note(const char* what, GameObject& other) {
    log->push_back(gameObject().name() + ">" + what + ":" + other.name());
  }
  void onTriggerEnter2D(GameObject& other) override { note("enter", other); }
  void onTriggerExit2D(GameObject& other) override { note("exit", other); }
  void onCollisionEnter2D(const Collision2D& c) override {
    hits.push_back(c);
    note("hit", *c.other);
  }
};

// Flies like the game's bullet: position += direction * speed * scaled dt, in Update.
struct Flyer : Behaviour {
  Vec2 direction;
  float speed = 10;
  explicit Flyer(Vec2 d) : direction(d) {}
  void update() override {
    Vec3 p = transform().position();
    transform().setPosition(p + Vec3{direction * (speed * services().time->deltaTime()), 0});
  }
  void onCollisionEnter2D(const Collision2D& c) override {
    if (!c.other->compareTag("BottomWall")) return;
    Vec2 d = direction.normalized();
    direction = d - c.normal * (2 * dot(d, c.normal));
  }
};

inline GameObject& bullet(PhysicsEngine& e, Vec2 at, Vec2 direction, std::vector<std::string>* log,
                          bool continuous = true) {
  GameObject& go = e.object("bullet", at, layers::Bullet);
  go.addComponent<Rigidbody2D>(RigidbodyType2D::Kinematic, continuous);
  go.addComponent<CircleCollider2D>(0.1f);
  go.addComponent<Flyer>(direction);
  if (log) go.addComponent<ContactLog>(log);
  return go;
}

}  // namespace engine::testing
