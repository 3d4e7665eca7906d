#pragma once
// The play scene's HUD. This holds the part the clocks rely on during play: the time-star
// countdown and its flags, and the HUD's star and tries indicators.

#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace game {

class GameManager;

class GameplayUI : public engine::Behaviour {
 public:
  static GameplayUI* instance();

  // True once the time star can no longer be earned (countdown over, or attempt ended).
  bool stopCountTime = false;
  // Written when the level is solved: true when solved before the countdown ended.
  bool isCompleteWithStar = false;
  engine::Handle<GameManager> gameManager;
  float getStarTime = 0;
  bool stopCheck = false;
  engine::RoutineHandle timeCorutine;
  // The gauge's fill, current / total, in 0..1.
  float starGaugeFill = 1;
  bool starGaugeVisible = true;
  bool scenarioStarShown = false;
  int bulletTimeTries = 0;

  void ShowScenarioStar() { scenarioStarShown = true; }
  void SetBulletTimeTries(int tries) { bulletTimeTries = tries; }

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  engine::Routine CountDownGetStarTime();
};

}  // namespace game
