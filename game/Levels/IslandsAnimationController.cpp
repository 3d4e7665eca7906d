/*
 * Sends one figure at a time across the screen in an endless cycle. The Pause routine clears
 * onScene, update then starts a crossing, and the figure's arrival calls OnObjectGoal, which hides
 * it and starts the next pause. The index and ran chosen for a crossing must stay unchanged until
 * it ends, because OnObjectGoal uses them to find the figure and undo its turn. onScene is true
 * during both pause and crossing; crossing_ tells them apart.
 */
#include "game/Levels/IslandsAnimationController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/ui/ImageFlipbook.h"
#include "game/Levels/MoveAnimationController.h"

namespace game {

using namespace engine;

namespace {

void setAnimation(GameObject& figure, bool on) {
  if (auto* flipbook = figure.getComponent<ImageFlipbook>()) flipbook->setEnabled(on);
}

// A half turn about the world's vertical axis: what makes a left-facing figure face right.
void turnOver(GameObject& figure) { figure.transform().rotate({0, 180, 0}, true); }

}  // namespace

void IslandsAnimationController::start() {
  elements = static_cast<int>(animationObj.size());
  for (auto& figure : animationObj)
    if (GameObject* go = figure.get())
      if (auto* move = go->getComponent<MoveAnimationController>()) move->SetObjectManager(*this);
  // Until this is set, onEnable leaves the first pause to start, so that two pauses never run side
  // by side.
  started_ = true;
  if (elements == 0) {
    logError("island figures: no figures to animate");
    return;
  }
  StartPause();
}

// Hiding the screen stops the pause with it; when it is shown again the figures go on.
void IslandsAnimationController::onEnable() {
  // Restarts a pause only if one was cut short. With onScene false the pause has already ended and
  // update takes over; with crossing_ true the figure is still on its way.
  if (started_ && elements > 0 && onScene && !crossing_ && !services().routines->isRunning(pause_)) StartPause();
}

void IslandsAnimationController::StartPause() { pause_ = startRoutine(*this, Pause()); }

Routine IslandsAnimationController::Pause() {
  co_await WaitForSeconds{services().random->range(kMinPause, kMaxPause)};
  onScene = false;
}

void IslandsAnimationController::update() {
  if (!onScene && elements > 0) StartCrossing();
}

void IslandsAnimationController::StartCrossing() {
  Random& random = *services().random;
  // 0 to 20: the lower half heads left.
  ran = random.range(0.0f, 20.0f) < 10 ? SideGoal::sideLeft : SideGoal::sideRight;
  // elements is the size taken in start, so animationObj must not shrink afterwards.
  index = random.range(0, elements);
  GameObject* figure = animationObj[index].get();
  GameObject* left = limitLeft.get();
  GameObject* right = limitRight.get();
  auto* move = figure ? figure->getComponent<MoveAnimationController>() : nullptr;
  if (!move || !left || !right) {
    logError("island figures: a figure or a marker is missing");
    // Going back to a pause makes a missing part log one error per pause instead of one per
    // update.
    onScene = true;
    StartPause();
    return;
  }
  figure->setActive(true);
  setAnimation(*figure, false);
  Transform& t = figure->transform();
  if (ran == SideGoal::sideLeft) {
    t.setPosition(right->transform().position());
    move->_goal = left;
    move->moveLeft = true;
  } else {
    turnOver(*figure);
    t.setPosition(left->transform().position());
    move->_goal = right;
    move->moveLeft = false;
  }
  // Comes after the branch because it replaces the start position set there; the goal and
  // direction stay as drawn.
  if (figure->name() == "Dolphin")
    t.setPosition(MoveAnimationController::Lowered(*figure, left->transform().position(), 1));
  // Movement starts only when position, goal and direction are in place.
  move->startMovement = true;
  setAnimation(*figure, true);
  onScene = true;
  crossing_ = true;
  ++crossings_;
}

void IslandsAnimationController::OnObjectGoal() {
  // An arrival reported outside a crossing is ignored, which would otherwise start a second pause.
  if (!crossing_) return;
  crossing_ = false;
  if (GameObject* figure = animationObj[index].get()) {
    // A second half turn brings the figure back to facing left, ready for either direction next
    // time.
    if (ran == SideGoal::sideRight) turnOver(*figure);
    setAnimation(*figure, false);
    if (auto* move = figure->getComponent<MoveAnimationController>()) move->startMovement = false;
    figure->setActive(false);
  }
  StartPause();
}

}  // namespace game
