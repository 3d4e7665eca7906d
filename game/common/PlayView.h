#pragma once
// The play camera's view as the game logic sees it: orthographic, centred on the origin,
// 10 units tall, 9:16 like the reference screen. Viewport (0, 0) is the bottom-left.

#include "engine/core/Math.h"

namespace game::PlayView {

inline constexpr float kHalfHeight = 5.0f;
inline constexpr float kHalfWidth = kHalfHeight * 1080.0f / 1920.0f;  // 2.8125

// `centre` is where the camera looks (the origin, unless the view is shaking).
inline engine::Vec2 worldToViewport(engine::Vec2 w, engine::Vec2 centre = {}) {
  return {(w.x - centre.x + kHalfWidth) / (2 * kHalfWidth), (w.y - centre.y + kHalfHeight) / (2 * kHalfHeight)};
}
inline engine::Vec2 viewportToWorld(engine::Vec2 v) {
  return {v.x * 2 * kHalfWidth - kHalfWidth, v.y * 2 * kHalfHeight - kHalfHeight};
}

}  // namespace game::PlayView
