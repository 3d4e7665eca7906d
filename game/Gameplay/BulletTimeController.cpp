/*
 * Glides the time scale down and back up and fades the time panel alongside. SlowDownTime and
 * NormalizeTime are the two ways in, and bulletTimeActive makes them alternate. Each stops the
 * running glide and fade before starting its own, so two routines never pull on one value, and a
 * reversed glide carries on from wherever the scale then stands.
 */
#include "game/Gameplay/BulletTimeController.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/kit/CameraShake.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Barrels/SimpleRotation.h"
#include "game/Gameplay/GameManager.h"

namespace game {

using namespace engine;

void BulletTimeController::awake() {
  gameManager = getComponent<GameManager>();
  VX_ASSERT(gameManager, "bullet time sits on the game manager's object");
}

void BulletTimeController::SlowDownTime() {
  if (bulletTimeActive || !gameManager->allowShooting || gameManager->currentBulletTimeTrys <= 0) return;
  bulletTimeActive = true;
  TryStopTimeCoroutine();
  SetClockHands(true);
  timeCorutine = startRoutine(*this, ChangeTime(false));
  if (GameObject* panel = timePanel.get()) timePanelRutine = startRoutine(*this, ShowtimePanel(*panel, false));
}

void BulletTimeController::NormalizeTime() {
  if (!bulletTimeActive) return;
  // The try is charged here; SlowDownTime only checks that one is left.
  gameManager->UseBulletTimeTry();
  bulletTimeActive = false;
  TryStopTimeCoroutine();
  timeCorutine = startRoutine(*this, ChangeTime(true));
  if (GameObject* panel = timePanel.get()) timePanelRutine = startRoutine(*this, ShowtimePanel(*panel, true));
  SetClockHands(false);
  VX_ASSERT(shake, "the play scene hands bullet time its camera shake");
  shake->addTrauma(0.2f);
}

void BulletTimeController::TryStopTimeCoroutine() {
  stopRoutine(*this, timeCorutine);
  stopRoutine(*this, timePanelRutine);
  timeCorutine = {};
  timePanelRutine = {};
}

// The hands and the panel belong to the HUD; bullet time runs without them.
void BulletTimeController::SetClockHands(bool enabled) {
  SimpleRotation* big = bigClock.get();
  SimpleRotation* little = littleClock.get();
  if (!big || !little) return;
  big->setEnabled(enabled);
  little->setEnabled(enabled);
}

// Not clamped: a glide stops at the first value past its target, which may overshoot by
// one frame's step; a stopped glide leaves the scale where it was.
Routine BulletTimeController::ChangeTime(bool normalize) {
  Time& time = *services().time;
  if (!normalize) {
    // Steps use unscaled time, or the glide would slow itself down. With slowDownLenght 2 the
    // scale falls by 0.5 per real second, so going from 1 to 0.3 takes about 1.4 s.
    while (time.timeScale() > 0.3f) {
      co_await endOfFrame;
      time.setTimeScale(time.timeScale() - time.unscaledDeltaTime() / slowDownLenght);
    }
  } else {
    while (time.timeScale() < 1.0f) {
      co_await endOfFrame;
      time.setTimeScale(time.timeScale() + time.unscaledDeltaTime() / slowDownLenght);
    }
  }
}

Routine BulletTimeController::ShowtimePanel(GameObject& target, bool toZero) {
  Handle<GameObject> panel(target);
  const Time& time = *services().time;
  for (;;) {
    CanvasGroup* group = panel ? panel->getComponent<CanvasGroup>() : nullptr;
    if (!group || (toZero ? group->alpha() <= 0 : group->alpha() >= 1)) co_return;
    co_await endOfFrame;
    // Looked up again: the panel may be gone after the wait.
    if (!panel || !(group = panel->getComponent<CanvasGroup>())) co_return;
    // Here slowDownLenght spans the full opacity range: at 2, a fade from 0 to 1 takes 2 s and
    // ends about 0.6 s after the slow-down glide.
    float step = time.unscaledDeltaTime() / slowDownLenght;
    group->setAlpha(group->alpha() + (toZero ? -step : step));
  }
}

}  // namespace game
