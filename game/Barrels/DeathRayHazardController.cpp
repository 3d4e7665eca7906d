#include "game/Barrels/DeathRayHazardController.h"

#include "engine/core/GameObject.h"
#include "engine/routines/RoutineRunner.h"

namespace game {

using namespace engine;

// Started once the level record's timings are in (start runs after the game manager
// has finished building the object).
void DeathRayHazardController::start() { startRoutine(*this, DelayShoot()); }

// The two waits call each other as fresh routines, each reading its time when it begins.
Routine DeathRayHazardController::DelayShoot() {
  co_await WaitForSeconds{delayTimeSpawn};
  if (GameObject* ray = lightning.get()) ray->setActive(true);
  startRoutine(*this, TimeActive());
}

Routine DeathRayHazardController::TimeActive() {
  co_await WaitForSeconds{timeSpawned};
  if (GameObject* ray = lightning.get()) ray->setActive(false);
  startRoutine(*this, DelayShoot());
}

void DeathRayHazardTweener::EnableTween() {
  DeathRayHazardController* ray = hazardController.get();
  if (!ray) return;
  ray->delayTimeSpawn = waitTime;
  ray->timeSpawned = movementVelocity;
}

}  // namespace game
