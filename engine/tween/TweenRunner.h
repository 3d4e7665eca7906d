#pragma once
// Owns and advances every tween. Tweens advance once a frame, after the routines and before
// LateUpdate, by the frame's scaled delta (or the real one when they ask), in start order.
// A tween started during a frame first advances in the next one, so its progress is the
// game time since its start.
//
// One tween per object and kind: when a tween begins (after its first delay; repeats do
// not count) and its object already runs a begun tween of the same kind, a new tween with
// exactly the same amount, duration, delay, ease and loop is dropped; otherwise the
// running one stops where it is and the new one takes over. Value tweens are exempt.

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Services.h"
#include "engine/time/FrameSystem.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCurve.h"

namespace engine {

class Time;

class TweenRunner final : public FrameSystem, public LifecycleObserver {
 public:
  TweenRunner(Time& time, Services& services);
  ~TweenRunner() override;
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // Returns none when refused (inactive object, non-finite numbers: one log line) or
  // dropped at once by the one-per-kind rule.
  TweenHandle start(GameObject& target, TweenKind kind, Vec3 amount, TweenParams params);
  TweenHandle startValue(GameObject& owner, float from, float to, std::function<void(float)> setter,
                         TweenParams params);

  void stop(TweenHandle handle);
  void stopAll(GameObject& target);
  // True from the start (delays included) until the tween ends, is stopped or dropped.
  bool isRunning(TweenHandle handle) const;
  int count(const GameObject& target) const;
  int runningCount() const;

  // Advances every tween started before this frame: game time for most, real time for
  // those that asked for it.
  void step(float gameDelta, float realDelta);

  void beforeLateUpdate() override;
  void objectDeactivated(GameObject& object) override;
  void objectDestroyed(GameObject& object) override;

 private:
  struct Slot {
    uint32_t generation = 1;
    bool live = false;
    bool begun = false;    // first delay over, start value taken
    bool inDelay = false;  // waiting before a run
    bool forward = true;   // ping-pong leg
    int64_t bornFrame = 0;
    float clock = 0;  // seconds into the current delay or run
    Handle<GameObject> target;
    const GameObject* targetKey = nullptr;  // identity only, for lookups after death
    TweenParams params;
    detail::TweenCurve curve;
  };

  TweenHandle add(GameObject& target, detail::TweenCurve curve, TweenParams params);
  Slot* find(TweenHandle handle);
  const Slot* find(TweenHandle handle) const;
  TweenHandle handleOf(uint32_t index) const;
  bool begin(uint32_t index);
  void advance(uint32_t index, float dt);
  void kill(Slot& slot);
  void finish(Slot& slot);
  void compact();

  Time& time_;
  Services& services_;
  std::deque<Slot> slots_;       // a deque: references stay valid while callbacks start tweens
  std::vector<uint32_t> order_;  // live slots in start order
  std::vector<uint32_t> free_;   // slots to reuse
  bool dirty_ = false;           // dead slots wait in order_ for compact()
  int depth_ = 0;                // > 0 while stepping: no compaction
};

}  // namespace engine
