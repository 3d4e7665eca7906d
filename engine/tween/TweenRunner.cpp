/*
 * Keeps the tweens in reusable slots and moves them along once per frame. add() fills a slot,
 * begin() takes the start value and settles conflicts with a tween of the same kind, and advance()
 * spends the frame's time on delays and runs. Ending a tween only marks its slot dead; compact()
 * recycles it once depth_ is back to 0, so setters and callbacks may start or stop tweens in the
 * middle of a pass.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Sums of float frame deltas land a hair to either side of a boundary; within 10 µs a
// delay or run counts as over, so a 2 s run at 60 Hz ends on frame 120, not 121.
constexpr float kEpsilon = 1e-5f;
// Guards a pathological cycle of a few microseconds against a frame's worth of repeats.
constexpr int kMaxCyclesPerStep = 1000;

// Catches integers cast to the enum. An unknown value would match no case in advance() and repeat
// for ever.
bool isLoopType(LoopType loop) {
  return loop == LoopType::None || loop == LoopType::Loop || loop == LoopType::PingPong;
}

}  // namespace

// The services must outlive the runner, because the destructor unregisters from them.
TweenRunner::TweenRunner(Time& time, Services& services) : time_(time), services_(services) {
  services_.addObserver(this);
}

TweenRunner::~TweenRunner() { services_.removeObserver(this); }

TweenHandle TweenRunner::start(GameObject& target, TweenKind kind, Vec3 amount, TweenParams params) {
  // A vector cannot describe a value tween; those come in through startValue().
  if (kind == TweenKind::Value) {
    logWarn("tween on \"" + target.name() + "\" not started: value tweens need a setter");
    return {};
  }
  if (!isFinite(amount)) {
    logWarn("tween on \"" + target.name() + "\" not started: amount is not a finite vector");
    return {};
  }
  detail::TweenCurve curve;
  curve.kind = kind;
  curve.amount = amount;
  return add(target, std::move(curve), std::move(params));
}

TweenHandle TweenRunner::startValue(GameObject& owner, float from, float to, std::function<void(float)> setter,
                                    TweenParams params) {
  if (!isFinite(from) || !isFinite(to) || !setter) {
    logWarn("value tween on \"" + owner.name() + "\" not started: needs finite ends and a setter");
    return {};
  }
  detail::TweenCurve curve;
  curve.kind = TweenKind::Value;
  curve.from = from;
  curve.to = to;
  curve.setter = std::move(setter);
  return add(owner, std::move(curve), std::move(params));
}

TweenHandle TweenRunner::add(GameObject& target, detail::TweenCurve curve, TweenParams params) {
  const std::string& name = target.name();
  if (!target.activeInHierarchy()) {
    logWarn("tween not started: \"" + name + "\" is inactive");
    return {};
  }
  if (!isFinite(params.duration) || !isFinite(params.delay)) {
    logWarn("tween on \"" + name + "\" not started: duration or delay is not finite");
    return {};
  }
  if (!isValidEase(params.ease)) {
    logWarn("tween on \"" + name + "\": unknown ease " + std::to_string(static_cast<int>(params.ease)) +
            ", using OutExpo");
    params.ease = Ease::OutExpo;
  }
  if (!isLoopType(params.loop)) {
    logWarn("tween on \"" + name + "\": unknown loop kind, playing once");
    params.loop = LoopType::None;
  }
  // A negative delay counts as none.
  params.delay = std::max(0.0f, params.delay);
  curve.ease = params.ease;

  // Held while begin() runs: its setter may stop tweens, and a compaction then could recycle this
  // very slot.
  ++depth_;
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.live = true;
  s.begun = false;
  // Read before params is moved into the slot below.
  s.inDelay = params.delay > 0;
  s.forward = true;
  // step() skips a tween during its birth frame, so time that passed before the start is not
  // charged to it.
  s.bornFrame = time_.frameCount();
  s.clock = 0;
  s.target = Handle<GameObject>(target);
  s.targetKey = &target;
  s.params = std::move(params);
  s.curve = std::move(curve);
  order_.push_back(index);
  // Taken before begin(), since a kill raises the generation and a handle made afterwards would
  // name the slot's next tenant.
  TweenHandle handle = handleOf(index);
  if (!s.inDelay && !begin(index)) handle = {};
  --depth_;
  if (depth_ == 0 && dirty_) compact();
  return handle;
}

// Returns false if the tween is no longer alive: its object is gone, it duplicates a running one,
// or its own setter stopped it.
bool TweenRunner::begin(uint32_t index) {
  Slot& s = slots_[index];
  GameObject* object = s.target.get();
  if (!object) {
    kill(s);
    return false;
  }
  // Kills inside this loop are harmless because they leave order_ untouched. Tweens still in their
  // first delay are not begun and so never conflict.
  if (s.curve.kind != TweenKind::Value) {
    for (uint32_t j : order_) {
      Slot& other = slots_[j];
      if (j == index || !other.live || !other.begun || other.targetKey != s.targetKey ||
          other.curve.kind != s.curve.kind)
        continue;
      const TweenParams& a = other.params;
      const TweenParams& b = s.params;
      // useRealTime and onComplete take no part in the comparison.
      bool same = other.curve.amount == s.curve.amount && a.duration == b.duration && a.delay == b.delay &&
                  a.ease == b.ease && a.loop == b.loop;
      if (same) {
        kill(s);
        return false;
      }
      kill(other);
    }
  }
  s.begun = true;
  s.curve.begin(*object);
  // A value tween shows its first value at once; the other kinds start where they are.
  if (s.curve.kind == TweenKind::Value) s.curve.update(*object, 0);
  return s.live;
}

// Spends dt across as many delays and runs as it covers. With 0.1 s left of a delay and dt 0.25,
// the remaining 0.15 goes into the run, which puts a 2 s run at progress 0.075.
void TweenRunner::advance(uint32_t index, float dt) {
  Slot& s = slots_[index];
  int cycles = 0;
  while (s.live) {
    // Fetched again on each pass, because a setter called in the previous one may have destroyed
    // the object.
    GameObject* object = s.target.get();
    if (!object) {
      kill(s);
      return;
    }
    if (s.inDelay) {
      float left = s.params.delay - s.clock;
      if (dt < left - kEpsilon) {
        s.clock += dt;
        return;
      }
      // The inner max keeps a negative remainder from adding time; the outer one absorbs a
      // boundary reached a hair early.
      dt = std::max(0.0f, dt - std::max(0.0f, left));
      s.clock = 0;
      s.inDelay = false;
      // Only the first delay leads to begin(); repeats keep the original start value.
      if (!s.begun && !begin(index)) return;
      continue;
    }
    float duration = s.params.duration;
    float left = duration - s.clock;
    if (duration > 0 && dt < left - kEpsilon) {
      s.clock += dt;
      float p = s.clock / duration;
      s.curve.update(*object, s.forward ? p : 1 - p);
      return;
    }
    dt = std::max(0.0f, dt - std::max(0.0f, left));
    s.clock = 0;
    // Lands on the exact end, whatever the frame times added up to.
    s.curve.update(*object, s.forward ? 1.0f : 0.0f);
    // The setter may have stopped the tween, and a stopped tween must not call onComplete.
    if (!s.live) return;
    switch (s.params.loop) {
      case LoopType::None: finish(s); return;
      case LoopType::Loop: s.curve.rewind(*object); break;
      case LoopType::PingPong: s.forward = !s.forward; break;
    }
    // Set even without a delay: the next pass then finds nothing left to wait for and goes
    // straight into the run. A 0.1 s loop given 0.25 s ends two runs and stands halfway through
    // the third.
    s.inDelay = true;
    // A cycle without length would repeat for ever inside one step: one per step.
    if (s.params.delay + std::max(0.0f, duration) <= kEpsilon || ++cycles >= kMaxCyclesPerStep) return;
  }
}

void TweenRunner::step(float gameDelta, float realDelta) {
  // Written as a negated test so that NaN becomes 0 as well as negative deltas.
  if (!(gameDelta > 0)) gameDelta = 0;
  if (!(realDelta > 0)) realDelta = 0;
  // Keeps order_ from being compacted under the loop when a callback stops a tween.
  ++depth_;
  const int64_t frame = time_.frameCount();
  // Tweens started by callbacks during this pass are appended and wait for the next one.
  const size_t count = order_.size();
  for (size_t k = 0; k < count; ++k) {
    // Read by position, since a callback that starts a tween can reallocate order_.
    uint32_t index = order_[k];
    const Slot& s = slots_[index];
    if (!s.live || s.bornFrame == frame) continue;
    advance(index, s.params.useRealTime ? realDelta : gameDelta);
  }
  --depth_;
  if (depth_ == 0 && dirty_) compact();
}

void TweenRunner::beforeLateUpdate() { step(time_.deltaTime(), time_.unscaledDeltaTime()); }

void TweenRunner::finish(Slot& s) {
  std::function<void()> done = std::move(s.params.onComplete);
  // Killed before the callback runs, so the callback sees the tween as ended and can start an
  // identical one without it being dropped as a duplicate.
  kill(s);
  if (done) done();
}

// Raising the generation makes old handles stale at once. The setter and callback stay in the
// slot, as one of them may be the caller.
void TweenRunner::kill(Slot& s) {
  if (!s.live) return;
  s.live = false;
  ++s.generation;
  s.target.reset();
  dirty_ = true;
}

void TweenRunner::compact() {
  // Callbacks and setters of dead slots are released here, never while one may be running.
  size_t kept = 0;
  for (uint32_t index : order_) {
    Slot& s = slots_[index];
    if (s.live) {
      // Survivors slide forward in place, which preserves start order.
      order_[kept++] = index;
      continue;
    }
    s.params = {};
    s.curve = {};
    s.targetKey = nullptr;
    free_.push_back(index);
  }
  order_.resize(kept);
  dirty_ = false;
}

TweenHandle TweenRunner::handleOf(uint32_t index) const {
  // The low half is the index plus one, so no id is zero: slot 0 in generation 1 gives
  // 0x100000001.
  return {(static_cast<uint64_t>(slots_[index].generation) << 32) | (index + 1u)};
}

const TweenRunner::Slot* TweenRunner::find(TweenHandle handle) const {
  uint64_t low = handle.id & 0xffffffffu;
  if (low == 0 || low > slots_.size()) return nullptr;
  const Slot& s = slots_[low - 1];
  // A reused slot has a higher generation, so a handle to its former tween finds nothing.
  return s.live && s.generation == (handle.id >> 32) ? &s : nullptr;
}

TweenRunner::Slot* TweenRunner::find(TweenHandle handle) {
  return const_cast<Slot*>(static_cast<const TweenRunner*>(this)->find(handle));
}

void TweenRunner::stop(TweenHandle handle) {
  if (Slot* s = find(handle)) kill(*s);
  if (depth_ == 0 && dirty_) compact();
}

void TweenRunner::stopAll(GameObject& target) {
  for (uint32_t index : order_)
    if (slots_[index].live && slots_[index].targetKey == &target) kill(slots_[index]);
  if (depth_ == 0 && dirty_) compact();
}

bool TweenRunner::isRunning(TweenHandle handle) const { return find(handle) != nullptr; }

int TweenRunner::count(const GameObject& target) const {
  int n = 0;
  for (uint32_t index : order_)
    if (slots_[index].live && slots_[index].targetKey == &target) ++n;
  return n;
}

int TweenRunner::runningCount() const {
  int n = 0;
  for (uint32_t index : order_)
    if (slots_[index].live) ++n;
  return n;
}

// Goes through kill(), so onComplete is not called.
void TweenRunner::objectDeactivated(GameObject& object) { stopAll(object); }

void TweenRunner::objectDestroyed(GameObject& object) { stopAll(object); }

}  // namespace engine
