/*
 * Feeds frame lengths to the clock that decides how many fixed steps each frame runs, and checks
 * the totals and the skipping of one delta.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/time/FrameClock.h"

using engine::FrameClock;

TEST(FrameClock, FixedStepsAccrueFromScaledTime) {
  struct Case {
    const char* name;
    std::vector<float> frames;
    float scale;
    int steps;  // total over all frames
  };
  // Bullet time: 100 x 0.02 s x 0.3 = 0.6 s, or 30 steps. The stall is cut to 0.333 s, which holds
  // 16 whole steps.
  const Case cases[] = {
      {"60 fps for one second", std::vector<float>(60, 1.0f / 60), 1.0f, 50},
      {"exact 0.02 frames", std::vector<float>(10, 0.02f), 1.0f, 10},
      {"240 fps", std::vector<float>(240, 1.0f / 240), 1.0f, 50},
      {"bullet time", std::vector<float>(100, 0.02f), 0.3f, 30},
      {"paused", std::vector<float>(10, 0.02f), 0.0f, 0},
      {"stall clamps to a third of a second", {5.0f}, 1.0f, 16},
      {"negative and NaN frames count as zero", {-1.0f, std::numeric_limits<float>::quiet_NaN()}, 1, 0},
  };
  for (const Case& c : cases) {
    // A new clock per case, since time short of a step carries over between frames.
    FrameClock clock(0.02f, 1.0f / 3.0f);
    int steps = 0;
    for (float f : c.frames) steps += clock.advance(f, c.scale).fixedSteps;
    EXPECT_EQ(steps, c.steps) << c.name;
  }
}

TEST(FrameClock, SkipNextDeltaMakesOneFrameZero) {
  FrameClock clock(0.02f, 1.0f / 3.0f);
  clock.skipNextDelta();
  EXPECT_EQ(clock.advance(0.3f, 1).unscaledDelta, 0.0f);
  EXPECT_NEAR(clock.advance(0.3f, 1).unscaledDelta, 0.3f, 1e-6);
}
