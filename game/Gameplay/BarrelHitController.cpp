/*
 * Plays the particles of a pooled object on every spawn and books its return for when they end, or
 * after 0.5 s without any.
 */
#include "game/Gameplay/BarrelHitController.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void BarrelHitController::awake() { particle = gameObject().getComponentInChildren<engine::ParticleSystem>(true); }

void BarrelHitController::onSpawned(engine::ObjectPool& pool) {
  engine::ParticleSystem* p = particle.get();
  if (p) p->play();
  pool.Despawn(gameObject(), p ? p->settings.duration : 0.5f);
}

}  // namespace game
