#include "app/Window.h"
#include "app/FrameStats.h"
#include "engine/gifsharing/DesktopGifSharing.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <ostream>
#include <thread>

#include "app/FileLog.h"
#include "app/GameRuntime.h"
#include "app/InputScript.h"
#include "app/LevelsCheck.h"
#include "app/RunInputs.h"
#include "engine/alerts/NativeAlerts.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/input/DeviceKeys.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ResourceStore.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Time.h"
#include "game/Gameplay/GameManager.h"
#include "game/Gameplay/LevelCatalog.h"
#include "game/Screens/UiManagerScript.h"
#include "game/common/StorageAlerts.h"
#include "game/scenes/Scenes.h"

namespace app {

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The level the window opens: the one asked for, else the first one not yet solved.
int firstPlayableLevel(GameRuntime& runtime) {
  PreferenceStore& prefs = runtime.prefs();
  int count = game::LevelCatalog::count(*runtime.services().resources);
  int next = std::max(1, prefs.getInt(game::GameManager::MAX_LEVEL_SOLVED, 0) + 1);
  return count > 0 ? std::min(next, count) : 1;
}

void chooseAttempt(int level) {
  game::GameManager::levelLoaded = level;
  game::GameManager::gameMode = game::GameMode::Quest;
  game::GameManager::rewardType = game::GameRewardType::OnlyCoin;
}

}  // namespace

int runWindow(const CommonOptions& common, std::ostream& err) {
  const auto started = std::chrono::steady_clock::now();
  int exitCode = 0;
  // Read before any window opens or folder is made, so a bad script or level leaves
  // nothing half started.
  const LevelUse use = common.endless ? LevelUse::None : common.level > 0 ? LevelUse::Play : LevelUse::Menu;
  auto inputs = readRunInputs(common, common.playInput, 60, common.level, use, err);
  if (!inputs) return 1;
  std::vector<ScriptedInput> script = std::move(*inputs);
  fs::path dataDir = common.dataDir.empty() ? defaultDataDir() : common.dataDir;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  FileLog fileLog(dataDir, common.verbose);

  std::string error;
  std::unique_ptr<Renderer> renderer = Renderer::createWindow({}, shippedResourceRoot(), &error);
  if (!renderer) {
    err << "vantorix: cannot open the game window: " << error << '\n';
    return 1;
  }

  if (auto icon = ResourceStore(shippedResourceRoot()).find("Sprites/icon", {".svg", ".png"})) {
    renderer->setIcon(*icon);
  }

  {
    RuntimeConfig config;
    config.common = common;
    config.common.dataDir = dataDir;
    config.headless = false;
    config.renderer = renderer.get();
    config.ads = common.ads;
    config.mobile = common.mobile;
    GameRuntime runtime(config);
    // A second game on the same profile says so in the window, then leaves.
    const bool blocked = runtime.anotherInstanceRuns();
    if (blocked) {
      game::TellAnotherInstance(runtime.services());
    } else if (common.level > 0 || common.endless) {
      // The splash leads to the menu; --level and --endless go straight into play.
      chooseAttempt(common.level > 0 ? common.level : firstPlayableLevel(runtime));
      if (common.endless) game::GameManager::gameMode = game::GameMode::Endless;
      runtime.loadScene(game::scenes::kGameScene);
    } else {
      chooseAttempt(0);  // no level played yet: the menu opens without an island
      runtime.loadScene(game::scenes::kSplashScene);
    }

    size_t nextInput = 0;

    auto last = std::chrono::steady_clock::now();
    bool running = true;
    auto toCanvas = [&](Vec2 windowPoint) {
      return renderer->camera().screenToCanvas(renderer->windowToScreen(windowPoint));
    };
    bool firstFrame = true;
    // Frames are paced to the display's rate (60 a second when it does not say): without
    // vsync, say under a virtual display, the loop would otherwise spin a whole core.
    const int rate = renderer->refreshRate() > 0 ? std::clamp(renderer->refreshRate(), 30, 240) : 60;
    const auto period =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / rate));
    auto nextFrame = std::chrono::steady_clock::now();
    // A still screen (a menu nobody touches) is not drawn again and again.
    runtime.renderSystem().setSkipUnchangedFrames(true);
    FrameStats stats;
    const auto opened = std::chrono::steady_clock::now();
    auto previousStart = opened;
    while (running) {
      const auto frameStart = std::chrono::steady_clock::now();
      WindowEvent e;
      while (renderer->pollEvent(e)) {
        switch (e.kind) {
          case WindowEvent::Kind::Quit: running = false; break;
          case WindowEvent::Kind::Press: runtime.input().press(toCanvas(e.point)); break;
          case WindowEvent::Kind::Release: runtime.input().release(toCanvas(e.point)); break;
          case WindowEvent::Kind::Move: runtime.input().move(toCanvas(e.point)); break;
          // The device's back key; closing the window quits.
          case WindowEvent::Kind::Back: runtime.keys().release("back"); break;
          // Coming back from a minimised or hidden window must not count as one long frame.
          case WindowEvent::Kind::Restored:
            last = std::chrono::steady_clock::now();
            runtime.renderSystem().requestDraw();
            break;
          case WindowEvent::Kind::FocusGained:
            last = std::chrono::steady_clock::now();
            runtime.renderSystem().requestDraw();
            runtime.services().app->onFocusGained.raise();
            break;
        }
      }
      const auto now = std::chrono::steady_clock::now();
      float dt = std::chrono::duration<float>(now - last).count();
      last = now;
      double elapsed = runtime.time().unscaledTime();
      while (nextInput < script.size() && script[nextInput].t <= elapsed) deliverInput(runtime, script[nextInput++]);
      if (common.quitAfter && elapsed >= *common.quitAfter) running = false;
      // Yes in the menu's exit question closes the window.
      if (blocked && !runtime.alerts().current()) running = false;
      if (running && runtime.services().app->quitRequested()) {
        logInfo("closing the window at the game's request");
        running = false;
      }
      runtime.runFrame(dt);
      nextFrame += period;
      const auto after = std::chrono::steady_clock::now();
      if (common.stats) {
        using Ms = std::chrono::duration<double, std::milli>;
        stats.add(std::chrono::duration<double>(frameStart - opened).count(), Ms(after - frameStart).count(),
                  Ms(frameStart - previousStart).count());
        previousStart = frameStart;
      }
      if (nextFrame > after) {
        std::this_thread::sleep_until(nextFrame);
      } else if (after - nextFrame > period) {
        nextFrame = after;  // a long frame: no burst of short ones to catch up
      }
      if (firstFrame) {
        firstFrame = false;
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        logInfo("first frame shown " + std::to_string(static_cast<int>(ms)) + " ms after start");
      }
    }
    if (blocked) {
      err << "vantorix: " << runtime.anotherInstanceLine() << '\n';
      exitCode = 3;
    }
    if (common.stats) {
      std::string why;
      if (!stats.write(*common.stats, why)) {
        err << "vantorix: --stats: " << why << '\n';
        if (exitCode == 0) exitCode = 1;
      }
    }
  }
  renderer.reset();
  return exitCode;
}

int runScreenshot(const CommonOptions& common, const ScreenshotOptions& options, std::ostream& err) {
  // Checked before any rendering starts, as in the window.
  auto inputs =
      readRunInputs(common, options.inputFile, 60, options.level, levelUseOf(options.scene, options.mode), err);
  if (!inputs) return 1;
  std::vector<ScriptedInput> script = std::move(*inputs);
  std::string error;
  std::unique_ptr<Renderer> renderer =
      Renderer::createOffscreen(options.width, options.height, shippedResourceRoot(), &error);
  if (!renderer) {
    err << "vantorix: cannot create the off-screen target: " << error << '\n';
    return 1;
  }
  bool saved = false;
  {
    RuntimeConfig config;
    config.common = common;
    config.headless = true;
    config.renderer = renderer.get();
    GameRuntime runtime(config);
    if (runtime.anotherInstanceRuns()) {
      err << "vantorix: " << runtime.anotherInstanceLine() << '\n';
      return 3;
    }
    chooseAttempt(options.level);
    if (options.mode == "endless") game::GameManager::gameMode = game::GameMode::Endless;
    if (options.reward == "gem") game::GameManager::rewardType = game::GameRewardType::Gem;
    if (!runtime.loadScene(options.scene)) {
      err << "vantorix: no scene named " << options.scene << '\n';
      return 2;
    }
    const float dt = 1.0f / 60;
    int frames = std::max(1, static_cast<int>(std::lround(options.at * 60)));
    // Only the frames something keeps are drawn: the last one, and those the GIF recorder
    // takes (the end panel's preview shows them).
    int frame = 0;
    DesktopGifSharing& gifs = runtime.gifs();
    runtime.renderSystem().setDrawWhen([&] { return frame == frames || gifs.wantsFrame(); });
    size_t nextInput = 0;
    for (int i = 1; i <= frames; ++i) {
      frame = i;
      while (nextInput < script.size() && script[nextInput].t <= i * dt + 1e-9)
        deliverInput(runtime, script[nextInput++]);
      runtime.runFrame(dt);
    }
    saved = renderer->savePng(options.out);
  }
  if (!saved) {
    err << "vantorix: cannot write " << options.out.string() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace app
