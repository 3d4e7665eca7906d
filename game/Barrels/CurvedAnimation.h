#pragma once
// Flies a UI image from a start point to a target along a quadratic curve bent by a small
// random sideways offset, one step of `speed` per physics step, and gives up 3 s of game
// time after it began wherever it is. At the end: endCall (once), one physics step, then
// AnimationEnd and AnimationReset.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"

namespace engine {
class Image;
}

namespace game {

class CurvedAnimation : public engine::Behaviour {
 public:
  using CurrencyDelegate = engine::Event<CurvedAnimation*>;

  engine::Image* _renderer = nullptr;
  CurrencyDelegate AnimationEnd;
  CurrencyDelegate AnimationReset;
  std::function<void()> endCall;
  float speed = 0.04f;
  engine::RoutineHandle AnimatedNum;

  // The image on this object, looked up on first use.
  engine::Image* mRenderer();

  // The sprite is not used: the caller sets the image beforehand.
  void Play(engine::Vec3 StartPosition, engine::Vec3 TargetPosition, const std::string& iSprite = {});
  void Interrupt();

 private:
  engine::Routine Flight(engine::Vec3 start, engine::Vec3 target);
};

}  // namespace game
