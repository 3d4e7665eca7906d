#pragma once
// The play scene's effects as particle settings, in the art's palette. Scene data picks
// them by role; trails are numbered like the store's items ("BulletTrails/002" is 2).

#include "engine/render/ParticleSystem.h"

namespace engine::particles {

// Number of bullet trails; bulletTrail(n) for n outside [0, count) gives trail 0.
int bulletTrailCount();
// Looping, emitting `emissionRate` (0 until a bullet borrows it).
ParticleSettings bulletTrail(int number);

ParticleSettings barrelImpact();       // a clock takes the bullet
ParticleSettings muzzleFlash();        // a shot leaves the arrow tip (emitter's up axis)
ParticleSettings completeCircuit();    // the last clock is reached
ParticleSettings passLevel();          // level solved after the time star ran out
ParticleSettings passLevelWithStar();  // level solved in time: longer, golden
ParticleSettings gameOver();           // from the top centre of the view, falling
ParticleSettings death();              // the bullet hits a hazard
ParticleSettings starCollected();      // the scenario star is picked up
ParticleSettings gemBlast();           // a gem is picked up
ParticleSettings bulletTime();         // around the shooting clock while time is slow

}  // namespace engine::particles
