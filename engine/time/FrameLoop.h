#pragma once
// Runs one frame of every loaded scene in the fixed order the game relies on. The caller
// decides the frame's real duration: fixed for headless runs, measured for the window.

#include <vector>

#include "engine/time/FrameClock.h"
#include "engine/time/FrameSystem.h"
#include "engine/time/Time.h"

namespace engine {

class SceneManager;

class FrameLoop {
 public:
  FrameLoop(Time& time, SceneManager& scenes);

  // Systems are ticked in the order they were added.
  void addSystem(FrameSystem* system) { systems_.push_back(system); }
  void runFrame(float realDelta);
  void skipNextDelta() { clock_.skipNextDelta(); }

 private:
  Time& time_;
  SceneManager& scenes_;
  FrameClock clock_;
  std::vector<FrameSystem*> systems_;
};

}  // namespace engine
