#pragma once
// A bare engine (scenes, time, routines, frame loop) for mechanism tests.

#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

namespace engine::testing {

struct BareEngine {
  Services services;
  Time time;
  SceneManager scenes{services};
  RoutineRunner routines{time, services};
  FrameLoop loop{time, scenes};

  BareEngine() {
    services.time = &time;
    services.scenes = &scenes;
    services.routines = &routines;
    loop.addSystem(&routines);
    scenes.registerScene("Test", [](Scene&) {});
    scenes.loadSceneNow("Test");
  }
  Scene& scene() { return *scenes.activeScene(); }
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) loop.runFrame(dt);
  }
};

}  // namespace engine::testing
