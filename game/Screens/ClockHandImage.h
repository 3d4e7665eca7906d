#pragma once
// A canvas picture drawn turned by its object's own rotation about z. The canvas draws
// rects upright, so the hands of the bullet-time clock icon need this to be seen turning.

#include <string>

#include "engine/ui/Graphic.h"

namespace game {

class ClockHandImage : public engine::Graphic {
 public:
  explicit ClockHandImage(std::string sprite) : sprite_(std::move(sprite)) { setRaycastTarget(false); }
  void draw(engine::Renderer& renderer, engine::RectF rect, float alpha) override;

 private:
  std::string sprite_;
};

}  // namespace game
