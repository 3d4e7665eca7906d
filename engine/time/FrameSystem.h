#pragma once
// A part of the engine that the frame loop ticks at fixed points of the frame:
//   input -> fixed steps (behaviours, fixedStep, afterFixedStep) -> update ->
//   afterUpdate -> beforeLateUpdate -> late update -> render -> endOfFrame -> destroys.

namespace engine {

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void input() {}
  virtual void fixedStep(float /*dt*/) {}
  virtual void afterFixedStep() {}
  virtual void afterUpdate() {}
  virtual void beforeLateUpdate() {}
  virtual void render() {}
  virtual void endOfFrame() {}
};

}  // namespace engine
