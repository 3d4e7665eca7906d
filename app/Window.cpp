#include "app/Window.h"
#include "app/FrameStats.h"
#include "app/TraceFormat.h"
#include "engine/gifsharing/DesktopGifSharing.h"
#include "engine/render/RenderSystem.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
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
#include "engine/storage/DurableFolder.h"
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
using Clock = std::chrono::steady_clock;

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

// One run of the window: the game and everything its frames need, so that the desktop's
// loop and the browser's (one frame a call, between which the page goes on) run the same
// frames.
class WindowSession {
 public:
  // Opens the window and starts the game; null when no window opens (one line on `err`).
  // `profileRestored` is false when the platform could not bring back the stored folder.
  static std::unique_ptr<WindowSession> open(const CommonOptions& common, std::vector<ScriptedInput> script,
                                             const fs::path& dataDir, bool profileRestored, Clock::time_point started,
                                             std::ostream& out, std::ostream& err);
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;
  ~WindowSession();

  // One frame: the window's events, the script's inputs due, the game's frame. False once
  // the window should close.
  bool frame();
  // After the last frame, the program's exit code: 3 when another game held the folder,
  // 1 when the frame statistics could not be written.
  int close();
  // How long a frame lasts at the display's rate (60 a second when it does not say).
  Clock::duration period() const { return period_; }

 private:
  WindowSession(const CommonOptions& common, std::vector<ScriptedInput> script, const fs::path& dataDir,
                bool profileRestored, Clock::time_point started, std::ostream& out, std::ostream& err);
  void start();

  CommonOptions common_;
  std::vector<ScriptedInput> script_;
  bool profileRestored_;
  Clock::time_point started_;
  std::ostream& out_;
  std::ostream& err_;
  FileLog fileLog_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<TraceWriter> traceWriter_;
  std::unique_ptr<GameRuntime> runtime_;
  bool blocked_ = false;
  size_t nextInput_ = 0;
  bool firstFrame_ = true;
  Clock::time_point last_, opened_, previousStart_;
  Clock::duration period_{};
  FrameStats stats_;
};

std::unique_ptr<WindowSession> WindowSession::open(const CommonOptions& common, std::vector<ScriptedInput> script,
                                                   const fs::path& dataDir, bool profileRestored,
                                                   Clock::time_point started, std::ostream& out, std::ostream& err) {
  std::unique_ptr<WindowSession> session(
      new WindowSession(common, std::move(script), dataDir, profileRestored, started, out, err));
  std::string error;
  session->renderer_ = Renderer::createWindow({}, shippedResourceRoot(), &error);
  if (!session->renderer_) {
    err << "vantorix: cannot open the game window: " << error << '\n';
    return nullptr;
  }
  session->start();
  return session;
}

WindowSession::WindowSession(const CommonOptions& common, std::vector<ScriptedInput> script, const fs::path& dataDir,
                             bool profileRestored, Clock::time_point started, std::ostream& out, std::ostream& err)
    : common_(common),
      script_(std::move(script)),
      profileRestored_(profileRestored),
      started_(started),
      out_(out),
      err_(err),
      fileLog_(dataDir, common.verbose) {
  common_.dataDir = dataDir;
}

// The runtime before the renderer it draws to.
WindowSession::~WindowSession() {
  runtime_.reset();
  renderer_.reset();
}

void WindowSession::start() {
  Renderer& renderer = *renderer_;
  if (auto icon = ResourceStore(shippedResourceRoot()).find("Sprites/icon", {".svg", ".png"})) renderer.setIcon(*icon);

  RuntimeConfig config;
  config.common = common_;
  config.headless = false;
  config.renderer = &renderer;
  config.ads = common_.ads;
  config.mobile = common_.mobile;
  config.storedProfileUnread = !profileRestored_;
  if (common_.trace) {
    traceWriter_ =
        std::make_unique<TraceWriter>(out_, [this] { return runtime_ ? runtime_->time().unscaledTime() : 0.0; });
    // Flushed line by line: a script follows the run as it goes.
    config.traceListener = [this](std::string_view event, const TraceFields& fields) {
      traceWriter_->write(event, fields);
      out_.flush();
    };
  }
  runtime_ = std::make_unique<GameRuntime>(config);
  GameRuntime& runtime = *runtime_;
  // A second game on the same profile says so in the window, then leaves.
  blocked_ = runtime.anotherInstanceRuns();
  if (blocked_) {
    game::TellAnotherInstance(runtime.services());
  } else {
    logInfo("profile: levels solved \"" + runtime.prefs().getString(game::GameManager::LEVEL_SOLVED) + "\"");
    if (common_.level > 0 || common_.endless) {
      // The splash leads to the menu; --level and --endless go straight into play.
      chooseAttempt(common_.level > 0 ? common_.level : firstPlayableLevel(runtime));
      if (common_.endless) game::GameManager::gameMode = game::GameMode::Endless;
      runtime.loadScene(game::scenes::kGameScene);
    } else {
      chooseAttempt(0);  // no level played yet: the menu opens without an island
      runtime.loadScene(game::scenes::kSplashScene);
    }
  }
  // Frames are paced to the display's rate: without vsync, say under a virtual display,
  // the loop would otherwise spin a whole core.
  const int rate = renderer.refreshRate() > 0 ? std::clamp(renderer.refreshRate(), 30, 240) : 60;
  period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  // A still screen (a menu nobody touches) is not drawn again and again.
  runtime.renderSystem().setSkipUnchangedFrames(true);
  last_ = opened_ = previousStart_ = Clock::now();
}

bool WindowSession::frame() {
  GameRuntime& runtime = *runtime_;
  Renderer& renderer = *renderer_;
  const auto frameStart = Clock::now();
  bool running = true;
  auto toCanvas = [&](Vec2 windowPoint) {
    return renderer.camera().screenToCanvas(renderer.windowToScreen(windowPoint));
  };
  WindowEvent e;
  while (renderer.pollEvent(e)) {
    switch (e.kind) {
      case WindowEvent::Kind::Quit: running = false; break;
      case WindowEvent::Kind::Press: runtime.input().press(toCanvas(e.point)); break;
      case WindowEvent::Kind::Release: runtime.input().release(toCanvas(e.point)); break;
      case WindowEvent::Kind::Move: runtime.input().move(toCanvas(e.point)); break;
      // The device's back key; closing the window quits.
      case WindowEvent::Kind::Back: runtime.keys().release("back"); break;
      // Coming back from a minimised or hidden window must not count as one long frame.
      case WindowEvent::Kind::Restored:
        last_ = Clock::now();
        runtime.renderSystem().requestDraw();
        break;
      case WindowEvent::Kind::FocusGained:
        last_ = Clock::now();
        runtime.renderSystem().requestDraw();
        runtime.services().app->onFocusGained.raise();
        break;
    }
  }
  const auto now = Clock::now();
  float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  double elapsed = runtime.time().unscaledTime();
  while (nextInput_ < script_.size() && script_[nextInput_].t <= elapsed) deliverInput(runtime, script_[nextInput_++]);
  if (common_.quitAfter && elapsed >= *common_.quitAfter) running = false;
  // Yes in the menu's exit question closes the window.
  if (blocked_ && !runtime.alerts().current()) running = false;
  if (running && runtime.services().app->quitRequested()) {
    logInfo("closing the window at the game's request");
    running = false;
  }
  runtime.runFrame(dt);
  if (common_.stats) {
    using Ms = std::chrono::duration<double, std::milli>;
    const auto after = Clock::now();
    stats_.add(std::chrono::duration<double>(frameStart - opened_).count(), Ms(after - frameStart).count(),
               Ms(frameStart - previousStart_).count());
    previousStart_ = frameStart;
  }
  if (firstFrame_) {
    firstFrame_ = false;
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
    logInfo("first frame shown " + std::to_string(static_cast<int>(ms)) + " ms after start");
  }
  return running;
}

int WindowSession::close() {
  int exitCode = 0;
  if (blocked_) {
    err_ << "vantorix: " << runtime_->anotherInstanceLine() << '\n';
    exitCode = 3;
  }
  if (common_.stats) {
    std::string why;
    if (!stats_.write(*common_.stats, why)) {
      err_ << "vantorix: --stats: " << why << '\n';
      if (exitCode == 0) exitCode = 1;
    }
  }
  return exitCode;
}

#ifdef __EMSCRIPTEN__

// The browser calls this once an animation frame; the page goes on between calls.
void browserFrame(void* session) {
  auto* s = static_cast<WindowSession*>(session);
  if (s->frame()) return;
  emscripten_cancel_main_loop();
  s->close();
  delete s;  // the game's last writes (the clock's anchor) are made and kept here
  // A page cannot close its tab: the page shows this line instead.
  std::fprintf(stderr, "vantorix: the game has closed; reload the page to play again\n");
}

#endif

}  // namespace

int runWindow(const CommonOptions& common, std::ostream& out, std::ostream& err) {
  const auto started = Clock::now();
  // Read before any window opens or folder is made, so a bad script or level leaves
  // nothing half started.
  const LevelUse use = common.endless ? LevelUse::None : common.level > 0 ? LevelUse::Play : LevelUse::Menu;
  auto inputs = readRunInputs(common, common.playInput, 60, common.level, use, err);
  if (!inputs) return 1;
  fs::path dataDir = common.dataDir.empty() ? defaultDataDir() : common.dataDir;
#ifdef __EMSCRIPTEN__
  // The page's data folder is brought back from the browser's storage first; main()
  // returns meanwhile and the frames run from the browser's loop.
  openDurableFolder(dataDir,
                    [common, script = std::move(*inputs), dataDir, started, &out, &err](bool restored) mutable {
                      std::unique_ptr<WindowSession> session =
                          WindowSession::open(common, std::move(script), dataDir, restored, started, out, err);
                      if (!session) return;
                      emscripten_set_main_loop_arg(browserFrame, session.release(), 0, false);
                    });
  return 0;
#else
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  std::unique_ptr<WindowSession> session =
      WindowSession::open(common, std::move(*inputs), dataDir, true, started, out, err);
  if (!session) return 1;
  auto nextFrame = Clock::now();
  while (session->frame()) {
    nextFrame += session->period();
    const auto after = Clock::now();
    if (nextFrame > after) {
      std::this_thread::sleep_until(nextFrame);
    } else if (after - nextFrame > session->period()) {
      nextFrame = after;  // a long frame: no burst of short ones to catch up
    }
  }
  return session->close();
#endif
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
