// Off-screen frame of a play scene: a background and 30 sprites (rotated, six kinds of
// art). Rasters are warmed up first, so this is the steady frame cost.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"

namespace {

void BM_Frame30Sprites(benchmark::State& state) {
  using namespace engine;
  auto renderer = Renderer::createOffscreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                            std::string(VX_SOURCE_DIR) + "/resources");
  if (!renderer) {
    state.SkipWithError("no off-screen renderer");
    return;
  }
  Services services;
  Time time;
  SceneManager scenes(services);
  scenes.registerScene("Bench", [](Scene& s) {
    s.createObject("bg").addComponent<SpriteRenderer>("Sprites/Backgrounds/000", Vec2{5.625f, 10},
                                                      SortingLayer::Background);
    const char* art[] = {"Sprites/clock", "Sprites/clock_90", "Sprites/saw",
                         "Sprites/star",  "Sprites/gem",      "Sprites/portal_red"};
    for (int i = 0; i < 30; ++i) {
      std::string name = std::to_string(i);  // "s" + to_string trips a GCC 12 -Wrestrict false alarm
      auto& go = s.createObject(name);
      go.transform().setLocalPosition({-2.2f + (i % 5) * 1.1f, -4 + (i / 5) * 1.5f, 0});
      go.transform().setLocalRotation(Quat::fromZ(i * 17.0f));
      go.addComponent<SpriteRenderer>(art[i % 6], Vec2{1, 1});
    }
  });
  scenes.loadSceneNow("Bench");
  RenderSystem system(scenes, time, renderer.get());
  system.render();  // rasterise every sprite once
  for (auto _ : state) system.render();
  state.counters["batches"] = renderer->stats().batches;
  state.counters["rasters"] = renderer->stats().rasters;
}
// 1080 x 1920: the reference screen; 360 x 640: the GIF capture size.
BENCHMARK(BM_Frame30Sprites)->Args({1080, 1920})->Args({360, 640})->Unit(benchmark::kMillisecond);

}  // namespace
