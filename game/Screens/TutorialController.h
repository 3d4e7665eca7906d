#pragma once
// The play scene's tutorial: four overlays, each shown once per installation when the game
// manager asks for its step. The step's key is written as the overlay appears, so an
// overlay the player leaves early is not shown again. Showing the gems step also switches
// the time-limited gem levels on.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"

namespace game {

class TutorialController : public engine::Behaviour {
 public:
  static inline const std::string TUTORIAL_ONE_KEY_PREF = "TUTORIAL1";
  static inline const std::string TUTORIAL_TWO_KEY_PREF = "TUTORIAL2.1";
  static inline const std::string TUTORIAL_GEMS = "TUTORIAL_GEMS";
  static inline const std::string TUTORIAL_DRAG = "TUTORIAL_DRAG";

  engine::ObjectTemplate tutorialOne, tutorialTwo, tutorialGems, tutorialDrag;

  // Steps 0 to 3; other values do nothing.
  void ShowTutorial(int step);
};

// On each overlay: its controls stop and resume the game's time while it explains.
class TutorialItem : public engine::Behaviour {
 public:
  void StopTime();
  void ResumeTime();

 private:
  bool pausing_ = false;
};

}  // namespace game
