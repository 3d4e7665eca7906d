#pragma once
// The frame's time values, as behaviours read them. Written only by the frame loop.

#include <cstdint>

namespace engine {

class Time {
 public:
  // 0.02 s of scaled time per physics step.
  static constexpr float kFixedDeltaTime = 0.02f;
  // A stalled frame counts as at most this long, so a hitch never becomes a spiral.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  // Scaled frame time; inside a fixed step, the step length.
  float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  float timeScale() const { return timeScale_; }
  // Negative or non-finite scales are refused; 0 stops game time.
  void setTimeScale(float scale);
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  int64_t frameCount() const { return frameCount_; }
  int64_t fixedStepCount() const { return fixedStepCount_; }
  bool inFixedStep() const { return inFixedStep_; }

 private:
  friend class FrameLoop;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  double time_ = 0;
  double unscaledTime_ = 0;
  int64_t frameCount_ = 0;
  int64_t fixedStepCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
