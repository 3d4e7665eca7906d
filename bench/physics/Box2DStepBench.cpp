// The anchor for PhysicsStepBench: bare Box2D 2.4 doing the same work on the same bodies,
// so both figures come from one run. 50 static sensor circles moved by SetTransform each
// step, one dynamic bullet body (Box2D's own continuous collision) flying at speed 10 and
// turned back at the same bounds, and a listener that counts what begins and ends.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

namespace {

struct Counter final : b2ContactListener {
  int begins = 0, ends = 0;
  void BeginContact(b2Contact*) override { ++begins; }
  void EndContact(b2Contact*) override { ++ends; }
};

void BM_Box2DStep50SensorsAndBullet(benchmark::State& state) {
  b2World world(b2Vec2(0, 0));
  Counter counter;
  world.SetContactListener(&counter);
  std::vector<b2Body*> sensors;
  for (int i = 0; i < 50; ++i) {
    b2BodyDef bd;
    bd.position.Set(-2.5f + 0.5f * static_cast<float>(i % 10), -4 + 1.6f * static_cast<float>(i / 10));
    b2Body* body = world.CreateBody(&bd);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.isSensor = true;
    body->CreateFixture(&fd);
    sensors.push_back(body);
  }
  b2BodyDef bd;
  bd.type = b2_dynamicBody;
  bd.bullet = true;
  bd.fixedRotation = true;
  bd.position.Set(-2.8f, -4);
  b2Body* bullet = world.CreateBody(&bd);
  b2CircleShape circle;
  circle.m_radius = 0.1f;
  bullet->CreateFixture(&circle, 1);
  b2Vec2 dir(1, 0.3f);
  dir.Normalize();
  bullet->SetLinearVelocity(10 * dir);
  world.Step(0.02f, 8, 3);

  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (size_t i = 0; i < sensors.size(); ++i) {
      b2Vec2 p = sensors[i]->GetPosition();
      sensors[i]->SetTransform(b2Vec2(p.x + 0.002f * std::sin(t + static_cast<float>(i)), p.y), 0);
    }
    b2Vec2 p = bullet->GetPosition();
    if (std::abs(p.x) > 2.8f) dir.x = p.x > 0 ? -std::abs(dir.x) : std::abs(dir.x);
    if (std::abs(p.y) > 4.5f) dir.y = p.y > 0 ? -std::abs(dir.y) : std::abs(dir.y);
    bullet->SetLinearVelocity(10 * dir);
    world.Step(0.02f, 8, 3);
  }
  benchmark::DoNotOptimize(counter.begins + counter.ends);
}
BENCHMARK(BM_Box2DStep50SensorsAndBullet);

}  // namespace
