#pragma once
// The one palette of a clip: libimagequant's choice from the histogram of a few frames
// spread over it. Alpha is ignored (a GIF pixel is opaque or transparent, and our frames
// are opaque pictures of the screen).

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

// At most `samples` frames are read, the first and the last among them.
ClipPaletteResult makeClipPalette(std::span<const std::span<const std::uint8_t>> frames, int width, int height,
                                  int quality, int maxColours, int samples);

}  // namespace engine::gif
