#pragma once
// The dart launcher: a hazard that fires a dart towards its aim marker every shootDelay
// seconds of game time. Its tween controller does not move it; it only hands the level
// record's timings over (waitTime is the delay, movementVelocity the dart speed).

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Quat.h"
#include "engine/routines/Routine.h"
#include "game/Barrels/HazardController.h"

namespace game {

class BlowGunController : public HazardController {
 public:
  float shootDelay = 10;  // seconds between darts
  float dartSpeed = 10;   // world units per second
  bool canShoot = false;  // a dart leaves on the next frame while true
  engine::ObjectTemplate dartTemplate;
  // Aim marker, a child: darts fly from the launcher's centre towards it.
  engine::Handle<engine::GameObject> direction;

  engine::Vec2 DartPosition() const;
  engine::Vec2 ShootingDirection() const;
  engine::Quat DartOrientation() const;
  void EnableShoot() { canShoot = true; }

  void update() override;

 private:
  engine::Routine WaitNextDartShoot();
};

class BlowGunTweener : public HazardTweener {
 public:
  engine::Handle<BlowGunController> hazardController;
  void EnableTween() override;
};

// One dart: flies straight in game time until it leaves the view.
class DartHazardController : public engine::Behaviour {
 public:
  float dartSpeed = 3;
  engine::Vec2 movingDirection;
  bool stop = true;
  engine::Vec2 dartPos;

  void SetSpeed(float speed) { dartSpeed = speed; }

  // At creation, so its first physics step already sees the dart's launch size.
  void awake() override;
  void update() override;

 private:
  // Seconds a dart that cannot move stays before it is taken away.
  static constexpr float kStillDartLifetime = 3.0f;
  float age_ = 0;
  engine::Handle<engine::GameObject> mainCamera_;
};

}  // namespace game
