// One frame of a busy play scene through the game runtime, headless and without drawing:
// input, one fixed step (physics and contacts), every Update, routines and tweens. The
// level holds 30 obstacles: sliding saws, stepping bladed walls, morning stars, dart
// launchers firing every half second, and portal pairs. Results in RESULTS.md.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "app/GameRuntime.h"
#include "engine/core/Log.h"
#include "game/Gameplay/GameManager.h"
#include "tests/game/SimulateHarness.h"

using namespace vx::testing;

namespace {

std::string busyLevel() {
  std::vector<Obj> objects{{.type = 0, .pos = {0, -4}, .shooting = true}, {.type = 0, .pos = {0, 4.2f}}};
  for (int i = 0; i < 10; ++i)
    objects.push_back({.type = 6,
                       .pos = {-2.2f, -3.2f + 0.7f * static_cast<float>(i)},
                       .move = {4.4f, 0, 0},
                       .wait = 0.1f * static_cast<float>(i)});
  for (int i = 0; i < 5; ++i)
    objects.push_back(
        {.type = 7, .pos = {-1.6f + 0.8f * static_cast<float>(i), 2.8f}, .speed = 1, .scale = 0.5f, .wait = 0.5f});
  for (int i = 0; i < 5; ++i) objects.push_back({.type = 13, .pos = {-2 + static_cast<float>(i), 1}, .scale = 0.5f});
  for (int i = 0; i < 5; ++i)
    objects.push_back({.type = 20, .pos = {-2.6f, -3 + 1.4f * static_cast<float>(i)}, .angle = -90, .wait = 0.5f});
  for (int i = 0; i < 5; ++i) objects.push_back({.type = 22, .pos = {0, 0}});
  Json level = Json::parse(levelRecord(1, objects));
  Json& list = level["listClockData"];
  auto entry = [](float x, float y) {
    return Json{{"rotation", {{"x", 0}, {"y", 0}, {"z", 0}, {"w", 1}}},
                {"position", {{"x", x}, {"y", y}}},
                {"scale", {{"x", 0.6}, {"y", 0.6}, {"z", 1}}}};
  };
  float portalY = -2.5f;
  for (Json& o : list) {
    if (o["clockType"] == 20) o["movementVelocity"] = 6;
    if (o["clockType"] == 22) {
      o["portals"] = Json{entry(-1.2f, portalY), entry(1.2f, portalY)};
      portalY += 1;
    }
  }
  return level.dump();
}

void BM_PlayFrameOf30Obstacles(benchmark::State& state) {
  engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
  Simulator sim;
  sim.setLevels({busyLevel()});
  game::GameManager::gameMode = game::GameMode::Quest;
  game::GameManager::levelLoaded = 1;
  app::RuntimeConfig config;
  config.common = sim.common;
  app::GameRuntime runtime(config);
  runtime.loadScene("GameScene");
  // 0.02 s frames: exactly one fixed step each. Two seconds in, every mover is running
  // and darts are in flight.
  for (int i = 0; i < 100; ++i) runtime.runFrame(0.02f);
  if (!runtime.gameManager() || runtime.gameManager()->getGameState() != game::GameState::Playing)
    state.SkipWithError("the level did not start");
  for (auto _ : state) runtime.runFrame(0.02f);
}
BENCHMARK(BM_PlayFrameOf30Obstacles)->Unit(benchmark::kMicrosecond);

}  // namespace
