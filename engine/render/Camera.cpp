#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Camera::setOutputSize(int width, int height) {
  output_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
  // The largest 9:16 rectangle that fits, centred; whole pixels so edges stay crisp.
  float w = output_.x, h = output_.y;
  if (w / h > kAspect) {
    w = std::max(1.0f, static_cast<float>(std::lround(h * kAspect)));
  } else {
    h = std::max(1.0f, static_cast<float>(std::lround(w / kAspect)));
  }
  float x = static_cast<float>(static_cast<int>((output_.x - w) / 2));
  float y = static_cast<float>(static_cast<int>((output_.y - h) / 2));
  view_ = {x, y, w, h};
}

Vec2 Camera::worldToViewport(Vec2 world) const {
  return {(world.x - position_.x) / (2 * halfWidth()) + 0.5f, (world.y - position_.y) / (2 * kHalfHeight) + 0.5f};
}

Vec2 Camera::viewportToWorld(Vec2 viewport) const {
  return {position_.x + (viewport.x - 0.5f) * 2 * halfWidth(), position_.y + (viewport.y - 0.5f) * 2 * kHalfHeight};
}

Vec2 Camera::viewportToScreen(Vec2 viewport) const {
  return {view_.x + viewport.x * view_.w, view_.y + (1 - viewport.y) * view_.h};
}

Vec2 Camera::screenToViewport(Vec2 screen) const {
  return {(screen.x - view_.x) / view_.w, 1 - (screen.y - view_.y) / view_.h};
}

// Per axis: a view rounded to whole pixels is not exactly 9:16, and the canvas must
// still span it edge to edge.
Vec2 Camera::canvasToScreen(Vec2 canvas) const {
  return {view_.x + canvas.x * view_.w / kCanvasSize.x, view_.y + canvas.y * view_.h / kCanvasSize.y};
}

Vec2 Camera::screenToCanvas(Vec2 screen) const {
  return {(screen.x - view_.x) * kCanvasSize.x / view_.w, (screen.y - view_.y) * kCanvasSize.y / view_.h};
}

}  // namespace engine
