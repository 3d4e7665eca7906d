#pragma once
// A pure calculator: a frame's real duration goes in; its scaled delta and the number of
// fixed steps that have accrued come out. Only the platform layer reads the OS clock.

namespace engine {

struct FrameAdvance {
  float unscaledDelta = 0;  // real frame time, clamped
  float scaledDelta = 0;    // unscaledDelta * time scale
  int fixedSteps = 0;       // whole fixed steps accrued this frame
};

class FrameClock {
 public:
  explicit FrameClock(float fixedStep, float maximumDelta) : fixedStep_(fixedStep), maxDelta_(maximumDelta) {}

  FrameAdvance advance(float realDelta, float timeScale);
  // The next frame counts as zero long (after a pause, an ad, a returning window).
  void skipNextDelta() { skipNext_ = true; }
  double accumulator() const { return accumulator_; }

 private:
  float fixedStep_;
  float maxDelta_;
  double accumulator_ = 0;
  bool skipNext_ = false;
};

}  // namespace engine
