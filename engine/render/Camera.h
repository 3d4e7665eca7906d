#pragma once
// The play camera and the three coordinate systems a frame is drawn in:
//   world    — units, y up; the camera is orthographic, half-height 5, centred on its
//              position, and always shows a 9:16 view (5.625 x 10 units);
//   viewport — (0, 0) bottom-left of the view, (1, 1) top-right;
//   screen   — pixels of the render target, origin top-left, y down. The view is the
//              largest 9:16 rectangle centred in the target; the rest is letterbox.
//   canvas   — the UI's reference pixels over the view (1080 x 1920), origin top-left.
// Pure math with no SDL, so headless runs map the bullet into the viewport the same way.

#include "engine/core/Math.h"

namespace engine {

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  constexpr bool operator==(const RectF&) const = default;
};

class Camera {
 public:
  static constexpr float kHalfHeight = 5.0f;
  static constexpr float kAspect = 9.0f / 16.0f;  // width over height of the view
  static constexpr Vec2 kCanvasSize{1080, 1920};

  Camera() = default;
  Camera(int outputWidth, int outputHeight) { setOutputSize(outputWidth, outputHeight); }

  // Pixels of the render target. Non-positive sizes are taken as 1.
  void setOutputSize(int width, int height);
  Vec2 outputSize() const { return output_; }

  // World point at the view's centre (moved by camera shake).
  Vec2 position() const { return position_; }
  void setPosition(Vec2 p) { position_ = p; }
  float halfHeight() const { return kHalfHeight; }
  float halfWidth() const { return kHalfHeight * kAspect; }

  // The view in screen pixels; letterbox bars lie outside it.
  RectF viewRect() const { return view_; }
  float pixelsPerUnit() const { return view_.h / (2 * kHalfHeight); }
  // Screen pixels per canvas pixel.
  float canvasScale() const { return view_.h / kCanvasSize.y; }

  Vec2 worldToViewport(Vec2 world) const;
  Vec2 viewportToWorld(Vec2 viewport) const;
  Vec2 viewportToScreen(Vec2 viewport) const;
  Vec2 screenToViewport(Vec2 screen) const;
  Vec2 worldToScreen(Vec2 world) const { return viewportToScreen(worldToViewport(world)); }
  Vec2 screenToWorld(Vec2 screen) const { return viewportToWorld(screenToViewport(screen)); }
  Vec2 canvasToScreen(Vec2 canvas) const;
  Vec2 screenToCanvas(Vec2 screen) const;

 private:
  Vec2 output_{kCanvasSize};
  Vec2 position_{};
  RectF view_{0, 0, kCanvasSize.x, kCanvasSize.y};
};

}  // namespace engine
