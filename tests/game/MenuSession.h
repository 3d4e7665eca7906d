/*
 * Drives the menu from a test in the same process: start() builds the runtime, frames() advances
 * it in steps of 1/60 s, and click() taps an element by name. The lookups then read the live
 * objects, so they need start() to have run first.
 */
#pragma once
// The menu scene run in-process, for what the trace does not show (tints, texts, statics).

#include <memory>
#include <string>

#include "SimulateHarness.h"
#include "app/GameRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputRouter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/Gameplay/GameManager.h"

namespace vx::testing {

struct MenuSession {
  Simulator sim;
  std::unique_ptr<app::GameRuntime> rt;
  engine::ScopedLogSink quiet{[](engine::LogLevel, std::string_view) {}};
  // Set it before start(), which copies it into the runtime's config.
  bool mobile = false;  // behave as on a phone (rewarded videos are house ads)

  void start(int levelLoaded = 0) {
    // These statics outlive a session, so they are written before the scene loads and reads them.
    game::GameManager::levelLoaded = levelLoaded;
    game::GameManager::gameMode = game::GameMode::Quest;
    game::GameManager::rewardType = game::GameRewardType::OnlyCoin;
    app::RuntimeConfig config;
    config.common = sim.common;
    config.mobile = mobile;
    rt = std::make_unique<app::GameRuntime>(config);
    ASSERT_TRUE(rt->loadScene("FirstScene"));
    frames(3);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt->runFrame(1.0f / 60);
  }
  void click(const std::string& name) {
    auto centre = rt->ui().elementCentre(name);
    ASSERT_TRUE(centre) << name << " is not on screen";
    rt->input().press(*centre);
    rt->input().release(*centre);
    frames(2);
  }
  // Finds inactive objects too, which lets shown() tell a hidden object by its state; an unknown
  // name also counts as not shown.
  engine::GameObject* object(const std::string& name) const { return rt->scenes().find(name, true); }
  template <class T>
  T* get(const std::string& name) const {
    engine::GameObject* go = object(name);
    return go ? go->getComponent<T>() : nullptr;
  }
  bool shown(const std::string& name) const {
    engine::GameObject* go = object(name);
    return go && go->activeInHierarchy();
  }
  std::string text(const std::string& name) const {
    auto* t = get<engine::Text>(name);
    return t ? t->text() : "<none>";
  }
};

}  // namespace vx::testing
