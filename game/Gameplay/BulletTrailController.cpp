/*
 * Builds the equipped trail effect once and lends that single particle system out by reparenting
 * it. Spawn hangs it under the borrower and turns emission on; Despawn turns emission off and
 * brings it home. The system is started once in awake and not stopped between loans.
 */
#include "game/Gameplay/BulletTrailController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "game/Economy/StoreItems.h"

namespace game {

using namespace engine;

void BulletTrailController::awake() {
  PreferenceStore* prefs = services().prefs;
  VerifiedPreferenceStore* verified = services().verifiedPrefs;
  if (prefs && verified && !prefs->hasKey(BULLETTRAIL)) verified->setInt(BULLETTRAIL, 0);
  int number =
      StoreItems::equipped(verified ? verified->getInt(BULLETTRAIL, 0) : 0, particles::bulletTrailCount(), BULLETTRAIL);
  GameObject& effect = scene().createObject(StoreItems::path(RESOURCES_BULLETTRAIL, number));
  effect.transform().setPosition(transform().position());
  ParticleSystem& ps = effect.addComponent<ParticleSystem>(particles::bulletTrail(number));
  effect.transform().setParent(&transform(), true);
  ps.play();
  trail = ps;
}

GameObject* BulletTrailController::Spawn(Vec3 position, Quat rotation, Transform& parent) {
  ParticleSystem* ps = trail.get();
  // Empty once a borrower was destroyed with the trail still attached; awake does not build
  // another, so later loans return null as well.
  if (!ps) return nullptr;
  Transform& t = ps->transform();
  t.setPosition(position);
  t.setRotation(rotation);
  t.setParent(&parent, true);
  ps->setEmissionRate(30);
  return &ps->gameObject();
}

void BulletTrailController::Despawn() {
  ParticleSystem* ps = trail.get();
  if (!ps) return;
  ps->setEmissionRate(0);
  ps->transform().setParent(&transform(), true);
  ps->transform().setPosition(transform().position());
}

}  // namespace game
