/*
 * Evaluates a keyframed curve. Both constructors pass their keys through tidy(), and evaluate()
 * relies on the finite, time-sorted keys it leaves for its binary search.
 */
#include "engine/ui/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { tidy(); }
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { tidy(); }

void AnimationCurve::tidy() {
  size_t before = keys_.size();
  std::erase_if(keys_, [](const Keyframe& k) {
    return !std::isfinite(k.time) || !std::isfinite(k.value) || !std::isfinite(k.inTangent) ||
           !std::isfinite(k.outTangent);
  });
  if (keys_.size() != before) logWarn("animation curve: dropped keys with non-finite numbers");
  // Stable, so keys sharing a time keep their given order; between other keys such a pair makes a
  // jump, and the later one holds at that instant.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
  // Tangents equal to the slope make the cubic a straight line: from (0, 0) to (2, 10) the slope
  // is 5, and time 1 gives 5. Equal times get slope 0 instead of a division by zero.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float AnimationCurve::evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (!(time > keys_.front().time)) return keys_.front().value;  // NaN lands here too
  if (time >= keys_.back().time) return keys_.back().value;
  // Finds the first key after time. The two returns above guarantee that it exists and has a key
  // before it.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  float s = (time - a.time) / span;
  float s2 = s * s, s3 = s2 * s;
  // Hermite basis; tangents are slopes per second, so they scale with the span.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * span * b.inTangent;
}

}  // namespace engine
