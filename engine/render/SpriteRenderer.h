#pragma once
// Shows a sprite on its object: the art's box is `size` world units at scale 1 around the
// pivot, placed by the object's world transform. Pure data; the render system draws it.
// Draw order: sorting layer, then order in layer, then creation order.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class SortingLayer : int { Background = 0, Default = 1, Foreground = 2, WorldUI = 3 };

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  SpriteRenderer(std::string sprite, Vec2 size, SortingLayer layer = SortingLayer::Default, int orderInLayer = 0)
      : sprite_(std::move(sprite)), size_(size), layer_(layer), order_(orderInLayer) {}

  // Resource path of the art ("Sprites/clock", "BulletCharacters/004"); empty draws nothing.
  const std::string& sprite() const { return sprite_; }
  void setSprite(std::string path) {
    sprite_ = std::move(path);
    cachedFor_ = nullptr;
  }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  bool flipX() const { return flipX_; }
  void setFlipX(bool f) { flipX_ = f; }
  bool flipY() const { return flipY_; }
  void setFlipY(bool f) { flipY_ = f; }
  Vec2 size() const { return size_; }
  void setSize(Vec2 s) { size_ = s; }
  // Fraction of the size from the art's bottom-left corner; (0.5, 0.5) is the centre.
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 p) { pivot_ = p; }
  SortingLayer sortingLayer() const { return layer_; }
  void setSortingLayer(SortingLayer l) { layer_ = l; }
  int orderInLayer() const { return order_; }
  void setOrderInLayer(int o) { order_ = o; }
  BlendMode blend() const { return blend_; }
  void setBlend(BlendMode b) { blend_ = b; }
  // Hidden sprites keep their object active (the game hides indicators this way).
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }

  // The texture for `renderer`, looked up once per sprite change.
  TextureRef textureFor(Renderer& renderer) const {
    if (cachedFor_ != &renderer) {
      cached_ = renderer.texture(sprite_);
      cachedFor_ = &renderer;
    }
    return cached_;
  }

 private:
  std::string sprite_;
  Color color_;
  bool flipX_ = false, flipY_ = false;
  Vec2 size_{1, 1};
  Vec2 pivot_{0.5f, 0.5f};
  SortingLayer layer_ = SortingLayer::Default;
  int order_ = 0;
  BlendMode blend_ = BlendMode::Alpha;
  bool visible_ = true;
  mutable TextureRef cached_;
  mutable const Renderer* cachedFor_ = nullptr;
};

}  // namespace engine
