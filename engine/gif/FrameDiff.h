#pragma once
// Turns each frame into palette indexes against what the GIF already shows. A pixel whose
// nearest palette colour equals the colour on screen becomes the transparent index (the
// picture does not change at all), and the frame is cropped to the rectangle of pixels
// that did change. The screen's indexes and the output buffer are kept across frames.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/gif/ColourMap.h"

namespace engine::gif {

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

class FrameDiff {
 public:
  // `palette` has at most 255 colours; its size is the transparent index.
  FrameDiff(std::span<const Rgb> palette, int width, int height);

  // The next frame (RGBA8, width*height*4 bytes); `previous` is the frame before it (empty
  // for the first), which lets a pixel unchanged in the source skip the colour lookup.
  // The first frame is whole and has no transparent pixels. An unchanged frame gives a
  // 1x1 transparent rectangle, so it still takes its place in time.
  Rect next(std::span<const std::uint8_t> frame, std::span<const std::uint8_t> previous);

  // The indexes of the last frame, one row of `stride()` a line; the rectangle's rows
  // start at indexes() + top * stride() + left.
  const std::uint8_t* indexes() const { return out_.data(); }
  // What the screen shows after the frame, as indexes in the same layout: where a pixel
  // is transparent, the index it could be instead.
  const std::uint8_t* shown() const { return shown_.data(); }
  int stride() const { return width_; }
  std::uint8_t transparentIndex() const { return transparent_; }

 private:
  ColourMap map_;
  std::vector<std::uint32_t> packed_;  // palette as 0xRRGGBB, to compare shown colours
  std::vector<std::uint8_t> shown_;
  std::vector<std::uint8_t> out_;
  int width_, height_;
  std::uint8_t transparent_;
  bool first_ = true;
};

}  // namespace engine::gif
