#pragma once
// Bullet time: a tap on the shooting clock glides the time scale down to 0.3; the next shot
// glides it back to 1 and uses up one try. Glides and the panel fade run in real time.

#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace engine {
class CameraShake;
}

namespace game {

class GameManager;
class SimpleRotation;

class BulletTimeController : public engine::Behaviour {
 public:
  float slowDownLenght = 2;
  engine::Handle<GameManager> gameManager;
  engine::Handle<SimpleRotation> bigClock, littleClock;
  // The time panel whose opacity is faded (a canvas group on the HUD).
  engine::Handle<engine::GameObject> timePanel;
  engine::Handle<engine::CameraShake> shake;
  engine::RoutineHandle timeCorutine;
  engine::RoutineHandle timePanelRutine;
  bool bulletTimeActive = false;

  void SlowDownTime();
  void NormalizeTime();
  void TryStopTimeCoroutine();

  void awake() override;

 private:
  engine::Routine ChangeTime(bool normalize);
  engine::Routine ShowtimePanel(engine::GameObject& target, bool toZero);
  void SetClockHands(bool enabled);
};

// Marker for the template of the effect shown on a tapped shooting clock.
class BulletTimeVFXController : public engine::Behaviour {};

}  // namespace game
