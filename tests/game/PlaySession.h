#pragma once
// The play scene driven frame by frame in the test itself, for what a script of taps
// cannot reach: checking a condition every frame, or changing a clock before a shot.
// Same runtime as `vantorix simulate`; events are kept as the trace gives them.

#include <memory>
#include <string>
#include <vector>

#include "SimulateHarness.h"
#include "app/GameRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/input/InputRouter.h"
#include "game/Gameplay/ClockController.h"
#include "game/Gameplay/GameManager.h"
#include "game/common/PlayView.h"

namespace vx::testing {

class PlaySession {
 public:
  static constexpr float kFrame = 1.0f / 60;

  // Quest with these records (level 1), or Endless when `records` is empty.
  // With a renderer, each frame is drawn to it as the window's are.
  explicit PlaySession(const std::vector<std::string>& records, uint64_t seed = 1,
                       engine::Renderer* renderer = nullptr) {
    game::GameManager::gameMode = records.empty() ? game::GameMode::Endless : game::GameMode::Quest;
    game::GameManager::levelLoaded = 1;
    game::GameManager::rewardType = game::GameRewardType::OnlyCoin;
    if (!records.empty()) sim_.setLevels(records);
    app::RuntimeConfig config;
    config.common = sim_.common;
    config.common.seed = seed;
    config.renderer = renderer;
    runtime_ = std::make_unique<app::GameRuntime>(config);
    runtime_->trace().setListener([this](std::string_view event, const engine::TraceFields& f) {
      Json line = f;
      line["event"] = std::string(event);
      line["t"] = time;
      events.push_back(std::move(line));
    });
  }
  ~PlaySession() { runtime_->trace().setListener(nullptr); }

  void load() { runtime_->loadScene("GameScene"); }
  void frame() {
    time += kFrame;
    runtime_->runFrame(kFrame);
  }
  void runFor(double seconds) {
    for (double end = time + seconds - 1e-9; time < end;) frame();
  }
  void tap(engine::Vec2 world) {
    engine::Vec2 v = game::PlayView::worldToViewport(world);
    engine::Vec2 screen{v.x * 1080.0f, (1.0f - v.y) * 1920.0f};
    runtime_->input().press(screen);
    runtime_->input().release(screen);
  }

  app::GameRuntime& runtime() { return *runtime_; }
  engine::Scene& scene() { return *runtime_->scenes().activeScene(); }
  game::GameManager& gm() { return *runtime_->gameManager(); }
  // Live clocks (not marked for destroy), in creation order.
  std::vector<game::ClockController*> clocks() {
    std::vector<game::ClockController*> out;
    scene().findObjectsOfType(out);
    std::erase_if(out, [](game::ClockController* c) { return c->gameObject().destroyPending(); });
    return out;
  }
  game::ClockController* shooter() {
    for (game::ClockController* c : clocks())
      if (c->isShootingClock) return c;
    return nullptr;
  }
  int count(const std::string& name) {
    int n = 0;
    scene().forEachObject([&](engine::GameObject& o) { n += o.name() == name && !o.destroyPending(); });
    return n;
  }
  int events_of(const std::string& kind, const std::string& key = "", const std::string& value = "") const {
    int n = 0;
    for (const Json& e : events) n += e["event"] == kind && (key.empty() || (e.contains(key) && e[key] == value));
    return n;
  }

  double time = 0;
  // Trace events as JSON lines with their "t"; log lines come as "log" events with a "text".
  std::vector<Json> events;

 private:
  Simulator sim_;
  engine::ScopedLogSink logs_{[this](engine::LogLevel, std::string_view text) {
    events.push_back(Json{{"event", "log"}, {"text", std::string(text)}, {"t", time}});
  }};
  std::unique_ptr<app::GameRuntime> runtime_;
};

}  // namespace vx::testing
