#pragma once
// A bare engine with the tween runner in its frame loop, and time driven in fixed steps.

#include <cmath>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"
#include "tests/core/EngineFixture.h"

namespace engine::testing {

struct TweenEngine : BareEngine {
  TweenRunner tweens{time, services};

  TweenEngine() {
    services.tweens = &tweens;
    loop.addSystem(&tweens);
  }
  // 0.25 s frames: sums of quarters are exact, so boundaries fall on frames.
  static constexpr float kFrame = 0.25f;
  // Runs frames of kFrame until game time reaches `seconds` (at time scale 1).
  void runUntil(double seconds) {
    while (time.time() + 1e-9 < seconds) loop.runFrame(kFrame);
  }
};

inline float zAngle(const GameObject& go) { return go.transform().rotation().zAngle(); }
// Difference of two headings in (-180, 180], so that 180 and -180 compare equal.
inline float angleDiff(float a, float b) { return std::remainder(a - b, 360.0f); }

}  // namespace engine::testing
