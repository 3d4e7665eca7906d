#pragma once
// A sprite (or a plain colour when it has none) in its element's rect: stretched, nine-
// sliced or filled. A radial fill shows `fillAmount` of the picture as a wedge from 12
// o'clock, clockwise (a countdown gauge); horizontal and vertical fills grow from the left
// and from the bottom. An image turned half over about its vertical axis (a 180 degree
// turn about y, as a figure heading the other way) draws mirrored left to right; about its
// horizontal axis, upside down. Other rotations are not drawn.

#include <array>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image final : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Radial360, Horizontal, Vertical };

  Image() = default;
  explicit Image(std::string sprite, Color color = Color::white()) : sprite_(std::move(sprite)) { setColor(color); }

  // Resource path of the art; empty fills the rect with the colour.
  const std::string& sprite() const { return sprite_; }
  void setSprite(std::string path) {
    sprite_ = std::move(path);
    cachedFor_ = nullptr;
  }
  Type type() const { return type_; }
  void setType(Type t) { type_ = t; }
  // Left, top, right, bottom, in pixels of the art's natural size (Sliced).
  void setBorder(std::array<float, 4> border) { border_ = border; }
  const std::array<float, 4>& border() const { return border_; }
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool on) { preserveAspect_ = on; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { fillMethod_ = m; }
  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; NaN counts as empty.
  void setFillAmount(float f) { fillAmount_ = isFinite(f) ? clamp01(f) : 0.0f; }

  void draw(Renderer& renderer, RectF rect, float alpha) override;

 private:
  TextureRef textureFor(Renderer& renderer);
  RectF fitted(Renderer& renderer, TextureRef tex, RectF rect) const;
  void drawRadial(Renderer& renderer, TextureRef tex, RectF rect, Color color);

  std::string sprite_;
  Type type_ = Type::Simple;
  std::array<float, 4> border_{0, 0, 0, 0};
  bool preserveAspect_ = false;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1;
  TextureRef cached_;
  Renderer* cachedFor_ = nullptr;
};

}  // namespace engine
