/*
 * Turns each press on the play area into one HandleShootButton call on the GameManager that awake
 * looked up.
 */
#include "game/Gameplay/TouchController.h"

#include "engine/core/GameObject.h"
#include "game/Gameplay/GameManager.h"

namespace game {

void TouchController::awake() { gameManager = getComponent<GameManager>(); }

void TouchController::onPointerDown(const engine::PointerEvent&) {
  if (GameManager* gm = gameManager.get()) gm->HandleShootButton();
}

}  // namespace game
