#include "game/Screens/GameplayUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/time/Time.h"
#include "game/Gameplay/GameManager.h"

namespace game {

using namespace engine;

namespace {
GameplayUI* current = nullptr;
}

GameplayUI* GameplayUI::instance() { return current; }

void GameplayUI::awake() { current = this; }

void GameplayUI::onDestroy() {
  if (current == this) current = nullptr;
}

void GameplayUI::start() {
  if (!gameManager) gameManager = scene().findObjectOfType<GameManager>();
  GameManager* gm = gameManager.get();
  if (!gm) return;
  if (gm->gameEnvironment == GameEnvironment::LEVEL_EDITOR) {
    startRoutine(*this, CountDownGetStarTime());
    return;
  }
  if (GameManager::gameMode == GameMode::Quest) timeCorutine = startRoutine(*this, CountDownGetStarTime());
}

Routine GameplayUI::CountDownGetStarTime() {
  while (getStarTime == 0) {
    GameManager* gm = gameManager.get();
    if (gm) getStarTime = gm->getStarTime;
    co_await nextFrame;
  }
  float current = getStarTime;
  float total = getStarTime;
  const Time& time = *services().time;
  while (current > 0) {
    current -= time.deltaTime();
    starGaugeFill = std::clamp(current / total, 0.0f, 1.0f);
    co_await nextFixedStep;
  }
  stopCountTime = true;
  starGaugeVisible = false;
  co_await nextFrame;
}

void GameplayUI::update() {
  GameManager* gm = gameManager.get();
  if (!gm) return;
  if (gm->gameEnvironment == GameEnvironment::LEVEL_EDITOR) {
    if (gm->gameOver || gm->passLevel) stopCountTime = true;
    return;
  }
  // The full end-of-attempt view comes with the HUD's end panel; during play the
  // countdown stops as soon as the attempt ends.
  if ((gm->gameOver || gm->passLevel) && !stopCheck) {
    stopCheck = true;
    if (gm->gameOver) stopCountTime = true;
    stopRoutine(*this, timeCorutine);
  }
}

}  // namespace game
