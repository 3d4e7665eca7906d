#pragma once
// The bullet: flies along movingDirection at the game manager's bulletSpeed in game time,
// reflects off "BottomWall" objects, fails on a "Hazard" or when it leaves the view, and
// picks up the scenario star and the gem. Clocks and portals take it themselves.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace game {

class GameManager;

class BulletController : public engine::Behaviour {
 public:
  static engine::Event<> ShotMissed;

  engine::Vec2 movingDirection{0, 1};
  bool stop = false;
  engine::Handle<engine::GameObject> characterImage;
  engine::Handle<engine::GameObject> particleObj;
  engine::Vec2 bulletPos;

  void DespawnBulletTrail();

  void awake() override;
  void start() override;
  void update() override;
  void onTriggerEnter2D(engine::GameObject& other) override;
  void onCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  void Fail(bool onHazard);
  engine::Handle<GameManager> gameController_;
  engine::Handle<engine::GameObject> mainCamera_;
};

}  // namespace game
