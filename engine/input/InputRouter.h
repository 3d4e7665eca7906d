#pragma once
// Routes pointer gestures: a press goes to the topmost UI element under the point, else to
// the topmost world collider whose object handles the pointer, else to the play area's
// receiver. That target then gets the whole gesture (up, click or drag). Mouse input on
// the desktop and scripted taps in headless runs come in the same way.

#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/PointerHandler.h"
#include "engine/time/FrameSystem.h"

namespace engine {

class SceneManager;
class PhysicsWorld;

// A layer of pointer targets in front of the world (the UI canvas).
class PointerLayer {
 public:
  virtual ~PointerLayer() = default;
  // The topmost handler under the screen point, or none.
  virtual Behaviour* hitTest(Vec2 screen) = 0;
};

class InputRouter final : public FrameSystem {
 public:
  // Drags start when the pointer moves this far (reference canvas pixels) from the press.
  static constexpr float kDragThreshold = 12.0f;

  InputRouter(SceneManager& scenes, PhysicsWorld* physics);

  void setUiLayer(PointerLayer* layer) { ui_ = layer; }
  // Maps reference-canvas pixels (origin top-left, y down) to world units.
  void setScreenToWorld(std::function<Vec2(Vec2)> f) { screenToWorld_ = std::move(f); }

  // Queued; applied in the frame's input phase, in order.
  void press(Vec2 screen, int pointerId = 0);
  void move(Vec2 screen, int pointerId = 0);
  void release(Vec2 screen, int pointerId = 0);

  void input() override;

  // The handler a press at this point would reach; for tests and tools.
  Behaviour* targetAt(Vec2 screen) const;

 private:
  enum class Kind { Press, Move, Release };
  struct Pending {
    Kind kind;
    Vec2 screen;
    int pointerId;
  };
  struct Gesture {
    int pointerId = -1;
    Handle<Behaviour> target;
    Vec2 pressScreen, pressWorld;
    bool dragging = false;
  };
  void apply(const Pending& p);
  Gesture* gesture(int pointerId);
  PointerEvent makeEvent(const Gesture& g, Vec2 screen) const;

  SceneManager& scenes_;
  PhysicsWorld* physics_;
  PointerLayer* ui_ = nullptr;
  std::function<Vec2(Vec2)> screenToWorld_;
  std::deque<Pending> pending_;
  std::vector<Gesture> gestures_;
};

}  // namespace engine
