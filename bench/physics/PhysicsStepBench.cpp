// One fixed step of a busy level: 50 trigger circles moved by their Transforms (as tweens
// move clocks) and one continuous bullet flying through them at speed 10.
// Release, one core of an AMD EPYC (15 cores): about 8.0 us a step.

#include <benchmark/benchmark.h>

#include <cmath>

#include "tests/physics/PhysicsFixture.h"

using namespace engine;
using namespace engine::testing;

static void BM_FixedStep50TriggersAndBullet(benchmark::State& state) {
  PhysicsEngine e;
  std::vector<GameObject*> clocks;
  for (int i = 0; i < 50; ++i) {
    Vec2 at{-2.5f + 0.5f * static_cast<float>(i % 10), -4 + 1.6f * static_cast<float>(i / 10)};
    clocks.push_back(&e.trigger("clock", at, 0.5f, layers::Clock));
  }
  GameObject& b = bullet(e, {-2.8f, -4}, {1, 0.3f}, nullptr);
  e.frames(1, 0.02f);
  float t = 0;
  Vec2 pos{-2.8f, -4}, dir = Vec2{1, 0.3f}.normalized();
  for (auto _ : state) {
    t += 0.02f;
    for (size_t i = 0; i < clocks.size(); ++i) {
      Vec3 p = clocks[i]->transform().position();
      clocks[i]->transform().setPosition({p.x + 0.002f * std::sin(t + static_cast<float>(i)), p.y, 0});
    }
    pos += dir * 0.2f;
    if (std::abs(pos.x) > 2.8f) dir.x = -dir.x;
    if (std::abs(pos.y) > 4.5f) dir.y = -dir.y;
    b.transform().setPosition({pos, 0});
    e.physics.fixedStep(0.02f);
  }
}
BENCHMARK(BM_FixedStep50TriggersAndBullet);
