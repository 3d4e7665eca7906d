/*
 * Kicks add trauma, and each late update turns what is left of it into an offset and a roll laid
 * over a saved rest pose. The pose is saved only when no shake is running, so a second kick never
 * takes a displaced pose for the rest. Running out of trauma and being disabled both put it back.
 */
#include "engine/kit/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// A well-mixed 32-bit hash (lowbias32), so neighbouring lattice points are unrelated.
uint32_t hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Value noise in -1..1: random values at whole t, eased in between so the motion is smooth.
float noise(uint32_t seed, double t) {
  double cell = std::floor(t);
  auto i = static_cast<int64_t>(cell);
  auto at = [seed](int64_t k) {
    uint32_t h = hash(seed ^ hash(static_cast<uint32_t>(k)));
    return static_cast<float>(h) / 4294967295.0f * 2.0f - 1.0f;
  };
  auto f = static_cast<float>(t - cell);
  // The slope is zero at both ends, so neighbouring cells join without a kink: f = 0.25 gives
  // 0.0625 * 2.5 = 0.156.
  float s = f * f * (3 - 2 * f);
  return lerp(at(i), at(i + 1), s);
}

}  // namespace

void CameraShake::addTrauma(float amount) {
  if (!std::isfinite(amount)) return;
  if (!shaking_) {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
    clock_ = 0;
    shaking_ = true;
  }
  trauma_ = clamp01(trauma_ + amount);
}

void CameraShake::lateUpdate() {
  if (!shaking_) return;
  const Time* time = services().time;
  float dt = time ? time->unscaledDeltaTime() : 0;
  trauma_ = std::max(0.0f, trauma_ - settings_.decayPerSecond * dt);
  if (trauma_ <= 0) {
    restore();
    return;
  }
  clock_ += dt;
  // Trauma 0.5 gives 0.25, so with maxOffset 0.5 the shift stays within 0.125 units per axis.
  float amount = trauma_ * trauma_;
  double t = clock_ * settings_.frequency;
  // Each channel has its own seed, so x, y and roll do not move in step.
  Vec3 offset{settings_.maxOffset * amount * noise(settings_.seed + 1, t),
              settings_.maxOffset * amount * noise(settings_.seed + 2, t), 0};
  float roll = settings_.maxRollDegrees * amount * noise(settings_.seed + 3, t);
  transform().setLocalPosition(restPosition_ + offset);
  transform().setLocalRotation(restRotation_ * Quat::fromZ(roll));
}

void CameraShake::onDisable() {
  trauma_ = 0;
  if (shaking_) restore();
}

void CameraShake::restore() {
  transform().setLocalPosition(restPosition_);
  transform().setLocalRotation(restRotation_);
  shaking_ = false;
}

}  // namespace engine
