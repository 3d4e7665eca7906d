#pragma once
// A figure of the island screen while it crosses: each frame it moves along its own
// horizontal axis, left unless it has been turned over, and tells its controller once it
// has reached (or passed) the goal marker's x.
//
// Speeds and offsets are in scene units: world units, or for a figure on a canvas the same
// distance in canvas pixels (kCanvasPixelsPerUnit), so a figure crosses the screen alike
// in either.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace game {

class IslandsAnimationController;

class MoveAnimationController : public engine::Behaviour {
 public:
  // The reference screen's density: 1920 canvas pixels over the 10 units of the view.
  static constexpr float kCanvasPixelsPerUnit = 192;

  engine::Handle<engine::GameObject> _goal;
  engine::Handle<IslandsAnimationController> animationIslandObectManager;
  float velocity = 1.2f;  // scene units a second
  bool moveLeft = false;
  bool startMovement = false;

  IslandsAnimationController* AnimationIslandObectManager() const { return animationIslandObectManager.get(); }
  // Only the first controller given is kept.
  void SetObjectManager(IslandsAnimationController& islandController);

  // One scene unit where `figure` lives, and the point `units` scene units below `point`
  // there (the canvas runs y down, the world y up).
  static float SceneUnit(const engine::GameObject& figure);
  static engine::Vec3 Lowered(const engine::GameObject& figure, engine::Vec3 point, float units);

  void update() override;
};

}  // namespace game
