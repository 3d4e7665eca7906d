// How a frame grows with the scene: the runtime's whole frame (fixed step with physics and
// contacts, every Update, routines, tweens, the particle pass; nothing drawn headless)
// over a scene of 30, 100, 300 and 1000 objects that spawns and removes objects every
// frame as dart launchers do. Reports the time per object; a flat figure means the frame
// is linear in the scene. Results in RESULTS.md.
//
// The scene is built of groups of ten objects, its colliders made as the play scene makes
// them: a launcher that fires a dart every 0.1 s from a routine, the four darts it keeps
// in flight (a trigger box each, moved by its own Update and destroyed after 0.4 s), two
// triggers swinging as tweened clocks do, a bullet (a continuous body) flying to and fro
// through them, and a particle emitter. Every tenth group also holds an inactive object,
// as hidden panels and pooled effects are.

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/GameRuntime.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.02f;  // one fixed step a frame

struct Dart : Behaviour {
  float age = 0;
  void update() override {
    float dt = services().time->deltaTime();
    transform().translate({6 * dt, 0, 0}, false);  // 2.4 units in its life
    if ((age += dt) > 0.4f) scene().destroy(gameObject());
  }
};

struct Launcher : Behaviour {
  ObjectTemplate dart;
  void start() override { startRoutine(*this, fire()); }
  Routine fire() {
    for (;;) {
      co_await WaitForSeconds{0.1f};
      Vec3 at = transform().position();
      scene().instantiate(dart, at, transform().rotation());
    }
  }
};

struct Swing : Behaviour {
  Vec3 home;
  float phase = 0;
  void start() override { home = transform().position(); }
  void update() override {
    float t = static_cast<float>(services().time->time()) + phase;
    transform().setPosition(home + Vec3{0.3f * std::sin(t), 0, 0});
  }
};

struct Shuttle : Behaviour {
  Vec3 home;
  void start() override { home = transform().position(); }
  void update() override {
    // 10 units a second, 1.2 units each way across the group's clocks.
    float t = static_cast<float>(services().time->time()) * 10 / 1.2f;
    float f = t - 2 * std::floor(t / 2);
    transform().setPosition(home + Vec3{1.2f * (f < 1 ? f : 2 - f), 0, 0});
  }
};

ObjectTemplate dartTemplate() {
  return ObjectTemplate("Dart", [](GameObject& go) {
    go.addComponent<SpriteRenderer>("Sprites/dart", Vec2{0.25f, 1});
    go.addComponent<BoxCollider2D>(Vec2{0.25f, 1}).isTrigger = true;
    go.addComponent<Dart>();
  });
}

void buildGroups(Scene& scene, int groups) {
  ObjectTemplate dart = dartTemplate();
  for (int g = 0; g < groups; ++g) {
    // Groups stand 5 units apart, further than a dart flies: a larger scene is more of the
    // same, not a denser one.
    float x = 5 * static_cast<float>(g % 10), y = 5 * static_cast<float>(g / 10);
    GameObject& launcher = scene.createObject("Launcher");
    launcher.transform().setPosition({x, y, 0});
    launcher.addComponent<SpriteRenderer>("Sprites/launcher", Vec2{0.3f, 0.3f});
    launcher.addComponent<Launcher>().dart = dart;
    for (int k = 0; k < 2; ++k) {
      GameObject& clock = scene.createObject("Clock");
      clock.transform().setPosition({x + 0.2f, y + 0.3f * static_cast<float>(k), 0});
      clock.addComponent<CircleCollider2D>(0.15f).isTrigger = true;
      clock.addComponent<SpriteRenderer>("Sprites/clock", Vec2{0.3f, 0.3f});
      clock.addComponent<Swing>().phase = static_cast<float>(g + k);
    }
    GameObject& bullet = scene.createObject("Bullet");
    bullet.transform().setPosition({x - 0.4f, y + 0.15f, 0});
    bullet.addComponent<Rigidbody2D>(RigidbodyType2D::Dynamic, true);
    bullet.addComponent<CircleCollider2D>(0.1f);
    bullet.addComponent<SpriteRenderer>("Sprites/bullet", Vec2{0.2f, 0.2f});
    bullet.addComponent<Shuttle>();
    ParticleSettings glow;
    glow.looping = true;
    glow.emissionRate = 10;
    glow.startLifetime = 0.3f;
    scene.createObject("Glow").addComponent<ParticleSystem>(glow);
    if (g % 10 == 9) scene.createObject("Hidden").setActive(false);
  }
}

void BM_FrameOverScene(benchmark::State& state) {
  ScopedLogSink quiet([](LogLevel, std::string_view) {});
  int groups = static_cast<int>(state.range(0)) / 10;
  app::RuntimeConfig config;
  config.memoryProfile = true;
  app::GameRuntime runtime(config);
  runtime.scenes().registerScene("ScaleBench", [groups](Scene& s) { buildGroups(s, groups); });
  if (!runtime.loadScene("ScaleBench")) state.SkipWithError("the scene did not load");
  // A second in, every launcher keeps its darts in flight; the next second gives the
  // scene's mean size, which the darts' phase moves by a few per cent from frame to frame.
  for (int i = 0; i < 50; ++i) runtime.runFrame(kFrame);
  double objects = 0;
  for (int i = 0; i < 50; ++i) {
    runtime.runFrame(kFrame);
    objects += static_cast<double>(runtime.scenes().activeScene()->objectCount()) / 50;
  }
  for (auto _ : state) runtime.runFrame(kFrame);
  state.counters["objects"] = objects;
  // Seconds per object and frame, printed in the unit that fits.
  state.counters["per_object"] =
      benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOverScene)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
