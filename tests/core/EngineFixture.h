#pragma once
// A bare engine (scenes, time, routines, frame loop) for mechanism tests, and the same
// engine over more backends (the physics tests' world).

#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

namespace engine::testing {

// What a bare engine is built on. A richer core adds backends and the systems it ticks
// before the routines.
struct EngineCore {
  Services services;
  Time time;
  void addSystems(FrameLoop&) {}
};

// The core is built before the scenes and goes after them, so whatever the scenes'
// teardown still reaches belongs in it.
template <class Core>
struct EngineOver : Core {
  SceneManager scenes{this->services};
  RoutineRunner routines{this->time, this->services};
  FrameLoop loop{this->time, scenes};

  EngineOver() {
    this->services.time = &this->time;
    this->services.scenes = &scenes;
    this->services.routines = &routines;
    Core::addSystems(loop);
    loop.addSystem(&routines);
    scenes.registerScene("Test", [](Scene&) {});
    scenes.loadSceneNow("Test");
  }
  Scene& scene() { return *scenes.activeScene(); }
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) loop.runFrame(dt);
  }
};

using BareEngine = EngineOver<EngineCore>;

}  // namespace engine::testing
