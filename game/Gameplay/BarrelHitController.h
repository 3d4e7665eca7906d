#pragma once
// A pooled impact effect: each time the pool hands it out, it asks to be taken back once its
// particles have played.

#include "engine/core/Component.h"
#include "engine/kit/ObjectPool.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class BarrelHitController : public engine::Behaviour, public engine::PooledObject {
 public:
  engine::Handle<engine::ParticleSystem> particle;

  void awake() override;
  void onSpawned(engine::ObjectPool& pool) override;
};

}  // namespace game
