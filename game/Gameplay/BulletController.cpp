#include "game/Gameplay/BulletController.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "engine/time/Time.h"
#include "game/Economy/StoreItems.h"
#include "game/Gameplay/BulletTrailController.h"
#include "game/Gameplay/GameManager.h"
#include "game/common/PlayView.h"

namespace game {

using namespace engine;

Event<> BulletController::ShotMissed;

void BulletController::awake() {
  // Looked up here, not in start: the bullet is made during input, and its first contacts
  // may come in that frame's physics step, before its start runs.
  gameController_ = scene().findObjectOfType<GameManager>();
  VX_ASSERT(gameController_, "the bullet flies in the play scene, beside its game manager");
  mainCamera_ = scene().findWithTag("MainCamera");
  VX_ASSERT(mainCamera_, "the play scene has a camera tagged MainCamera");
  bulletPos = transform().position().xy();
  // The skin keys belong to the store: character 0 is owned from the start.
  PreferenceStore& prefs = *services().prefs;
  VerifiedPreferenceStore& verified = *services().verifiedPrefs;
  if (!prefs.hasKey("Char_0")) verified.setInt("Char_0", 1);
  if (!prefs.hasKey("Char")) verified.setInt("Char", 0);
  int character = StoreItems::equipped(verified.getInt("Char", 0),
                                       StoreItems::count(services(), StoreItems::kCharacterRoute), "Char");
  if (GameObject* image = characterImage.get())
    if (auto* sprite = image->getComponent<SpriteRenderer>())
      sprite->setSprite(StoreItems::path(StoreItems::kCharacterRoute, character));
}

void BulletController::start() {
  bulletPos = transform().position().xy();
  if (BulletTrailController* trail = gameController_->BulletTrailPool()) {
    if (GameObject* t = trail->Spawn(transform().position(), Quat{}, transform())) {
      particleObj = t;
      t->transform().setLocalPosition({0, 0, 0});
    }
  }
}

void BulletController::update() {
  // A clock or portal that took the bullet this frame has marked it for destruction.
  if (stop || gameObject().destroyPending()) return;
  bulletPos += movingDirection * (gameController_->bulletSpeed * services().time->deltaTime());
  transform().setPosition({bulletPos.x, bulletPos.y, 0});
  Vec2 v = PlayView::worldToViewport(bulletPos, mainCamera_->transform().position().xy());
  // The bottom has no margin: past it the bullet is lost unless a wall sent it back.
  if (v.y > 1.1f || v.y < 0.0f || v.x < -0.1f || v.x > 1.1f) Fail(false);
}

void BulletController::Fail(bool onHazard) {
  if (stop) return;
  ShotMissed.raise();
  GameManager& gm = *gameController_;
  if (onHazard) GameManager::PlayEffectAt(gm.deathParticle.get(), transform().position());
  gm.FailAttempt();
  stop = true;
  scene().destroy(gameObject());
  gm.ShowGameOverEffectLater();
}

void BulletController::onTriggerEnter2D(GameObject& other) {
  if (stop || gameObject().destroyPending()) return;
  GameManager& gm = *gameController_;
  if (other.compareTag("Hazard")) {
    Fail(true);
  } else if (other.compareTag("LevelStar")) {
    if (other.destroyPending()) return;
    gm.OnStarCollected(other.transform().position());
    gm.PlayCue("coinCollect");
    scene().destroy(other);
  } else if (other.compareTag("LevelGem")) {
    if (other.destroyPending()) return;
    gm.OnGemCollected(other.transform().position());
    gm.PlayCue("coinCollect");
    scene().destroy(other);
  }
}

void BulletController::onCollisionEnter2D(const Collision2D& collision) {
  if (stop || !collision.other || !collision.other->compareTag("BottomWall")) return;
  gameController_->PlayCue("reflectWall");
  Vec2 d = movingDirection.normalized();
  Vec2 n = collision.normal.normalized();
  movingDirection = d - n * (2 * dot(d, n));
}

void BulletController::DespawnBulletTrail() {
  if (!particleObj) return;
  if (BulletTrailController* trail = gameController_->BulletTrailPool()) trail->Despawn();
  particleObj.reset();
}

}  // namespace game
