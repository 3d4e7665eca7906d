#pragma once
// Shakes its object (the camera) by trauma: addTrauma kicks it, trauma stays in 0..1 and
// decays on its own in real time, so a shake lasts as long in bullet time as outside it.
// The offset and roll grow with trauma squared: small kicks stay subtle, big ones jolt.
// The motion is smooth noise from a fixed seed, so a replayed run shakes the same way.
// At zero trauma the object is back exactly at the pose it had when the shake began, and
// is left alone until the next kick.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Quat.h"

namespace engine {

struct CameraShakeSettings {
  float decayPerSecond = 1.5f;  // a full-trauma shake settles in 2/3 s
  float maxOffset = 0.5f;       // world units at trauma 1 (the view is 10 tall)
  float maxRollDegrees = 5.0f;
  float frequency = 20.0f;  // noise samples a second: fast enough to read as a jolt
  uint32_t seed = 0x5eed;
};

class CameraShake final : public Behaviour {
 public:
  CameraShake() = default;
  explicit CameraShake(CameraShakeSettings settings) : settings_(settings) {}

  // Negative amounts calm the shake; the sum is clamped to 0..1.
  void addTrauma(float amount);
  float trauma() const { return trauma_; }
  bool shaking() const { return shaking_; }
  const CameraShakeSettings& settings() const { return settings_; }

  void lateUpdate() override;
  void onDisable() override;

 private:
  void restore();

  CameraShakeSettings settings_;
  float trauma_ = 0;
  bool shaking_ = false;
  double clock_ = 0;  // real seconds of shaking, the noise's time axis
  Vec3 restPosition_;
  Quat restRotation_;
};

}  // namespace engine
