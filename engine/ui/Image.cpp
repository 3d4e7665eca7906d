#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

TextureRef Image::textureFor(Renderer& renderer) {
  if (cachedFor_ != &renderer) {
    cached_ = sprite_.empty() ? TextureRef{} : renderer.texture(sprite_);
    cachedFor_ = &renderer;
  }
  return cached_;
}

RectF Image::fitted(Renderer& renderer, TextureRef tex, RectF rect) const {
  if (!preserveAspect_ || !tex) return rect;
  Vec2 natural = renderer.textureSize(tex);
  if (natural.x <= 0 || natural.y <= 0 || rect.w <= 0 || rect.h <= 0) return rect;
  float scale = std::min(rect.w / natural.x, rect.h / natural.y);
  float w = natural.x * scale, h = natural.y * scale;
  return {rect.x + (rect.w - w) * 0.5f, rect.y + (rect.h - h) * 0.5f, w, h};
}

namespace {

struct Mirror {
  bool x = false, y = false;
};

// Draws the part `part` (a fraction of `rect`, origin top-left) with the matching part
// of the texture; a mirrored image shows that part on the opposite side, flipped.
void drawPart(Renderer& r, TextureRef tex, RectF rect, RectF part, Color color, Mirror mirror = {}) {
  if (part.w <= 0 || part.h <= 0) return;
  float px = mirror.x ? 1 - part.x - part.w : part.x;
  float py = mirror.y ? 1 - part.y - part.h : part.y;
  RectF dest{rect.x + px * rect.w, rect.y + py * rect.h, part.w * rect.w, part.h * rect.h};
  if (!tex) {
    r.fillRect(Space::Canvas, dest, color);
    return;
  }
  QuadDraw q;
  q.space = Space::Canvas;
  q.position = {dest.x, dest.y};
  q.size = {dest.w, dest.h};
  q.pivot = {0, 1};  // the pivot is measured from the art's bottom-left: this is top-left
  q.tint = color;
  q.source = part;
  q.flipX = mirror.x;
  q.flipY = mirror.y;
  r.drawQuad(tex, q);
}

// Rotation is not drawn on the canvas, but a half turn about the vertical (or horizontal)
// axis is what turns a picture over, so it shows as a mirror image.
Mirror mirrorOf(const Transform& t) {
  Quat q = t.rotation();
  return {(q * Vec3{1, 0, 0}).x < 0, (q * Vec3{0, 1, 0}).y < 0};
}

}  // namespace

void Image::draw(Renderer& renderer, RectF rect, float alpha) {
  Color c = drawColor(alpha);
  if (c.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
  TextureRef tex = textureFor(renderer);
  if (type_ == Type::Sliced && tex) {
    renderer.drawNineSlice(tex, Space::Canvas, rect, border_.data(), 1.0f, c);
    return;
  }
  rect = fitted(renderer, tex, rect);
  Mirror mirror = mirrorOf(transform());
  if (type_ != Type::Filled) {
    drawPart(renderer, tex, rect, {0, 0, 1, 1}, c, mirror);
    return;
  }
  switch (fillMethod_) {
    case FillMethod::Horizontal: drawPart(renderer, tex, rect, {0, 0, fillAmount_, 1}, c, mirror); break;
    case FillMethod::Vertical: drawPart(renderer, tex, rect, {0, 1 - fillAmount_, 1, fillAmount_}, c, mirror); break;
    case FillMethod::Radial360: drawRadial(renderer, tex, rect, c); break;
  }
}

// The renderer draws axis-aligned parts only, so a wedge is built from whole quadrants and,
// for the quadrant the edge falls in, thin strips that follow the edge (16 per quadrant:
// the steps are under 2 % of the picture's size).
void Image::drawRadial(Renderer& r, TextureRef tex, RectF rect, Color color) {
  constexpr int kStrips = 16;
  float turned = fillAmount_ * 4;  // quadrants covered, from 12 o'clock clockwise
  for (int q = 0; q < 4 && turned > 0; ++q, turned -= 1) {
    float share = std::min(turned, 1.0f);
    // Quadrant q in part coordinates: its corner at the centre, `u` along the edge the
    // sweep starts from, `v` the way the sweep goes.
    static constexpr Vec2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    static constexpr Vec2 kSweep[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    Vec2 u = kStart[q] * 0.5f, v = kSweep[q] * 0.5f;
    auto partOf = [&](float u0, float u1, float v0, float v1) {
      Vec2 a = Vec2{0.5f, 0.5f} + u * u0 + v * v0;
      Vec2 b = Vec2{0.5f, 0.5f} + u * u1 + v * v1;
      return RectF{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y)};
    };
    if (share >= 1) {
      drawPart(r, tex, rect, partOf(0, 1, 0, 1), color);
      continue;
    }
    // Points at angle <= share * 90 degrees from the start edge: v <= u * tan(angle).
    float slope = std::tan(share * kPi * 0.5f);
    for (int i = 0; i < kStrips; ++i) {
      float u0 = float(i) / kStrips, u1 = float(i + 1) / kStrips;
      float reach = std::min(1.0f, (u0 + u1) * 0.5f * slope);
      drawPart(r, tex, rect, partOf(u0, u1, 0, reach), color);
    }
  }
}

}  // namespace engine
