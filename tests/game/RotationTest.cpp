// Each rotation kind turns as its timings say, checked on the shooting clock's angle in
// scene dumps taken either side of each step.

#include <gtest/gtest.h>

#include <cmath>

#include "SimulateHarness.h"

using namespace vx::testing;

namespace {

// The angle of the first object with this clock type in a dump.
double angleOf(const Json& dump, int clockType) {
  for (const Json& o : dump["objects"])
    if (o.contains("clockType") && o["clockType"] == clockType) return o["angle"].get<double>();
  ADD_FAILURE() << "no clock of type " << clockType;
  return NAN;
}

double angleDiff(double a, double b) {
  double d = std::fmod(a - b + 540.0, 360.0) - 180.0;
  return std::fabs(d);
}

struct Sample {
  double t;
  double angle;
};

}  // namespace

TEST(Rotation, EachKindTurnsOnItsBeat) {
  struct Case {
    const char* name;
    int type;
    int dir;
    float speed;
    std::vector<Sample> samples;
    double tolerance;
  };
  const Case cases[] = {
      // Quarter turns every 0.9 s, 0.25 s long, the first 0.9 s after arming.
      {"90 ccw", 10, 1, 2, {{0.85, 0}, {1.3, 90}, {1.75, 90}, {2.2, 180}}, 1.0},
      {"90 cw", 10, 0, 2, {{0.85, 0}, {1.3, -90}, {2.2, 180}}, 1.0},
      // Half turn issued at 0.9 s, moving from 1.65 s, lasting rotationSpeed.
      {"180 cw", 9, 0, 0.5f, {{1.6, 0}, {2.4, 180}}, 1.0},
      // A steady spin: one turn per rotationSpeed seconds (4 s: 90 degrees a second).
      {"normal ccw", 0, 1, 4, {{0.5, 45}, {1.0, 90}, {2.0, 180}}, 3.0},
      {"normal cw", 0, 0, 1, {{0.25, -90}}, 8.0},
      // A swing: 1 s pause, rotationSpeed swing, 1 s pause, swing back.
      {"swing ccw", 12, 1, 1, {{0.9, 0}, {2.1, 90}, {2.9, 90}, {4.1, 0}}, 2.0},
  };
  for (const Case& c : cases) {
    Simulator sim;
    sim.setLevels({levelRecord(1, {{.type = c.type, .pos = {0, 0}, .shooting = true, .speed = c.speed, .dir = c.dir},
                                   {.type = 0, .pos = {0, 3}}})});
    app::SimulateOptions o;
    o.seconds = c.samples.back().t + 0.1;
    for (const Sample& s : c.samples) o.dumpAt.push_back(s.t);
    SimRun r = sim.run(o);
    auto dumps = r.events("dump");
    ASSERT_EQ(dumps.size(), c.samples.size()) << c.name;
    for (size_t i = 0; i < dumps.size(); ++i)
      EXPECT_LE(angleDiff(angleOf(dumps[i], c.type), c.samples[i].angle), c.tolerance)
          << c.name << " at t=" << c.samples[i].t << " angle " << angleOf(dumps[i], c.type);
  }
}

TEST(Rotation, RandomClockOnlyTurnsCounterClockwiseByQuarterMultiples) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    Simulator sim;
    sim.common.seed = seed;
    sim.setLevels({levelRecord(1, {{.type = 11, .pos = {0, 0}, .shooting = true}, {.type = 0, .pos = {0, 3}}})});
    app::SimulateOptions o;
    o.seconds = 1.5;
    o.dumpAt = {0.95, 1.45};
    SimRun r = sim.run(o);
    auto dumps = r.events("dump");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_LE(angleDiff(angleOf(dumps[0], 11), 0), 0.5) << "the first turn comes after 1 s";
    double a = angleOf(dumps[1], 11);
    bool quarter = angleDiff(a, 90) < 1 || angleDiff(a, 180) < 1 || angleDiff(a, 270) < 1;
    EXPECT_TRUE(quarter) << "seed " << seed << " angle " << a;
  }
}

TEST(Rotation, WaitingClocksStandStillUntilTheyHoldTheBullet) {
  Simulator sim;
  sim.setLevels(
      {levelRecord(1, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 10, .pos = {0, 2}, .dir = 1}})});
  app::SimulateOptions o;
  o.seconds = 3;
  o.dumpAt = {2.5};
  SimRun r = sim.run(o);
  EXPECT_LE(angleDiff(angleOf(r.events("dump")[0], 10), 0), 0.01);
}
