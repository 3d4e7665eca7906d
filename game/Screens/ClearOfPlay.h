#pragma once
// Keeps a HUD box off what the player must see: when it shows, it moves up or down to the
// middle of the tallest stretch of the view that no clock, hazard, pick-up or portal crosses (walls aside),
// within the band it may use. It waits for `ready` (the clocks have grown to their size)
// before it looks. A box that fades in through a CanvasGroup (the bullet-time notice) is
// placed again each time it starts to show.

#include <functional>
#include <vector>
#include "engine/core/Component.h"

#include "engine/core/Math.h"

namespace engine {
class CanvasGroup;
class Collider2D;
}  // namespace engine

namespace game {

class ClearOfPlay : public engine::Behaviour {
 public:
  float top = 330, bottom = 1790;  // the canvas band (y down) the box may use
  float margin = 70;               // kept clear around each object, canvas pixels
  float x = 0;                     // the box's offset from the middle of the view
  engine::Handle<engine::CanvasGroup> showsWith;
  std::function<bool()> ready;  // empty: at once

  void onEnable() override;
  void update() override;
  // Moves the box now; false when the view holds no play objects (it stays where it is).
  bool place();

 private:
  bool wasShown_ = false;
  bool pending_ = false;
  std::vector<engine::Collider2D*> colliders_;
  std::vector<engine::Vec2> blocked_;
};

// The centre (canvas y, down) of the tallest stretch of [top, bottom] free of the spans
// The middle (canvas y, down) of the tallest stretch of [top, bottom] free of the spans
// `blocked` (pairs of canvas y, any order; sorted in place); the band's middle when all of
// it is blocked.
float clearCentre(float top, float bottom, std::vector<engine::Vec2>& blocked);

}  // namespace game
