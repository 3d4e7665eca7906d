#include "engine/time/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

FrameAdvance FrameClock::advance(float realDelta, float timeScale) {
  FrameAdvance a;
  if (skipNext_ || !std::isfinite(realDelta) || realDelta < 0) realDelta = 0;
  skipNext_ = false;
  a.unscaledDelta = std::min(realDelta, maxDelta_);
  a.scaledDelta = a.unscaledDelta * timeScale;
  accumulator_ += a.scaledDelta;
  // A tiny epsilon so that 0.02 s frames give exactly one step each despite rounding.
  const double eps = 1e-7;
  while (accumulator_ + eps >= fixedStep_) {
    accumulator_ -= fixedStep_;
    ++a.fixedSteps;
  }
  if (accumulator_ < 0) accumulator_ = 0;
  return a;
}

}  // namespace engine
