#pragma once
// The small figures that cross the island screen, one at a time: after a pause of 3 to 7
// seconds of game time a random figure sets off from one marker towards the other, from
// either side at random, turned over when it heads right; when it arrives it is hidden and
// the next pause begins. A figure named "Dolphin" always sets off one unit below the left
// marker, so heading left it arrives at once. Randomness comes from the run's Random, so
// headless runs replay under the same seed.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"

namespace game {

enum class SideGoal { sideLeft = 0, sideRight = 1 };

class IslandsAnimationController : public engine::Behaviour {
 public:
  static constexpr float kMinPause = 3, kMaxPause = 7;  // seconds between two crossings

  engine::Handle<engine::GameObject> limitLeft, limitRight;
  // Each carries a MoveAnimationController.
  std::vector<engine::Handle<engine::GameObject>> animationObj;
  int elements = 0;
  bool onScene = true;  // a figure is crossing or the pause runs
  SideGoal ran = SideGoal::sideLeft;
  int index = 0;

  // Called by the crossing figure when it has reached its goal.
  void OnObjectGoal();
  bool Crossing() const { return crossing_; }
  int Crossings() const { return crossings_; }

  void start() override;
  void onEnable() override;
  void update() override;

 private:
  engine::Routine Pause();
  void StartPause();
  void StartCrossing();

  engine::RoutineHandle pause_;
  bool started_ = false;
  bool crossing_ = false;
  int crossings_ = 0;
};

}  // namespace game
