#pragma once
// The clock component of placed objects that never take the bullet: pick-ups, walls,
// portals. The bullet deals with them by their tags; like clocks, they scale out when the
// attempt fails.

#include "game/Gameplay/ClockController.h"

namespace game {

class PassiveClockController : public ClockController {
 public:
  void onTriggerEnter2D(engine::GameObject&) override {}
  bool acceptsPointer() const override { return false; }
};

}  // namespace game
