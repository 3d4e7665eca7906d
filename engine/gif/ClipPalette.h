#pragma once
// The one palette of a clip, chosen for the clip as it is watched: every colour weighted
// by how many pixels show it over all frames (a background seen for the whole clip counts
// once a frame), libimagequant's palette for that histogram, then refined towards the
// least squared RGB error, the error a viewer's PSNR measures. Alpha is ignored (a GIF
// pixel is opaque or transparent, and our frames are opaque pictures of the screen).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::gif {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

struct ClipPaletteResult {
  std::vector<Rgb> colours;  // 1..maxColours entries; empty on failure
  std::string error;
};

ClipPaletteResult makeClipPalette(std::span<const std::span<const std::uint8_t>> frames, int width, int height,
                                  int maxColours);

}  // namespace engine::gif
