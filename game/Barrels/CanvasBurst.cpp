/*
 * Derives every spark from one number, the age: Play() zeroes it, update() advances it until it
 * reaches the lifetime, and draw() computes positions, sizes and fade from it without storing any
 * per-spark state.
 */
#include "game/Barrels/CanvasBurst.h"

#include <cmath>
#include <numbers>

#include "engine/core/Services.h"
#include "engine/time/Time.h"

namespace game {

using namespace engine;

void CanvasBurst::awake() { setRaycastTarget(false); }

void CanvasBurst::Play() { age_ = 0; }

void CanvasBurst::update() {
  if (isPlaying()) age_ += services().time->deltaTime();
}

void CanvasBurst::draw(Renderer& renderer, RectF rect, float alpha) {
  if (!isPlaying() || count <= 0) return;
  // The texture is looked up once, and again if a different renderer draws.
  if (textureFor_ != &renderer) {
    texture_ = renderer.texture(sprite);
    textureFor_ = &renderer;
  }
  // isPlaying() has ensured that the age is below the lifetime, so f stays below 1. Halfway, out
  // is 0.75: with reach 170, even sparks are 127.5 out and odd ones 89.25.
  const float f = age_ / lifetime;
  const float out = 1 - (1 - f) * (1 - f);  // eases out: fast at first, then slowing
  Color c = drawColor(alpha);
  c.a *= 1 - f;
  const Vec2 centre{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
  for (int i = 0; i < count; ++i) {
    // Even angles, every other spark a little shorter, so the ring does not look drawn.
    float angle = 2 * std::numbers::pi_v<float> * (i + 0.25f * (i % 3)) / count;
    float distance = reach * out * (i % 2 ? 0.7f : 1.0f);
    QuadDraw q;
    q.space = Space::Canvas;
    q.position = {centre.x + std::cos(angle) * distance, centre.y + std::sin(angle) * distance};
    float s = size * (1 - 0.6f * f);
    q.size = {s, s};
    q.angle = 180 * f * (i % 2 ? 1 : -1);
    q.tint = c;
    q.blend = BlendMode::Additive;
    if (texture_) {
      renderer.drawQuad(texture_, q);
    } else {
      renderer.fillCircle(Space::Canvas, q.position, s * 0.3f, c);
    }
  }
}

}  // namespace game
