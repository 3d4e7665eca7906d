/*
 * Sends bursts of small images across the canvas to a target and recycles them through a pool. A
 * SpawnBunch routine launches them one at a time through SpawnParticle, which settles the
 * destination, and Fly, which takes the oldest idle particle or has one made. The end of a flight
 * comes back through AnimationEnd to EnqueueParticle, which puts the particle at the tail of the
 * ring. head_ and count_ mark the occupied part of the ring, and each particle's pooled flag has
 * to agree with it.
 */
#include "game/Barrels/ParticleController.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/render/Camera.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Barrels/ButtonScaleTweener.h"
#include "game/Barrels/CurvedAnimation.h"
#include "game/common/PlayView.h"

namespace game {

using namespace engine;

void ParticleController::SpawnBunch(int steps, Vec3 ImagePosition, const std::string& iSprite, eParticleTarget Target,
                                    float delay, Action endCallback, Action intervalCallback, Action spawnCallback) {
  startRoutine(*this, SpawnBunchRoutine(steps, ImagePosition, iSprite, Target, delay, std::move(endCallback),
                                        std::move(intervalCallback), std::move(spawnCallback)));
}

void ParticleController::SpawnBunch(int steps, Vec3 ImagePosition, const std::string& iSprite,
                                    Transform& TargetTransform, float delay, Action endCallback,
                                    Action intervalCallback, Action spawnCallback) {
  // The target goes in as a handle, because the routine outlives this call and the object may be
  // destroyed between two spawns.
  startRoutine(*this,
               SpawnBunchRoutine(steps, ImagePosition, iSprite, Handle<GameObject>(TargetTransform.gameObject()), delay,
                                 std::move(endCallback), std::move(intervalCallback), std::move(spawnCallback)));
}

// The sprite name and the callbacks are taken by value: the routine keeps running after the
// caller's own references may have ended.
Routine ParticleController::SpawnBunchRoutine(int steps, Vec3 position, std::string sprite, eParticleTarget target,
                                              float delay, Action endCallback, Action intervalCallback,
                                              Action spawnCallback) {
  for (int i = 0; i < steps; ++i) {
    // With 3 steps, particles 0 and 1 carry intervalCallback and particle 2 carries endCallback.
    // With 1 step only endCallback is used, and with 0 steps no callback runs.
    SpawnParticle(position, sprite, target, i + 1 == steps ? endCallback : intervalCallback);
    if (spawnCallback) spawnCallback();
    co_await WaitForSeconds{delay};
  }
}

Routine ParticleController::SpawnBunchRoutine(int steps, Vec3 position, std::string sprite, Handle<GameObject> target,
                                              float delay, Action endCallback, Action intervalCallback,
                                              Action spawnCallback) {
  for (int i = 0; i < steps; ++i) {
    // A target gone meanwhile takes no more particles; the bunch keeps its rhythm.
    if (GameObject* t = target.get())
      SpawnParticle(position, sprite, t->transform(), i + 1 == steps ? endCallback : intervalCallback);
    // Runs also for a step whose target is gone, so it counts steps rather than particles.
    if (spawnCallback) spawnCallback();
    co_await WaitForSeconds{delay};
  }
}

void ParticleController::SpawnParticle(Vec3 origin, const std::string& iSprite, eParticleTarget target,
                                       Action endCallBack) {
  RectTransform* canvas = CanvasRect.get();
  // Only the direct parent's own flag is looked at. When it is off, the particle is dropped
  // together with its callback.
  if (Transform* parent = canvas ? canvas->transform().parent() : nullptr; parent && !parent->gameObject().activeSelf())
    return;
  // The enum value is the index into ParticleTargets. The size check turns a slot beyond a short
  // list into the warning below instead of a read out of range.
  const auto slot = static_cast<size_t>(target);
  GameObject* to = slot < ParticleTargets.size() ? ParticleTargets[slot].get() : nullptr;
  if (!to) {
    logWarn("particles: no target for slot " + std::to_string(slot) + "; nothing sent");
    return;
  }
  // The target's position is read once, at launch, so a target that moves during the flight is not
  // followed.
  Fly(origin, iSprite, to->transform().position(), std::move(endCallBack));
}

void ParticleController::SpawnParticle(Vec3 origin, const std::string& iSprite, Transform& target, Action endCallBack) {
  Fly(origin, iSprite, target.position(), std::move(endCallBack));
}

void ParticleController::Fly(Vec3 origin, const std::string& sprite, Vec3 target, Action endCallBack) {
  // A pooled particle destroyed from outside reads as null: it is skipped, not reused.
  while (count_ > 0 && !particles_[ring_[head_]].anim) {
    // Drops the dead entry at the front. The index wraps: in a ring of 4, head 3 is followed by 0.
    particles_[ring_[head_]].pooled = false;
    head_ = (head_ + 1) % static_cast<int>(ring_.size());
    --count_;
  }
  // Leaves exactly one idle entry at head_, so the front is valid on both paths. The reference is
  // taken only afterwards, because adding a particle may move the storage of particles_.
  if (count_ == 0) CreateNewObject();
  Particle& front = particles_[ring_[head_]];
  CurvedAnimation& anim = *front.anim;
  if (endCallBack) anim.endCall = std::move(endCallBack);
  if (!sprite.empty())
    if (Image* image = anim.mRenderer(); image && image->sprite() != sprite) image->setSprite(sprite);
  // The particle leaves the pool before it starts. EnqueueParticle ignores one still marked as
  // pooled, so an end reported during Play would otherwise be lost.
  front.pooled = false;
  head_ = (head_ + 1) % static_cast<int>(ring_.size());
  --count_;
  anim.Play(origin, target);
}

void ParticleController::EnqueueParticle(CurvedAnimation* lAnimation) {
  Particle* p = find(lAnimation);
  // Ignores an animation this controller did not make, and one already returned, so a repeated end
  // cannot put the same particle into the ring twice.
  if (!p || p->pooled) return;
  lAnimation->gameObject().setActive(false);
  p->pooled = true;
  // The first free slot behind the queue: with size 4, head 3 and count 2 the entries sit in slots
  // 3 and 0, and this one goes to (3 + 2) % 4 = 1. There is room because the ring has one slot per
  // particle made. Indices are stored, since pointers would not survive growth of particles_.
  ring_[(head_ + count_) % static_cast<int>(ring_.size())] = static_cast<int>(p - particles_.data());
  ++count_;
}

// Call only with an empty pool. The reset of the ring would otherwise forget idle particles that
// stay marked as pooled, and they would never be handed out again.
void ParticleController::CreateNewObject() {
  RectTransform* canvas = CanvasRect.get();
  VX_ASSERT(canvas && particleTemplate, "screen particles need their canvas and template");
  GameObject& go = scene().instantiate(particleTemplate, canvas->transform().position(), {}, &canvas->transform());
  go.transform().setLocalScale({1, 1, 1});
  auto* anim = go.getComponent<CurvedAnimation>();
  VX_ASSERT(anim, "the particle template carries a CurvedAnimation");
  go.setActive(false);
  // The pool dies with this controller; onDestroy takes the listener back.
  uint64_t token = anim->AnimationEnd.subscribe([this](CurvedAnimation* a) { EnqueueParticle(a); });
  particles_.push_back({Handle<CurvedAnimation>(anim), token, true});
  // Only made when the pool is empty: the ring restarts with the newcomer alone.
  ring_.push_back(0);
  head_ = 0;
  // If three particles exist and all are flying, the fourth gets index 3 in slot 0. What the other
  // slots hold no longer matters, because count_ is 1.
  ring_[0] = static_cast<int>(particles_.size()) - 1;
  count_ = 1;
}

Vec3 ParticleController::worldPointToCanvas(Vec3 world) const {
  RectTransform* canvas = CanvasRect.get();
  if (!canvas) return {};
  Vec2 centre{};
  if (GameObject* camera = scene().findWithTag("MainCamera")) centre = camera->transform().position().xy();
  // For example, a viewport point (0.25, 0.75) lands a quarter of the canvas width from the left
  // and, with y flipped, a quarter of its height from the top.
  Vec2 v = PlayView::worldToViewport(world.xy(), centre);
  // The canvas covers the view; its y runs down.
  return {v.x * Camera::kCanvasSize.x, (1 - v.y) * Camera::kCanvasSize.y, canvas->transform().position().z};
}

Vec3 ParticleController::transformWorldToCanvas(const Transform& WorldObject) const {
  return worldPointToCanvas(WorldObject.position());
}

void ParticleController::SpawnRewardBunch(int steps, Vec3 origin) {
  if (ParticleSprites.empty()) return;
  // A raw pointer fits the callback's own storage, so a bunch of dozens allocates nothing
  // for it; onDestroy drops the calls still waiting on this controller.
  auto landed = [this] { PunchTarget(eParticleTarget::coins); };
  // The same callback is passed twice so that the last particle kicks the target like the others.
  // Ten particles leave over about 0.72 s.
  SpawnBunch(steps, origin, ParticleSprites[0], eParticleTarget::coins, 0.08f, landed, landed);
}

void ParticleController::PunchTarget(eParticleTarget target) {
  const auto slot = static_cast<size_t>(target);
  GameObject* to = slot < ParticleTargets.size() ? ParticleTargets[slot].get() : nullptr;
  // A missing slot, a destroyed target or a hidden one gets no kick; the particle's flight is not
  // affected.
  if (!to || !to->activeInHierarchy()) return;
  if (auto* punch = to->getComponent<ButtonScaleTweener>()) punch->Tween();
}

// The argument must not be null: the handle of a destroyed particle also reads as null and would
// match it.
ParticleController::Particle* ParticleController::find(const CurvedAnimation* anim) {
  for (Particle& p : particles_)
    if (p.anim.get() == anim) return &p;
  return nullptr;
}

void ParticleController::ReclaimStopped() {
  RoutineRunner& routines = *services().routines;
  for (Particle& p : particles_) {
    CurvedAnimation* anim = p.anim.get();
    // Picks particles that are out of the pool although the routine of their flight no longer
    // runs.
    if (!anim || p.pooled || routines.isRunning(anim->AnimatedNum)) continue;
    // Cleared because Fly replaces endCall only when it is given a callback; the next flight
    // without one would run this one on arrival.
    anim->endCall = nullptr;  // the flight never arrived
    anim->AnimatedNum = {};
    EnqueueParticle(anim);
  }
}

void ParticleController::onEnable() { ReclaimStopped(); }

void ParticleController::onDestroy() {
  for (Particle& p : particles_)
    if (CurvedAnimation* anim = p.anim.get()) {
      // Particles are children of the canvas and may outlive this controller, while their listener
      // holds a raw pointer to it.
      anim->AnimationEnd.unsubscribe(p.endToken);
      anim->endCall = nullptr;  // may point back here (SpawnRewardBunch)
    }
}

}  // namespace game
