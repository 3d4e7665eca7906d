/*
 * Checks particle emission, ageing and curves without a renderer. The tests that need a live
 * system put it in a bare RenderWorld through addSystem and step it by hand with simulate, often
 * through run, so no frame timing enters the results. Expected counts follow from rates, bursts
 * and lifetimes, so a change to the step size or the settings can change what a test must expect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/core/Random.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

using testing::RenderWorld;

// The object belongs to w's scene, so the returned reference must not be used after w is gone.
ParticleSystem& addSystem(RenderWorld& w, const ParticleSettings& s, Vec2 at = {}) {
  auto& go = w.scene().createObject("fx");
  go.transform().setLocalPosition({at, 0});
  return go.addComponent<ParticleSystem>(s);
}

// Rounds to the nearest whole number of steps, because the float quotient can land just under it
// and truncation would lose a step: 0.7 s at 1/60 is 42 steps.
void run(ParticleSystem& ps, float seconds, float dt = 1.0f / 60) {
  for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) ps.simulate(dt);
}

TEST(ParticleSystem, SameSeedSameParticlesOtherSeedOthers) {
  RenderWorld w;
  ParticleSettings s = particles::passLevelWithStar();
  ParticleSystem& a = addSystem(w, s);
  ParticleSystem& b = addSystem(w, s);
  s.seed = 99;
  ParticleSystem& c = addSystem(w, s);
  // Game randomness drawn in between must not matter.
  Random gameRandom(5);
  // a runs to its end before b starts, so if the two drew from one shared stream, b would continue
  // where a stopped and the comparison below would fail.
  run(a, 0.7f);
  for (int i = 0; i < 10; ++i) gameRandom.next();
  run(b, 0.7f);
  run(c, 0.7f);
  // These stop the test on failure: the loop indexes b by a's size, and two empty lists would pass
  // it without comparing anything.
  ASSERT_EQ(a.particles().size(), b.particles().size());
  ASSERT_FALSE(a.particles().empty());
  for (size_t i = 0; i < a.particles().size(); ++i) {
    EXPECT_EQ(a.particles()[i].position, b.particles()[i].position) << i;
    EXPECT_EQ(a.particles()[i].rotation, b.particles()[i].rotation) << i;
  }
  EXPECT_NE(a.particles()[0].position, c.particles()[0].position);
  // A replay starts the same stream again.
  std::vector<Particle> first = a.particles();
  // first is a copy of the list, so clearing the live one leaves it whole for the comparison.
  a.clear();
  a.play();
  run(a, 0.7f);
  EXPECT_EQ(a.particles()[0].position, first[0].position);
}

TEST(ParticleSystem, BurstsFireOncePerCycle) {
  struct Case {
    bool looping;
    float seconds;
    int expectedEmitted;
  } cases[] = {
      {false, 0.5f, 3},  // burst at 0 only
      {false, 3.0f, 5},  // 0 and 0.75 s, never again
      {true, 2.9f, 15},  // 0, 0.75, 1, 1.75, 2, 2.75 s: three cycles of 3 + 2
  };
  for (const Case& c : cases) {
    RenderWorld w;
    ParticleSettings s;
    s.looping = c.looping;
    s.duration = 1;
    // Far longer than the longest run, so no particle dies and the live count equals the number
    // emitted.
    s.startLifetime = {100};
    s.bursts = {{0, 3}, {0.75f, 2}};
    ParticleSystem& ps = addSystem(w, s);
    // With 0.05 s steps, 2.9 s is 58 steps, which ends before a fourth cycle could add its burst
    // at 3 s.
    run(ps, c.seconds, 0.05f);
    EXPECT_EQ(static_cast<int>(ps.particles().size()), c.expectedEmitted)
        << "looping " << c.looping << " after " << c.seconds << " s";
  }
}

TEST(ParticleSystem, TrailEmitsAtItsRateAlongThePathAndFadesWhenReturned) {
  RenderWorld w;
  ParticleSystem& trail = addSystem(w, particles::bulletTrail(0));
  run(trail, 1);
  EXPECT_TRUE(trail.particles().empty()) << "a trail nobody holds emits nothing";

  // Lent to a bullet flying right at 10 units a second.
  trail.setEmissionRate(30);
  Transform& t = trail.transform();
  t.setLocalPosition({-2, 0, 0});
  // The trail moves before it is simulated in each step, 5 units in all from -2 to 3, so emission
  // has a path to follow.
  for (int i = 0; i < 30; ++i) {
    t.setLocalPosition(t.localPosition() + Vec3{10.0f / 60, 0, 0});
    trail.simulate(1.0f / 60);
  }
  size_t alive = trail.particles().size();
  EXPECT_GE(alive, 10u);  // 15 emitted in 0.5 s, the oldest already gone
  // Starts above any position in the scene. A particle dropped at the parking place or behind it
  // would bring the minimum down to -2 or less.
  float minX = 1e9f;
  for (const Particle& p : trail.particles()) minX = std::min(minX, p.position.x);
  EXPECT_GT(minX, -2.0f) << "no particle streaks back to where the trail was parked";

  // Given back: emission stops, live particles fade out.
  trail.setEmissionRate(0);
  // One short step shows that a zero rate does not remove live particles; the full second after it
  // outlasts them.
  trail.simulate(1.0f / 60);
  EXPECT_GT(trail.particles().size(), 0u);
  run(trail, 1);
  EXPECT_TRUE(trail.particles().empty());
  EXPECT_TRUE(trail.isPlaying()) << "a looping trail keeps playing with rate 0";
}

TEST(ParticleSystem, OneShotStopsPlayingWhenItsParticlesAreGone) {
  RenderWorld w;
  ParticleSettings s = particles::barrelImpact();
  ParticleSystem& ps = addSystem(w, s);
  EXPECT_TRUE(ps.isPlaying()) << "plays on enable";
  ps.simulate(0.01f);
  EXPECT_EQ(static_cast<int>(ps.particles().size()), s.bursts[0].count);
  // Emission ends with the duration, but the system counts as playing until its last particle
  // dies, hence a second run of the longest lifetime and a little more.
  run(ps, s.duration);
  EXPECT_FALSE(ps.isEmitting());
  run(ps, s.startLifetime.max + 0.1f);
  EXPECT_FALSE(ps.isPlaying());

  ps.play();
  ps.stop();
  ps.simulate(0.01f);
  EXPECT_TRUE(ps.particles().empty()) << "a stopped system emits nothing";
}

TEST(ParticleSystem, SizeAndColourFollowTheirCurves) {
  RenderWorld w;
  ParticleSettings s;
  s.startLifetime = {2};
  s.startSize = {1};
  s.startSpeed = {0};
  // Keys are a fraction of the lifetime and a value. At age 0.5 of 2 s the fraction is 0.25,
  // halfway from size 0 to 2, which gives 1; at age 1.5 it is 0.75, halfway from 2 to 1, which
  // gives 1.5.
  s.sizeOverLifetime = {{0, 0}, {0.5f, 2}, {1, 1}};
  s.colorOverLifetime = {{0, Color::white()}, {1, Color(1, 0, 0, 0)}};
  ParticleSystem& ps = addSystem(w, s);
  ps.emit(1);
  struct Case {
    float age, size, green, alpha;
  } cases[] = {{0, 0, 1, 1}, {0.5f, 1, 0.75f, 0.75f}, {1, 2, 0.5f, 0.5f}, {1.5f, 1.5f, 0.25f, 0.25f}};
  float aged = 0;
  for (const Case& c : cases) {
    // simulate takes a step, not an absolute time, so only the difference to the previous case's
    // age is passed; the first step is zero.
    ps.simulate(c.age - aged);
    aged = c.age;
    const Particle& p = ps.particles().at(0);
    EXPECT_NEAR(ps.sizeAt(p), c.size, 1e-4f) << "age " << c.age;
    EXPECT_NEAR(ps.colorAt(p).g, c.green, 1e-4f) << "age " << c.age;
    EXPECT_NEAR(ps.colorAt(p).a, c.alpha, 1e-4f) << "age " << c.age;
  }
}

// Tries one number below the range and one just past its end. The last check shows that a valid
// number is not sent to the first trail as well.
TEST(ParticleSystem, UnknownTrailNumberFallsBackToTheFirst) {
  EXPECT_EQ(particles::bulletTrail(-1).sprite, particles::bulletTrail(0).sprite);
  EXPECT_EQ(particles::bulletTrail(particles::bulletTrailCount()).sprite, particles::bulletTrail(0).sprite);
  EXPECT_NE(particles::bulletTrail(1).sprite, particles::bulletTrail(0).sprite);
}

}  // namespace
}  // namespace engine
