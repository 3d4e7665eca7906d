// The play scene as a player sees it — level, HUD, a shot in flight — against a committed
// picture, so that a change of scene data, art or layout is looked at on purpose.

#include <gtest/gtest.h>

#include <SDL.h>

#include "../game/SimulateHarness.h"
#include "../render/ImageCompare.h"
#include "app/GameRuntime.h"
#include "engine/core/Log.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Renderer.h"
#include "game/Gameplay/GameManager.h"
#include "game/common/PlayView.h"

using namespace vx::testing;

TEST(PlaySceneImage, LevelWithHudAndAShotInFlightLooksAsCommitted) {
  // Has to be set before SDL starts its video part. The dummy driver needs no display, and the 1
  // replaces a value already in the environment.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
  Simulator sim;
  sim.setLevels({levelRecord(1, {{.type = 0, .pos = {0, -3}, .shooting = true},
                                 {.type = 8, .pos = {0, 0}},
                                 {.type = 6, .pos = {-1.5f, 1}},
                                 {.type = 10, .pos = {0, 3}, .dir = 1}})});
  // Made outside the block below because the runtime holds only a plain pointer to it, and its
  // last picture is compared after the runtime is gone.
  auto renderer = engine::Renderer::createOffscreen(540, 960, std::filesystem::path(VX_SOURCE_DIR) / "resources");
  ASSERT_TRUE(renderer);
  {
    app::RuntimeConfig config;
    config.common = sim.common;
    config.renderer = renderer.get();
    app::GameRuntime runtime(config);
    // These are static: they are set before the scene loads, and they keep their values after this
    // test.
    game::GameManager::levelLoaded = 1;
    game::GameManager::gameMode = game::GameMode::Quest;
    game::GameManager::rewardType = game::GameRewardType::OnlyCoin;
    ASSERT_TRUE(runtime.loadScene("GameScene"));
    const float dt = 1.0f / 60;
    // One second of frames before the tap.
    for (int i = 0; i < 60; ++i) runtime.runFrame(dt);
    // The viewport runs from 0 to 1 with y upwards, while input uses 1080 by 1920 with y
    // downwards: a viewport y of 0.25 becomes 1440.
    engine::Vec2 v = game::PlayView::worldToViewport({1.5f, -3.5f});
    runtime.input().press({v.x * 1080, (1 - v.y) * 1920});
    runtime.input().release({v.x * 1080, (1 - v.y) * 1920});
    // Twenty frames, a third of a second, leave the shot in flight.
    for (int i = 0; i < 20; ++i) runtime.runFrame(dt);
  }
  engine::testing::ImageDiff diff = engine::testing::compareWithReference(*renderer, "play-scene-level-shot");
  EXPECT_TRUE(diff.ok) << diff.message;
}
