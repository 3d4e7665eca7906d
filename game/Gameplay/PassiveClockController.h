#pragma once
// The clock component of placed objects that never take the bullet and stay when an
// attempt fails: pick-ups, walls, portals. The bullet deals with them by their tags.

#include "game/Gameplay/ClockController.h"

namespace game {

class PassiveClockController : public ClockController {
 public:
  void onTriggerEnter2D(engine::GameObject&) override {}
  void ScaleDownAndDestroy() override {}
  bool acceptsPointer() const override { return false; }
};

}  // namespace game
