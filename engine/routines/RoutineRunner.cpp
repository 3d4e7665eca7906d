/*
 * Drives coroutine frames from their first resume to their destruction. start() runs a routine up
 * to its first wait, suspendOn() records what it waits for, and the three frame hooks hand tick()
 * a test that picks the entries whose wait is over. Stopping only marks an entry. compact()
 * destroys the marked frames later, and its callers reach it only when depth_ is zero, so no frame
 * is freed while its own code is running.
 */
#include "engine/routines/RoutineRunner.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

// Rethrowing inside the handler recovers the exception's type, so its text can be logged. Nothing
// leaves this function: resume() returns normally, and the stopped mark lets compact() free the
// entry.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    logError(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    logError("routine stopped by an unknown exception");
  }
  if (entry) entry->stopped = true;
}

namespace detail {

// At game time 10, a wait of 0.5 seconds sets until to 10.5. The stamp is taken as well, so even a
// zero-second wait is not over before a later frame.
void suspendOn(RoutineEntry& e, WaitKind kind, float seconds) {
  const Time& t = e.runner->time_;
  e.wait = kind;
  if (kind == WaitKind::GameTime) e.until = t.time() + seconds;
  if (kind == WaitKind::RealTime) e.until = t.unscaledTime() + seconds;
  e.stamp = kind == WaitKind::FixedStep ? t.fixedStepCount() : t.frameCount();
}

}  // namespace detail

using detail::RoutineEntry;
using detail::WaitKind;

RoutineRunner::RoutineRunner(Time& time, Services& services) : time_(time), services_(services) {
  services_.addObserver(this);
}

RoutineRunner::~RoutineRunner() {
  services_.removeObserver(this);
  for (auto& e : entries_)
    if (e->root) e->root.destroy();
}

RoutineHandle RoutineRunner::start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  if (!owner.gameObject().activeInHierarchy()) {
    logWarn("routine not started: \"" + owner.gameObject().name() + "\" is inactive");
    h.destroy();
    return {};
  }
  auto entry = std::make_unique<RoutineEntry>();
  // Ids count upwards, so a handle kept after its routine has ended does not match a newer one.
  entry->id = nextId_++;
  entry->owner = &owner;
  entry->ownerObject = &owner.gameObject();
  entry->root = h;
  entry->current = h;
  entry->runner = this;
  h.promise().entry = entry.get();
  // This refers to the heap object, so it stays valid if the routine starts others and entries_
  // reallocates.
  RoutineEntry& e = *entry;
  entries_.push_back(std::move(entry));
  resume(e);
  RoutineHandle handle{e.id};
  if (e.done || e.stopped) handle = {};
  if (depth_ == 0) compact();
  return handle;
}

void RoutineRunner::resume(RoutineEntry& e) {
  if (e.done || e.stopped || e.running) return;
  e.wait = WaitKind::None;
  e.running = true;
  ++depth_;
  e.current.resume();
  --depth_;
  e.running = false;
}

void RoutineRunner::stop(RoutineHandle handle) {
  if (!handle) return;
  for (auto& e : entries_)
    if (e->id == handle.id) e->stopped = true;
  if (depth_ == 0) compact();
}

void RoutineRunner::stopAll(Behaviour& owner) {
  for (auto& e : entries_)
    if (e->owner == &owner) e->stopped = true;
  if (depth_ == 0) compact();
}

bool RoutineRunner::isRunning(RoutineHandle handle) const {
  for (auto& e : entries_)
    if (e->id == handle.id) return !e->done && !e->stopped;
  return false;
}

size_t RoutineRunner::runningCount() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->done && !e->stopped; }));
}

void RoutineRunner::objectDeactivated(GameObject& object) {
  for (auto& e : entries_)
    if (e->ownerObject == &object) e->stopped = true;
}

void RoutineRunner::behaviourDestroyed(Behaviour& behaviour) {
  for (auto& e : entries_)
    if (e->owner == &behaviour) e->stopped = true;
}

void RoutineRunner::tick(bool (*due)(const RoutineEntry&, const Time&)) {
  // Routines started during this pass wait for the next one.
  size_t count = entries_.size();
  ++depth_;
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry& e = *entries_[i];
    if (!e.done && !e.stopped && due(e, time_)) {
      // resume() raises depth_ itself, so the count is lowered around it. The body still runs at
      // depth 1 or more, which keeps compact() from moving entries_ during this loop.
      --depth_;
      resume(e);
      ++depth_;
    }
  }
  --depth_;
  if (depth_ == 0) compact();
}

void RoutineRunner::afterFixedStep() {
  tick([](const RoutineEntry& e, const Time& t) {
    return e.wait == WaitKind::FixedStep && t.fixedStepCount() > e.stamp;
  });
}

void RoutineRunner::afterUpdate() {
  tick([](const RoutineEntry& e, const Time& t) {
    switch (e.wait) {
      case WaitKind::NextFrame: return t.frameCount() > e.stamp;
      // A wait stamped in frame 7 with until at 10.5 is due from frame 8 on, once time() reaches
      // 10.5. The small margin absorbs rounding in the sums.
      case WaitKind::GameTime: return t.frameCount() > e.stamp && t.time() >= e.until - 1e-9;
      case WaitKind::RealTime: return t.frameCount() > e.stamp && t.unscaledTime() >= e.until - 1e-9;
      default: return false;
    }
  });
}

void RoutineRunner::endOfFrame() {
  tick([](const RoutineEntry& e, const Time&) { return e.wait == WaitKind::EndOfFrame; });
}

void RoutineRunner::compact() {
  auto dead = [](const std::unique_ptr<RoutineEntry>& e) { return (e->done || e->stopped) && !e->running; };
  // Destroying a frame runs destructors of its locals, which may stop other routines;
  // collect first, then destroy.
  // The list is kept between calls, so a frame that ends routines allocates nothing.
  std::vector<std::unique_ptr<RoutineEntry>> finished;
  finished.swap(finishedScratch_);
  for (auto& e : entries_)
    if (dead(e)) finished.push_back(std::move(e));
  entries_.erase(std::remove(entries_.begin(), entries_.end(), nullptr), entries_.end());
  // Raised so that a stop() made by a destructor only marks its entry, which then goes in a later
  // compact().
  ++depth_;
  for (auto& e : finished) {
    // Nested coroutines: destroying the root destroys the awaiting chain's children,
    // which each hold their child Routine by value.
    if (e->root) e->root.destroy();
  }
  --depth_;
  finished.clear();
  if (finishedScratch_.capacity() < finished.capacity()) finishedScratch_.swap(finished);
}

}  // namespace engine
