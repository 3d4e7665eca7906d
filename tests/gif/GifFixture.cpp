/*
 * Draws the clips the GIF tests encode and turns a finished GIF back into full RGBA pictures. The
 * drawing depends on its arguments alone, so equal calls give equal clips. Decoding loads the
 * whole file through giflib, paints its images in order onto one screen and copies that screen
 * after each, so a composed frame is complete even when its image covers a small rectangle.
 */
#include "tests/gif/GifFixture.h"

#include <gif_lib.h>

#include <cmath>
#include <limits>

namespace gif_test {

std::vector<Frame> movingShapes(int width, int height, int count, int still) {
  std::vector<Frame> frames;
  for (int f = 0; f < count; ++f) {
    // The f > 0 test keeps back() from being called on an empty vector; the default of -1 matches
    // no frame.
    if (f == still && f > 0) {
      frames.push_back(frames.back());
      continue;
    }
    Frame rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // The disc's centre travels from 20% to 80% of the width: for width 64 and 5 frames, 12.8,
    // 22.4, 32, 41.6 and 51.2. The max avoids dividing by zero for a single frame.
    const double cx = width * (0.2 + 0.6 * f / std::max(1, count - 1)), cy = height * 0.4, radius = height * 0.2;
    // The square moves 3 pixels a frame and wraps before its 10 pixels would cross the right edge.
    // The max keeps the modulo valid for widths of 10 or less.
    const int sx = (f * 3) % std::max(1, width - 10), sy = height - 14;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
        // A diagonal gradient: many close colours, the hard case for a small palette.
        p[0] = static_cast<std::uint8_t>(40 + 150 * x / width);
        p[1] = static_cast<std::uint8_t>(60 + 120 * y / height);
        p[2] = static_cast<std::uint8_t>(200 - 100 * x / width);
        p[3] = 255;
        // Tested before the square, so the disc lies on top where the two overlap.
        if (std::hypot(x - cx, y - cy) < radius) {
          p[0] = 230, p[1] = 40, p[2] = 30;
        } else if (x >= sx && x < sx + 10 && y >= sy && y < sy + 10) {
          p[0] = 250, p[1] = 230, p[2] = 20;
        }
      }
    frames.push_back(std::move(rgba));
  }
  return frames;
}

// The spans are views into `frames`, which must outlive them and not be resized meanwhile.
std::vector<std::span<const std::uint8_t>> spans(const std::vector<Frame>& frames) {
  return {frames.begin(), frames.end()};
}

DecodedGif decodeGif(const std::filesystem::path& path) {
  DecodedGif out;
  int err = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &err);
  if (!gif) {
    out.error = GifErrorString(err);
    return out;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    // Read before the close, which frees `gif`.
    out.error = GifErrorString(gif->Error);
    DGifCloseFile(gif, &err);
    return out;
  }
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  if (gif->SColorMap)
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
      const GifColorType& c = gif->SColorMap->Colors[i];
      out.palette.push_back({c.Red, c.Green, c.Blue});
    }
  Frame screen(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      // The block with the name holds no count; that is in the block after it, as an id byte and
      // then the count, low byte first. Bytes 1, 3, 0 give 3.
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0" &&
          e + 1 < image.ExtensionBlockCount) {
        const ExtensionBlock& data = image.ExtensionBlocks[e + 1];
        if (data.ByteCount >= 3) out.loopCount = data.Bytes[1] | (data.Bytes[2] << 8);
      }
    }
    GraphicsControlBlock control{};
    // This value is -1, which no pixel index equals, so an image without a transparent colour is
    // painted in full.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    out.delays.push_back(control.DelayTime);
    const GifImageDesc& d = image.ImageDesc;
    out.rects.push_back({d.Left, d.Top, d.Width, d.Height});
    // An image's own colour map takes precedence over the global one.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int index = image.RasterBits[y * d.Width + x];
        // Leaves what earlier images painted here, which is how a frame can store just its
        // changes.
        if (index == control.TransparentColor) continue;
        const int sx = d.Left + x, sy = d.Top + y;
        if (sx >= out.width || sy >= out.height) continue;
        std::uint8_t* p = &screen[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(out.width) + sx) * 4];
        const GifColorType& c = map->Colors[index];
        p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue, p[3] = 255;
      }
    // Stores a copy; `screen` itself goes on to the next image uncleared.
    out.composed.push_back(screen);
  }
  DGifCloseFile(gif, &err);
  out.ok = true;
  return out;
}

double psnr(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
    for (int c = 0; c < 3; ++c, ++n) {
      const double d = double(a[i + c]) - double(b[i + c]);
      sum += d * d;
    }
  // Also keeps the division below from a zero, both for equal pictures and for empty input.
  if (sum == 0) return std::numeric_limits<double>::infinity();
  // 255 is the peak. A difference of 1 in every channel gives a mean of 1 and so about 48.1 dB.
  return 10 * std::log10(255.0 * 255.0 / (sum / static_cast<double>(n)));
}

}  // namespace gif_test
