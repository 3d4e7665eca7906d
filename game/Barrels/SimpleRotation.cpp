/*
 * Turns objects by rate times elapsed time, so their speed does not depend on the step length.
 */
#include "game/Barrels/SimpleRotation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/time/Time.h"

namespace game {

void SimpleRotation::start() {
  // The flag can only switch to world axes; when false, spacePivot stays as it was set.
  if (worldPivote) spacePivot = PivotSpace::World;
}

void SimpleRotation::update() {
  // At 90 degrees per second, multiplier 2 and a 0.02 s frame, the step is 3.6 degrees.
  float k = speedMultiplier * services().time->deltaTime();
  transform().rotate({xForceDirection * k, yForceDirection * k, zForceDirection * k}, spacePivot == PivotSpace::World);
}

void Rotate::fixedUpdate() { transform().rotate({0, 0, speed * services().time->deltaTime()}); }

}  // namespace game
