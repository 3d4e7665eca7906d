#include "app/LevelPlayout.h"

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/GameRuntime.h"
#include "app/InputScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/Barrels/TweenBaseController.h"
#include "game/Gameplay/ClockController.h"
#include "game/Gameplay/GameManager.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Every run starts on an empty profile, as a replay on a fresh data dir does. In memory
// where there is /dev/shm: each run creates a preference database.
class FreshDir {
 public:
  FreshDir() {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                        : fs::temp_directory_path(ec);
    std::string pattern = (base / "vx-solve-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~FreshDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  FreshDir(const FreshDir&) = delete;
  FreshDir& operator=(const FreshDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string tapLine(double t, engine::Vec2 at) {
  // Written as the decimals the point was chosen in, not the float's long expansion.
  auto decimal = [](float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; };
  nlohmann::ordered_json line{{"t", std::round(t * 1e6) / 1e6}, {"tap", {decimal(at.x), decimal(at.y)}}};
  return line.dump();
}

}  // namespace

double tapTimeOfFrame(long frame) { return (static_cast<double>(frame) - 0.5) / kPlayoutFps; }

LevelPlayout::LevelPlayout(CommonOptions common, int level, engine::Vec2 tapPoint)
    : common_(std::move(common)), level_(level), tapPoint_(tapPoint) {}

std::string LevelPlayout::script(const std::vector<PlayoutInput>& inputs) const {
  std::string text;
  for (const PlayoutInput& in : inputs) {
    if (in.click.empty()) {
      text += tapLine(in.t, tapPoint_);
    } else {
      text += nlohmann::ordered_json{{"t", in.t}, {"click", in.click}}.dump();
    }
    text += '\n';
  }
  return text;
}

ShotOutcome LevelPlayout::play(const std::vector<double>& taps, double follow, std::vector<PlayoutInput>* inputs) {
  ++runs_;
  ShotOutcome outcome;
  FreshDir dir;
  if (dir.path().empty()) return outcome;

  // The taps go through the script parser, so they reach the game exactly as a replay's do.
  std::vector<PlayoutInput> given;
  given.reserve(taps.size());
  for (double t : taps) given.push_back({t, {}});
  std::vector<ScriptedInput> script = parseInputScript(this->script(given), kPlayoutFps).inputs;

  RuntimeConfig config;
  config.common = common_;
  config.common.dataDir = dir.path();
  config.headless = true;
  game::GameManager::levelLoaded = level_;
  game::GameManager::gameMode = game::GameMode::Quest;
  game::GameManager::rewardType = game::GameRewardType::OnlyCoin;

  const double dt = 1.0 / kPlayoutFps;
  const double lastTap = taps.empty() ? 0.0 : taps.back();
  double now = 0;
  bool afterLastTap = taps.empty();
  bool hitClock = false, ended = false, won = false;
  config.traceListener = [&](std::string_view event, const engine::TraceFields& fields) {
    if (!afterLastTap || outcome.kind != ShotOutcome::Kind::None) return;
    if (event == "sound" && fields.value("cue", "") == "hitUnNormalClock") hitClock = true;
    if (event == "GameStateChanged") {
      const std::string state = fields.value("new", "");
      if (state == "LevelCompleted") ended = won = true;
      if (state == "GameOver") ended = true;
    }
  };
  engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
  GameRuntime runtime(config);
  if (runtime.anotherInstanceRuns() || !runtime.loadScene("GameScene")) return outcome;

  std::map<const engine::GameObject*, int> clockIndex;
  std::vector<PlayoutInput> all;
  std::size_t next = 0;
  long clickFrame = -1;
  const double limit = lastTap + follow;
  for (long frame = 1; frame * dt <= limit + 1e-9; ++frame) {
    now = frame * dt;
    if (clickFrame == frame) {
      all.push_back({tapTimeOfFrame(frame), "btnTutorialOk"});
      ScriptedInput click;
      click.kind = ScriptedInput::Kind::Click;
      click.text = "btnTutorialOk";
      deliverInput(runtime, click);
    }
    while (next < script.size() && script[next].t <= now + 1e-9) {
      if (script[next].kind == ScriptedInput::Kind::Press) all.push_back({script[next].t, {}});
      deliverInput(runtime, script[next++]);
    }
    afterLastTap = afterLastTap || now >= lastTap - 1e-9;
    runtime.runFrame(static_cast<float>(dt));

    game::GameManager* gm = runtime.gameManager();
    engine::Scene* scene = runtime.scenes().activeScene();
    if (frame == 1 && scene) {
      std::vector<game::ClockController*> clocks;
      scene->findObjectsOfType(clocks, true);
      for (game::ClockController* c : clocks) clockIndex.emplace(&c->gameObject(), static_cast<int>(clockIndex.size()));
    }
    if (runtime.ui().elementCentre("btnTutorialOk")) clickFrame = frame + 1;

    if (ended) {
      outcome.kind = won ? ShotOutcome::Kind::Won : ShotOutcome::Kind::Failed;
      outcome.starTaken = won && gm && gm->scenarioStarCollected;
    } else if (hitClock && scene) {
      outcome.kind = ShotOutcome::Kind::Clock;
      std::vector<game::ClockController*> clocks;
      scene->findObjectsOfType(clocks);
      for (game::ClockController* c : clocks) {
        if (!c->isShootingClock) continue;
        auto found = clockIndex.find(&c->gameObject());
        outcome.clock = found == clockIndex.end() ? -1 : found->second;
        if (auto* tween = c->gameObject().getComponent<game::TweenBaseController>())
          outcome.turn = tween->rotationSpeed;
      }
    }
    if (outcome.kind != ShotOutcome::Kind::None) {
      outcome.endedAt = now;
      outcome.gameTime = runtime.time().time();
      break;
    }
  }
  runtime.trace().setListener(nullptr);
  if (inputs) *inputs = std::move(all);
  return outcome;
}

}  // namespace app
