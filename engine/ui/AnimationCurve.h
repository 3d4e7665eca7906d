#pragma once
// An authored curve: keyframes of (time in seconds, value) joined by cubic Hermite pieces
// whose slopes are the keys' tangents. Before the first key it holds the first value,
// after the last key the last one. Its duration is the time of its last key.

#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving it
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time; non-finite ones are dropped with a log line.
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve linear(float t0, float v0, float t1, float v1);
  // Flat at both ends: eases in and out.
  static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  // Time of the last key; 0 without keys.
  float duration() const { return keys_.empty() ? 0 : keys_.back().time; }
  // 0 without keys.
  float evaluate(float time) const;

 private:
  void tidy();
  std::vector<Keyframe> keys_;
};

}  // namespace engine
