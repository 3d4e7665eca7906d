/*
 * Checks a camera shake driven by a trauma value: how trauma adds up and decays, how it sets the
 * size of the shake, and how the camera gets back to its rest pose. Each test builds cameras at a
 * known tilted pose, adds trauma, runs frames and measures the distance from that pose. Resting
 * poses are compared exactly, because an error left over from each shake would make the camera
 * drift.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/kit/CameraShake.h"
#include "tests/core/EngineFixture.h"

using namespace engine;
using engine::testing::BareEngine;

namespace {

const Vec3 kRestPosition{0.5f, -1, -10};
// A rest angle other than zero shows that the roll is added to the scene's rotation and does not
// replace it.
const Quat kRestRotation = Quat::fromZ(10);

struct ShakeTest : ::testing::Test {
  BareEngine e;
  // Each call adds another camera to the same scene, so one test can run several side by side over
  // the same frames.
  CameraShake& camera(CameraShakeSettings settings = {}) {
    GameObject& cam = e.scene().createObject("Main Camera");
    cam.transform().setLocalPosition(kRestPosition);
    cam.transform().setLocalRotation(kRestRotation);
    return cam.addComponent<CameraShake>(settings);
  }
  static Vec3 offset(const CameraShake& s) { return s.transform().localPosition() - kRestPosition; }
};

}  // namespace

TEST_F(ShakeTest, TraumaIsClampedToZeroOne) {
  struct Case {
    std::vector<float> adds;
    float trauma;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // No frame runs here, so decay plays no part. A NaN add is ignored: 0.3 stays 0.3.
  const Case cases[] = {{{0.2f}, 0.2f}, {{0.7f, 0.7f}, 1.0f}, {{0.5f, -0.8f}, 0.0f},
                        {{-1}, 0.0f},   {{0.3f, nan}, 0.3f},  {{5}, 1.0f}};
  for (const Case& c : cases) {
    CameraShake& s = camera();
    for (float a : c.adds) s.addTrauma(a);
    EXPECT_FLOAT_EQ(s.trauma(), c.trauma) << "first add " << c.adds[0];
  }
}

TEST_F(ShakeTest, DecaysInRealTimeBackToTheExactRestPose) {
  CameraShake& s = camera();
  e.time.setTimeScale(0.3f);  // bullet time must not stretch the shake
  s.addTrauma(1);
  e.frames(1, 0.1f);
  // Trauma falls by 1.5 per real second, so 0.1 s takes 0.15. Scaled time would take only 0.045
  // and leave 0.955.
  EXPECT_NEAR(s.trauma(), 0.85f, 1e-5f);
  EXPECT_GT(offset(s).length(), 0.0f) << "it shakes";
  // The offset limit follows trauma squared, 0.85 * 0.85 = 0.7225 of maxOffset on each axis.
  float bound = s.settings().maxOffset * s.trauma() * s.trauma();
  EXPECT_LE(std::abs(offset(s).x), bound);
  EXPECT_LE(std::abs(offset(s).y), bound);
  EXPECT_EQ(offset(s).z, 0.0f);
  e.frames(5, 0.1f);  // 0.6 s: trauma 0.1
  EXPECT_TRUE(s.shaking());
  e.frames(1, 0.1f);  // 0.7 s: gone
  EXPECT_EQ(s.trauma(), 0.0f);
  EXPECT_FALSE(s.shaking());
  EXPECT_EQ(s.transform().localPosition(), kRestPosition);
  EXPECT_EQ(s.transform().localRotation(), kRestRotation);

  // At rest the camera is the scene's to move; the next kick shakes about the new pose.
  s.transform().setLocalPosition({3, 3, -10});
  e.frames(3, 0.1f);
  EXPECT_EQ(s.transform().localPosition(), (Vec3{3, 3, -10}));
  s.addTrauma(0.5f);
  // 2 s is ample: trauma of 0.5 is used up after a third of a second.
  e.frames(20, 0.1f);
  EXPECT_EQ(s.transform().localPosition(), (Vec3{3, 3, -10}));
}

TEST_F(ShakeTest, AmountGrowsWithTraumaSquaredAndRepeatsForTheSameSeed) {
  CameraShakeSettings hold;
  hold.decayPerSecond = 0;  // keep trauma steady to compare amplitudes
  CameraShake& full = camera(hold);
  CameraShake& half = camera(hold);
  CameraShake& twin = camera(hold);
  // Settings are passed by value, so the three cameras made above keep the default seed.
  hold.seed = 99;
  CameraShake& other = camera(hold);
  full.addTrauma(1);
  half.addTrauma(0.5f);
  twin.addTrauma(1);
  other.addTrauma(1);
  bool differs = false;
  for (int i = 0; i < 30; ++i) {
    e.frames(1);
    Vec3 f = offset(full), h = offset(half);
    // Half the trauma gives 0.5 * 0.5 = a quarter of the movement. This compares frame by frame
    // only because both cameras share a seed and were kicked at the same moment.
    EXPECT_NEAR(h.x, f.x * 0.25f, 1e-5f) << "frame " << i;
    EXPECT_NEAR(h.y, f.y * 0.25f, 1e-5f) << "frame " << i;
    EXPECT_NEAR(half.transform().localRotation().zAngle() - 10,
                (full.transform().localRotation().zAngle() - 10) * 0.25f, 1e-3f);
    EXPECT_EQ(offset(twin), f) << "frame " << i;
    // Gathered over all frames, since two seeds might agree on a single one.
    differs = differs || !(offset(other) == f);
    EXPECT_LE(std::abs(full.transform().localRotation().zAngle() - 10), full.settings().maxRollDegrees + 1e-3f);
  }
  EXPECT_TRUE(differs) << "another seed shakes differently";
}

TEST_F(ShakeTest, DisablingPutsTheCameraBack) {
  CameraShake& s = camera();
  s.addTrauma(1);
  e.frames(3);
  s.setEnabled(false);
  // No frame runs after disabling, so the pose and trauma must be reset within setEnabled()
  // itself.
  EXPECT_EQ(s.trauma(), 0.0f);
  EXPECT_EQ(s.transform().localPosition(), kRestPosition);
  EXPECT_EQ(s.transform().localRotation(), kRestRotation);
}
