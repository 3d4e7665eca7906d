#pragma once
// Something the canvas draws in its element's rect: the base of Image and Text. A graphic
// with raycastTarget is what the pointer hits; the hit then goes to the nearest pointer
// handler on the element or its parents, or stops at the graphic (a modal backdrop).

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"

namespace engine {

class Renderer;
class RectTransform;

class Graphic : public Behaviour {
 public:
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  // A second colour that controls apply on top (a button's pressed tint), so that game
  // code can set color() freely.
  Color stateTint() const { return tint_; }
  void setStateTint(Color c) { tint_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }

  RectTransform* rectTransform() const;
  // The colour to draw with, under a subtree alpha.
  Color drawColor(float alpha) const {
    Color c = color_ * tint_;
    c.a *= alpha;
    return c;
  }

  // `rect` is the element's canvas rect; nothing to draw when the colour is clear.
  virtual void draw(Renderer& /*renderer*/, RectF /*rect*/, float /*alpha*/) {}
  virtual bool hit(Vec2 canvasPoint, RectF rect) const { return rect.contains(canvasPoint); }

 private:
  Color color_ = Color::white();
  Color tint_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace engine
