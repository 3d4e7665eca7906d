#pragma once
// Where a UI element sits and how large it is, in reference canvas pixels (the full canvas
// is 1080 x 1920, origin top-left, y down). Anchors are fractions of the parent's rect and
// the pivot a fraction of the element's own rect, (0, 0) top-left and (1, 1) bottom-right:
//   size  = (anchorMax - anchorMin) * parent size + sizeDelta
//   pivot = the anchors' reference point + anchoredPosition
// The result is kept as the Transform's local position (relative to the parent's pivot, in
// the parent's pixels), so tweens and position writes move elements like any object; such a
// write is taken back into anchoredPosition at the next layout. Scales of the hierarchy
// apply to canvasRect(); rotation is not drawn (an Image shows a half turn about y or x as
// a mirror image).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace engine {

class RectTransform final : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition() const;
  void setAnchorMin(Vec2 a);
  void setAnchorMax(Vec2 a);
  void setAnchors(Vec2 min, Vec2 max);
  void setPivot(Vec2 p);
  void setSizeDelta(Vec2 s);
  void setAnchoredPosition(Vec2 p);

  // Shorthands: a fixed-size box at a point of the parent, or a stretch over it with margins
  // (left, top, right, bottom).
  void place(Vec2 anchor, Vec2 size, Vec2 position = {}, Vec2 pivot = {0.5f, 0.5f});
  void stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

  // Own size in own pixels, before any scale.
  Vec2 size() const;
  // The rect on the canvas, the hierarchy's scales applied.
  RectF canvasRect() const;
  Vec2 canvasCentre() const;
  RectTransform* parentRect() const;

  // Puts the Transform where the anchors say; the UI system runs it top-down before
  // drawing and hit testing, so a parent's change of size reaches its children.
  void applyLayout();

 private:
  void takeExternalMove();
  Vec2 anchorReference() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  Vec2 anchoredPosition_;
  Vec2 lastReference_;  // anchor reference of the last layout
  Vec2 lastLocal_;      // local position the last layout wrote
  bool laidOut_ = false;
};

}  // namespace engine
