#pragma once
// The clock generator of an Endless run. It fills the spawn points (the direct children of
// the game manager's object) with clocks drawn from the game manager's tuning values, and
// after every new shooting clock it keeps a way on: at least two other clocks (so reaching
// one never ends the run as solved), one of them reachable from the shooter's possible
// headings, and a FILL_GRID clock among them that refills the field.

#include <vector>

#include "engine/core/Math.h"

namespace game {

class ClockController;
class GameManager;

class EndlessClockGenerator {
 public:
  explicit EndlessClockGenerator(GameManager& gm) : gm_(gm) {}

  // One generated clock at every free spawn point, up to maxClocks live clocks in all.
  // Returns how many were created.
  int FillSpawnPoints();
  // Called when `shooter` has just become the shooting clock.
  void KeepAWayOn(ClockController& shooter);

  // Whether a bullet leaving `shooter` can reach a circle of `radius` around `target`, for
  // some heading its arrow will turn to. Plain geometry; obstacles are not considered.
  static bool CanReach(const ClockController& shooter, engine::Vec2 target, float radius);

 private:
  ClockController* CreateGenerated(engine::Vec2 at);
  void MakeFillGrid(ClockController& clock);
  void freeSpawnPoints(std::vector<engine::Vec2>& out) const;
  void liveCountable(std::vector<ClockController*>& out) const;

  GameManager& gm_;
};

}  // namespace game
