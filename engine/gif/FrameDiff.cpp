/*
 * Keeps a picture of palette indexes in step with the screen and rewrites only what a new frame
 * alters. The first call maps every pixel; later calls compare source pixels, then mapped colours,
 * and widen a bounding box around the pixels that differ. Frames must come in display order, each
 * with its predecessor, because the source comparison relies on shown_ already holding that
 * predecessor's colours.
 */
#include "engine/gif/FrameDiff.h"

#include <algorithm>

namespace engine::gif {

FrameDiff::FrameDiff(std::span<const Rgb> palette, int width, int height)
    : map_(palette),
      shown_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
      out_(shown_.size()),
      width_(width),
      height_(height),
      transparent_(static_cast<std::uint8_t>(palette.size())) {
  packed_.reserve(palette.size());
  for (const Rgb& c : palette) packed_.push_back((std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b);
}

Rect FrameDiff::next(std::span<const std::uint8_t> frame, std::span<const std::uint8_t> previous) {
  const std::size_t w = static_cast<std::size_t>(width_);
  if (first_) {
    first_ = false;
    for (std::size_t i = 0, n = shown_.size(); i < n; ++i) {
      const std::uint8_t* p = frame.data() + i * 4;
      out_[i] = shown_[i] = map_.indexOf(p[0], p[1], p[2]);
    }
    return {0, 0, width_, height_};
  }

  int top = height_, bottom = -1, left = width_, right = -1;
  // An empty previous frame, or one of another size, only turns the shortcut off: each pixel is
  // then looked up.
  const bool haveSource = previous.size() == frame.size();
  for (int y = 0; y < height_; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * w;
    const std::uint8_t* p = frame.data() + row * 4;
    const std::uint8_t* q = haveSource ? previous.data() + row * 4 : nullptr;
    std::uint8_t* shown = shown_.data() + row;
    std::uint8_t* out = out_.data() + row;
    int rowLeft = width_, rowRight = -1;
    for (int x = 0; x < width_; ++x, p += 4) {
      // The same source colour maps to the same index, which the screen already shows.
      if (q && p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) {
        q += 4;
        out[x] = transparent_;
        continue;
      }
      if (q) q += 4;
      const std::uint8_t index = map_.indexOf(p[0], p[1], p[2]);
      // Compares colours rather than indexes, since two palette entries can hold the same colour;
      // shown then keeps its old index, which looks the same.
      if (packed_[index] == packed_[shown[x]]) {
        out[x] = transparent_;
        continue;
      }
      out[x] = shown[x] = index;
      if (rowLeft == width_) rowLeft = x;
      rowRight = x;
    }
    if (rowRight >= 0) {
      top = std::min(top, y);
      bottom = y;
      left = std::min(left, rowLeft);
      right = std::max(right, rowRight);
    }
  }
  if (bottom < 0) {
    out_[0] = transparent_;
    return {0, 0, 1, 1};
  }
  // Both edges are inclusive, hence the + 1: columns 3 to 7 make a width of 5.
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace engine::gif
