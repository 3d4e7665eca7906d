/*
 * Carries a figure sideways while startMovement is set and, after each step, compares its x with
 * the goal marker's. Once the goal is reached, update calls the manager's OnObjectGoal again each
 * frame until startMovement is cleared or the marker is gone.
 */
#include "game/Levels/MoveAnimationController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/Levels/IslandsAnimationController.h"

namespace game {

using namespace engine;

void MoveAnimationController::SetObjectManager(IslandsAnimationController& islandController) {
  if (!animationIslandObectManager) animationIslandObectManager = &islandController;
}

float MoveAnimationController::SceneUnit(const GameObject& figure) {
  return figure.getComponent<RectTransform>() ? kCanvasPixelsPerUnit : 1.0f;
}

Vec3 MoveAnimationController::Lowered(const GameObject& figure, Vec3 point, float units) {
  bool onCanvas = figure.getComponent<RectTransform>() != nullptr;
  // Half a unit down adds 0.5 * 192 = 96 to y on a canvas and subtracts 0.5 from it in the world.
  point.y += (onCanvas ? units : -units) * SceneUnit(figure);
  return point;
}

void MoveAnimationController::update() {
  if (!startMovement) return;
  float step = velocity * SceneUnit(gameObject()) * services().time->deltaTime();
  transform().translate({-step, 0, 0});
  GameObject* goal = _goal.get();
  if (!goal) return;
  float goalX = goal->transform().position().x, x = transform().position().x;
  bool reached = moveLeft ? goalX >= x : goalX <= x;
  if (reached)
    if (IslandsAnimationController* manager = animationIslandObectManager.get()) manager->OnObjectGoal();
}

}  // namespace game
