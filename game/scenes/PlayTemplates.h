#pragma once
// The object templates of the play scene, built in code with the sizes the level files and
// tests rely on: a clock's trigger circle has radius 0.5 at scale 1 and its arrow tip sits
// 0.6 from the centre along +y; the bullet's circle has radius 0.1; pick-ups 0.3; the
// reflecting wall is a solid 2 x 0.3 box tagged "BottomWall".

#include "engine/core/ObjectTemplate.h"
#include "engine/render/ParticleSystem.h"

namespace game::templates {

engine::ObjectTemplate normalClock();
engine::ObjectTemplate ninetyClock();
engine::ObjectTemplate halfTurnClock();
engine::ObjectTemplate randomClock();
engine::ObjectTemplate swingClock();
engine::ObjectTemplate draggableClock();
engine::ObjectTemplate dragCenter();
engine::ObjectTemplate hazard();
engine::ObjectTemplate hazardWall();
engine::ObjectTemplate morningStar();
// Hazards that no clock type places; the level-design scene and the tests use them.
engine::ObjectTemplate sword();
engine::ObjectTemplate sawAssembly();
engine::ObjectTemplate star();
engine::ObjectTemplate gem();
engine::ObjectTemplate reflectWall();
engine::ObjectTemplate portal();
engine::ObjectTemplate portalAssembler();
engine::ObjectTemplate lightningHazard();
engine::ObjectTemplate dartHazard();
engine::ObjectTemplate dart();
engine::ObjectTemplate bullet();

// Effects.
engine::ObjectTemplate muzzleFlash();
engine::ObjectTemplate barrelImpact();
engine::ObjectTemplate bulletTimeTapEffect();
engine::ObjectTemplate effect(const char* name, const engine::ParticleSettings& settings);

}  // namespace game::templates
