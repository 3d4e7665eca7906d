/*
 * Plays named states by running one tween from 0 to 1 and mixing start and end values in apply.
 * Both play overloads look up an index and hand it to playIndex, which stops the running tween,
 * records the present look in start_ and starts anew. The tween's callbacks hold a handle and the
 * index, so they do nothing once the component is gone or another state is current.
 */
#include "engine/ui/UiAnimation.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

int UiAnimation::stateHash(std::string_view name) {
  // FNV-1a: stable across runs and builds, unlike std::hash.
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return static_cast<int>(h);
}

void UiAnimation::addState(UiAnimationState state) { states_.push_back(std::move(state)); }

bool UiAnimation::hasState(std::string_view name) const {
  for (auto& s : states_)
    if (s.name == name) return true;
  return false;
}

bool UiAnimation::play(std::string_view name) {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return playIndex(static_cast<int>(i));
  logWarn("UI animation on " + gameObject().name() + " has no state \"" + std::string(name) + "\"");
  return false;
}

// The id is compared with a hash of each name in turn, and the first match wins.
bool UiAnimation::play(int hash) {
  for (size_t i = 0; i < states_.size(); ++i)
    if (stateHash(states_[i].name) == hash) return playIndex(static_cast<int>(i));
  logWarn("UI animation on " + gameObject().name() + " has no state with id " + std::to_string(hash));
  return false;
}

bool UiAnimation::isPlaying() const { return running_ && tween::isRunning(gameObject(), running_); }

const std::string& UiAnimation::currentState() const {
  static const std::string none;
  return current_ >= 0 ? states_[current_].name : none;
}

// Values the state does not set are left alone. A missing from value is taken from start_: from
// alpha 1 to 0, t 0.25 gives 0.75.
void UiAnimation::apply(int index, float t) {
  const UiAnimationState& s = states_[index];
  if (s.scale) transform().setLocalScale(lerp(s.fromScale.value_or(start_.scale), *s.scale, t));
  if (s.alpha)
    if (auto* g = getComponent<CanvasGroup>()) g->setAlpha(lerp(s.fromAlpha.value_or(start_.alpha), *s.alpha, t));
  if (s.position)
    if (auto* rt = getComponent<RectTransform>()) {
      Vec2 from = s.fromPosition.value_or(start_.position);
      rt->setAnchoredPosition(from + (*s.position - from) * t);
    }
}

bool UiAnimation::playIndex(int index) {
  if (running_) tween::stop(gameObject(), running_);
  running_ = {};
  current_ = index;
  // Read before apply below, which may overwrite these values with the state's own start. An
  // interrupted state therefore hands over from where it stood.
  start_.scale = transform().localScale();
  if (auto* g = getComponent<CanvasGroup>()) start_.alpha = g->alpha();
  if (auto* rt = getComponent<RectTransform>()) start_.position = rt->anchoredPosition();
  const UiAnimationState& s = states_[index];
  apply(index, 0);  // the first frame shows the state's start, not the old look

  Handle<UiAnimation> self(this);
  TweenParams params;
  params.duration = s.duration;
  params.ease = s.ease;
  params.useRealTime = useRealTime;
  // States are only ever appended, so the index stays valid where a reference into the vector
  // might not.
  params.onComplete = [self, index] {
    if (UiAnimation* a = self.get(); a && a->current_ == index) {
      // Cleared before the event, so a listener sees isPlaying as false and may start the next
      // state.
      a->running_ = {};
      a->onStateEnd.raise(a->states_[index].name);
    }
  };
  running_ = tween::valueTo(
      gameObject(), 0, 1,
      [self, index](float t) {
        if (UiAnimation* a = self.get(); a && a->current_ == index) a->apply(index, t);
      },
      params);
  return static_cast<bool>(running_);
}

}  // namespace engine
