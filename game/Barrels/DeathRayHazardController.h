#pragma once
// The death ray: a hazard that shows its ray (a child with a "Hazard" collider) for
// timeSpawned seconds after every delayTimeSpawn seconds hidden, in game time, for as
// long as it lives. Its tween controller only hands the level record's timings over.

#include "engine/routines/Routine.h"
#include "game/Barrels/HazardController.h"

namespace game {

class DeathRayHazardController : public HazardController {
 public:
  engine::Handle<engine::GameObject> lightning;
  float delayTimeSpawn = 3;     // seconds hidden before the ray shows
  float timeSpawned = 2;        // seconds shown
  bool shootLightning = false;  // not used
  bool isShooting = false;      // not used

  void start() override;

 private:
  engine::Routine DelayShoot();
  engine::Routine TimeActive();
};

class DeathRayHazardTweener : public HazardTweener {
 public:
  engine::Handle<DeathRayHazardController> hazardController;
  void EnableTween() override;
};

}  // namespace game
