#pragma once
// The easing family: stateless curves over a run's progress t in [0, 1]. Each maps 0 to 0
// and 1 to 1 (Punch returns to 0); back, elastic and spring overshoot in between.

namespace engine {

// The order is fixed: the first kind (ease-in quadratic) is the default of the controllers
// that keep an easing of their own. A tween's default is OutExpo (TweenParams).
enum class Ease {
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  Linear,
  Spring,
  InBounce,
  OutBounce,
  InOutBounce,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  Punch,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::Punch) + 1;

using EaseFunction = float (*)(float t);

bool isValidEase(Ease kind);
// Unknown kinds get Linear, so that a bad value never stops a tween.
EaseFunction easeFunction(Ease kind);
// Clamps t into [0, 1] first (NaN counts as 0).
float applyEase(Ease kind, float t);
const char* easeName(Ease kind);

}  // namespace engine
