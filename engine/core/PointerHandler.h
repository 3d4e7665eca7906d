#pragma once
// Behaviours that take pointer input also derive from PointerHandler. The input router
// offers a press to the topmost handler under the point (UI first, then world colliders,
// then the play area's receiver); that handler then gets the rest of the gesture.

#include "engine/core/Events.h"

namespace engine {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Whether this handler takes a press now; one that declines lets it fall through to
  // what lies behind (a waiting clock lets a tap reach the play area).
  virtual bool acceptsPointer() const { return true; }
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  // A press and release on the same handler without a drag in between.
  virtual void onPointerClick(const PointerEvent&) {}
  virtual void onBeginDrag(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent&) {}
  virtual void onEndDrag(const PointerEvent&) {}
};

// The play area's receiver: gets the presses that no UI element and no world object took.
class PlayAreaHandler : public PointerHandler {};

}  // namespace engine
