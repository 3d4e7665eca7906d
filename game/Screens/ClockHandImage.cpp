/*
 * Draws the sprite as a quad about the centre of its rect, turned by the object's z rotation, and
 * draws nothing while the texture is unavailable.
 */
#include "game/Screens/ClockHandImage.h"

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace game {

void ClockHandImage::draw(engine::Renderer& renderer, engine::RectF rect, float alpha) {
  engine::TextureRef tex = renderer.texture(sprite_);
  if (!tex) return;
  engine::QuadDraw q;
  q.space = engine::Space::Canvas;
  q.position = {rect.x + rect.w / 2, rect.y + rect.h / 2};
  q.size = {rect.w, rect.h};
  q.angle = transform().rotation().zAngle();
  q.tint = drawColor(alpha);
  renderer.drawQuad(tex, q);
}

}  // namespace game
