#pragma once
// The component every placed object carries: its kind, its arrow's turning direction and
// whether it holds the bullet. The base class takes the bullet (or, as the last countable
// clock, reports the solved level to the game manager), arms the shooting clock and runs
// the scale animations.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/PointerHandler.h"
#include "engine/routines/Routine.h"
#include "game/common/LevelData.h"

namespace game {

class GameManager;
class TweenBaseController;

class ClockController : public engine::Behaviour, public engine::PointerHandler {
 public:
  // Optional direction indicator shown on a waiting clock (mirrored for counter-clockwise).
  engine::Handle<engine::GameObject> rotationArrowReference;
  // The arrow, hidden by the template; its first child is the arrow tip.
  engine::Handle<engine::GameObject> arrow;
  // Optional aiming sprite that fades in on the shooting clock.
  engine::Handle<engine::GameObject> referenceArrow;
  ClockType clockType = ClockType::NORMAL;
  ArrowRotatingDirection arrowRotatingDirection = ArrowRotatingDirection::CLOCKWISE;
  bool isShootingClock = false;
  bool isScalingUp = false;

  void UpdateClockState();
  engine::Vec2 BulletPosition() const;
  engine::Quat BulletOrientation() const;
  engine::Vec2 ShootingDirection() const;
  virtual void ScaleDownAndDestroy();
  void ScaleClockUp();
  void SetIndicatorMirrored(bool mirrored);

  void awake() override;
  void onTriggerEnter2D(engine::GameObject& other) override;
  // Only the shooting clock takes taps; elsewhere a tap fires.
  bool acceptsPointer() const override { return isShootingClock; }
  void onPointerClick(const engine::PointerEvent& e) override;

 protected:
  // Found at creation; every clock that runs the base creation has one (hazards do not).
  GameManager* gameController() const { return gameController_.get(); }
  engine::Handle<GameManager> gameController_;
  engine::Handle<TweenBaseController> tweener;

 private:
  engine::Routine WaitToShowArrow();
  engine::Routine ScaleUp();
  engine::Routine ScaleDown();
  engine::Routine ScaleBounce();
  engine::Routine Blend(engine::Vec3 from, engine::Vec3 to, float length);
  engine::GameObject* arrowTip() const;
};

}  // namespace game
