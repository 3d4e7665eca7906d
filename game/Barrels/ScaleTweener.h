#pragma once
// Pops a UI element open and shrinks it closed: the values of the opening and closing
// curves are added to OriginalScale (x and y; z is held at 1 while animating). Disabling
// the element puts OriginalScale back.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/Barrels/CurveTweener.h"

namespace game {

class ScaleTweener : public engine::Behaviour {
 public:
  CurveTweener tweener;     // opening
  CurveTweener closeTween;  // closing
  engine::Vec3 OriginalScale{1, 1, 1};
  bool ChangeOnIphoneX = false;
  bool RunOnEnable = false;
  bool Initialized = false;

  bool initialized() const { return Initialized; }

  // Both do nothing, callback included, while the element is inactive.
  void PlayTween(std::function<void()> callback = {});
  void CloseTween(std::function<void()> callback = {});
  void UpdateTransform(float value);

  void onEnable() override;
  void onDisable() override;
};

}  // namespace game
