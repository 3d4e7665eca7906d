#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {

// In-out forms: the in curve on the first half, the out curve mirrored on the second.
template <float (*In)(float)>
float inOut(float t) {
  return t < 0.5f ? In(2 * t) * 0.5f : 1 - In(2 - 2 * t) * 0.5f;
}
template <float (*In)(float)>
float out(float t) {
  return 1 - In(1 - t);
}

float inQuad(float t) { return t * t; }
float inCubic(float t) { return t * t * t; }
float inQuart(float t) { return t * t * t * t; }
float inQuint(float t) { return t * t * t * t * t; }
float inSine(float t) { return 1 - std::cos(t * kPi * 0.5f); }
// Exact at the ends: 2^-10 would otherwise leave a visible step at t = 0.
float inExpo(float t) { return t <= 0 ? 0 : (t >= 1 ? 1 : std::exp2(10 * t - 10)); }
float inCirc(float t) { return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t)); }
float linear(float t) { return t; }

// A damped spring that settles on 1: overshoots to about 1.26 near t = 0.22. 4.5 half
// turns put a zero of the cosine exactly at t = 1.
float spring(float t) {
  if (t >= 1) return 1;
  return 1 - std::cos(4.5f * kPi * t) * std::exp(-6 * t);
}

float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t >= 1) return 1;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
float inBounce(float t) { return 1 - outBounce(1 - t); }

// 1.70158: the usual back constant, a 10% overshoot.
constexpr float kBack = 1.70158f;
float inBack(float t) { return (kBack + 1) * t * t * t - kBack * t * t; }
float inOutBack(float t) {
  constexpr float c = kBack * 1.525f;  // the same 10% over a half-length run
  float u = 2 * t;
  if (t < 0.5f) return u * u * ((c + 1) * u - c) * 0.5f;
  u -= 2;
  return (u * u * ((c + 1) * u + c) + 2) * 0.5f;
}

// Period 0.3 of the run, amplitude decaying by 2^-10.
float inElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
}
float outElastic(float t) { return 1 - inElastic(1 - t); }
float inOutElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
  return t < 0.5f ? -std::exp2(20 * t - 10) * s * 0.5f : std::exp2(-20 * t + 10) * s * 0.5f + 1;
}

// A kick out and back: three swings that fade linearly to rest at 0.
float punch(float t) {
  if (t <= 0 || t >= 1) return 0;
  return std::sin(6 * kPi * t) * (1 - t);
}

struct Entry {
  EaseFunction f;
  const char* name;
};

constexpr std::array<Entry, kEaseCount> kTable{{
    {inQuad, "InQuad"},
    {out<inQuad>, "OutQuad"},
    {inOut<inQuad>, "InOutQuad"},
    {inCubic, "InCubic"},
    {out<inCubic>, "OutCubic"},
    {inOut<inCubic>, "InOutCubic"},
    {inQuart, "InQuart"},
    {out<inQuart>, "OutQuart"},
    {inOut<inQuart>, "InOutQuart"},
    {inQuint, "InQuint"},
    {out<inQuint>, "OutQuint"},
    {inOut<inQuint>, "InOutQuint"},
    {inSine, "InSine"},
    {out<inSine>, "OutSine"},
    {inOut<inSine>, "InOutSine"},
    {inExpo, "InExpo"},
    {out<inExpo>, "OutExpo"},
    {inOut<inExpo>, "InOutExpo"},
    {inCirc, "InCirc"},
    {out<inCirc>, "OutCirc"},
    {inOut<inCirc>, "InOutCirc"},
    {linear, "Linear"},
    {spring, "Spring"},
    {inBounce, "InBounce"},
    {outBounce, "OutBounce"},
    {inOut<inBounce>, "InOutBounce"},
    {inBack, "InBack"},
    {out<inBack>, "OutBack"},
    {inOutBack, "InOutBack"},
    {inElastic, "InElastic"},
    {outElastic, "OutElastic"},
    {inOutElastic, "InOutElastic"},
    {punch, "Punch"},
}};

}  // namespace

bool isValidEase(Ease kind) {
  int i = static_cast<int>(kind);
  return i >= 0 && i < kEaseCount;
}

EaseFunction easeFunction(Ease kind) { return isValidEase(kind) ? kTable[static_cast<size_t>(kind)].f : linear; }

float applyEase(Ease kind, float t) {
  if (!(t > 0)) t = 0;
  if (t > 1) t = 1;
  return easeFunction(kind)(t);
}

const char* easeName(Ease kind) { return isValidEase(kind) ? kTable[static_cast<size_t>(kind)].name : "unknown"; }

}  // namespace engine
