#pragma once
// Owns and resumes every running routine. A routine belongs to the behaviour that
// started it: it stops when that behaviour is destroyed or its object is deactivated
// (disabling the behaviour alone does not stop it). Routines resume in start order.

#include <memory>
#include <vector>

#include "engine/core/Services.h"
#include "engine/routines/Routine.h"
#include "engine/time/FrameSystem.h"

namespace engine {

class Behaviour;
class Time;

class RoutineRunner final : public FrameSystem, public LifecycleObserver {
 public:
  RoutineRunner(Time& time, Services& services);
  ~RoutineRunner() override;

  // Runs the routine at once until its first wait. Returns a null handle when the routine
  // ended without waiting or the owner cannot run routines (inactive object).
  RoutineHandle start(Behaviour& owner, Routine routine);
  void stop(RoutineHandle handle);
  void stopAll(Behaviour& owner);
  bool isRunning(RoutineHandle handle) const;
  size_t runningCount() const;

  void afterFixedStep() override;
  void afterUpdate() override;
  void endOfFrame() override;

  void objectDeactivated(GameObject& object) override;
  void behaviourDestroyed(Behaviour& behaviour) override;

 private:
  friend void detail::suspendOn(detail::RoutineEntry&, detail::WaitKind, float);
  void resume(detail::RoutineEntry& e);
  void tick(bool (*due)(const detail::RoutineEntry&, const Time&));
  void compact();

  Time& time_;
  Services& services_;
  std::vector<std::unique_ptr<detail::RoutineEntry>> entries_;
  uint64_t nextId_ = 1;
  int depth_ = 0;  // > 0 while resuming: entries are only marked, freed later
  std::vector<std::unique_ptr<detail::RoutineEntry>> finishedScratch_;  // compact()'s list, kept
};

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/Services.h"

namespace engine {

// Shorthands for behaviours: startRoutine(*this, Fade()).
inline RoutineHandle startRoutine(Behaviour& owner, Routine routine) {
  return owner.services().routines->start(owner, std::move(routine));
}
inline void stopRoutine(Behaviour& owner, RoutineHandle handle) { owner.services().routines->stop(handle); }
inline void stopAllRoutines(Behaviour& owner) { owner.services().routines->stopAll(owner); }

}  // namespace engine
