#pragma once
// Screen particles: small images that burst from where a reward was shown and fly one
// after another to a target on the canvas, each a CurvedAnimation. A finished particle goes
// back into a first-in first-out pool, so idle ones are handed out again in the order they
// finished; particles are created only when the pool is empty and never destroyed, so the
// pool grows to the most that were in flight at once and a bunch of dozens creates each
// object at most once. Positions are canvas points (the canvas's own plane), as the
// particles' parent CanvasRect sees them.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/routines/Routine.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class CurvedAnimation;

class ParticleController : public engine::Behaviour {
 public:
  enum class eParticleTarget { coins = 0, gems = 1 };
  using Action = std::function<void()>;

  // Builds one particle: a UI image with a CurvedAnimation.
  engine::ObjectTemplate particleTemplate;
  // Parent of every particle; while its own parent is inactive nothing is sent to a slot.
  engine::Handle<engine::RectTransform> CanvasRect;
  std::vector<engine::Handle<engine::GameObject>> ParticleTargets;  // by eParticleTarget
  std::vector<std::string> ParticleSprites;
  static inline int ActiveEggnergies = 0;  // not used

  // `steps` particles `delay` seconds of game time apart (a wait after the last one too):
  // the last carries endCallback, the others intervalCallback; spawnCallback runs right
  // after each spawn. An empty sprite keeps the particle's picture.
  void SpawnBunch(int steps, engine::Vec3 ImagePosition, const std::string& iSprite, eParticleTarget Target,
                  float delay, Action endCallback = {}, Action intervalCallback = {}, Action spawnCallback = {});
  void SpawnBunch(int steps, engine::Vec3 ImagePosition, const std::string& iSprite, engine::Transform& TargetTransform,
                  float delay, Action endCallback = {}, Action intervalCallback = {}, Action spawnCallback = {});
  // endCallBack runs on arrival, one physics step before the particle is back in the pool.
  void SpawnParticle(engine::Vec3 origin, const std::string& iSprite, eParticleTarget target, Action endCallBack = {});
  void SpawnParticle(engine::Vec3 origin, const std::string& iSprite, engine::Transform& target,
                     Action endCallBack = {});
  void EnqueueParticle(CurvedAnimation* lAnimation);
  void CreateNewObject();
  // The canvas point over the object's place on the screen (the scene's camera, or the
  // view's centre where it has none); (0, 0, 0) without a canvas.
  engine::Vec3 transformWorldToCanvas(const engine::Transform& WorldObject) const;
  engine::Vec3 worldPointToCanvas(engine::Vec3 world) const;

  // What the reward screens send: `steps` particles of the first sprite from `origin` to slot
  // `coins`, 0.08 s apart, each kicking the target as it lands.
  void SpawnRewardBunch(int steps, engine::Vec3 origin);
  // A kick of the target's scale when it has a ButtonScaleTweener: the counter taking a gem.
  void PunchTarget(eParticleTarget target);

  int PooledCount() const { return count_; }
  int CreatedCount() const { return static_cast<int>(particles_.size()); }
  int InFlightCount() const { return CreatedCount() - PooledCount(); }

  void onEnable() override;
  void onDestroy() override;

 private:
  struct Particle {
    engine::Handle<CurvedAnimation> anim;
    uint64_t endToken = 0;
    bool pooled = false;
  };

  engine::Routine SpawnBunchRoutine(int steps, engine::Vec3 position, std::string sprite, eParticleTarget target,
                                    float delay, Action endCallback, Action intervalCallback, Action spawnCallback);
  engine::Routine SpawnBunchRoutine(int steps, engine::Vec3 position, std::string sprite,
                                    engine::Handle<engine::GameObject> target, float delay, Action endCallback,
                                    Action intervalCallback, Action spawnCallback);
  void Fly(engine::Vec3 origin, const std::string& sprite, engine::Vec3 target, Action endCallBack);
  Particle* find(const CurvedAnimation* anim);
  // Flights stopped with the canvas (deactivated mid-air) never end on their own.
  void ReclaimStopped();

  std::vector<Particle> particles_;  // every particle made, in creation order
  // The pool: a ring over indices into particles_, oldest finished first. It never holds
  // more than were made, so it only grows when a particle is made.
  std::vector<int> ring_;
  int head_ = 0, count_ = 0;
};

}  // namespace game
