/*
 * Loads a folder's PNG frames into memory, encodes them as one GIF and prints a summary line.
 * runGifEncode drives it: loadFrames lists, sorts and decodes the files, then spans over those
 * pixels go to engine::encodeGif. A failure writes its reason to the error stream and ends the run
 * with 1. gifSummary is shared with the recording command.
 */
#include "app/GifEncode.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/gif/GifEncoder.h"
#include "engine/render/Png.h"

namespace app {

namespace fs = std::filesystem;

namespace {

bool isPng(const fs::path& file) {
  std::string ext = file.extension().string();
  // Goes through unsigned char because tolower is undefined for negative char values. FRAME.PNG
  // counts as well as frame.png.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png";
}

// Decoded pictures in playing order; the size comes from the first and holds for all the others.
struct Frames {
  std::vector<std::vector<std::uint8_t>> rgba;
  int width = 0, height = 0;
};

// The frame as tightly packed RGBA8, or an empty vector after one line on `err`.
std::vector<std::uint8_t> loadRgba(const fs::path& file, int& width, int& height, std::ostream& err) {
  std::vector<std::uint8_t> pixels;
  std::string why;
  if (!engine::readPng(file, pixels, width, height, &why)) {
    err << "vantorix: gif encode: cannot read " << file.string() << ": " << why << '\n';
    return {};
  }
  return pixels;
}

bool loadFrames(const fs::path& folder, Frames& frames, std::ostream& err) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    err << "vantorix: gif encode: --frames: no folder " << folder.string() << '\n';
    return false;
  }
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (isPng(it->path()) && it->is_regular_file(ec)) files.push_back(it->path());
  // The loop also ends when ec is set, so this tells a listing that broke off from one that
  // finished.
  if (ec) {
    err << "vantorix: gif encode: cannot list " << folder.string() << ": " << ec.message() << '\n';
    return false;
  }
  if (files.empty()) {
    err << "vantorix: gif encode: no PNG frames in " << folder.string() << '\n';
    return false;
  }
  // Directory order is unspecified, so this sort decides the playing order. It compares text:
  // frame-10.png comes before frame-2.png, so numbers need leading zeros.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels = loadRgba(file, w, h, err);
    if (pixels.empty()) return false;
    if (frames.rgba.empty()) {
      frames.width = w;
      frames.height = h;
    } else if (w != frames.width || h != frames.height) {
      err << "vantorix: gif encode: " << file.string() << " is " << w << "x" << h << ", the first frame "
          << frames.width << "x" << frames.height << '\n';
      return false;
    }
    frames.rgba.push_back(std::move(pixels));
  }
  return true;
}

}  // namespace

int runGifEncode(const GifEncodeCommand& command, std::ostream& out, std::ostream& err) {
  Frames frames;
  if (!loadFrames(command.frames, frames, err)) return 1;
  // Spans only borrow the pixels, so frames must stay alive and unchanged until encodeGif returns.
  std::vector<std::span<const std::uint8_t>> spans(frames.rgba.begin(), frames.rgba.end());
  engine::GifEncodeOptions options;
  options.fps = command.fps;
  options.quality = command.quality;
  const engine::GifEncodeResult result = engine::encodeGif(spans, frames.width, frames.height, options, command.out);
  if (!result.ok) {
    err << "vantorix: gif encode: " << result.error << '\n';
    return 1;
  }
  out << gifSummary(spans.size(), frames.width, frames.height, result.bytes, command.fps) << '\n';
  return 0;
}

std::string gifSummary(std::size_t frames, int width, int height, std::uintmax_t bytes, int fps) {
  // At 15 fps this is 215 / 30 = 7 hundredths, so 60 frames last 4.20 s, not 4.00. fps must be
  // above 0, as it is the divisor.
  const int delay = (200 + fps) / (2 * fps);  // as encodeGif rounds 100 / fps
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(frames) * delay / 100);
  return "frames " + std::to_string(frames) + ", size " + std::to_string(width) + "x" + std::to_string(height) +
         ", bytes " + std::to_string(bytes) + ", seconds " + seconds;
}

}  // namespace app
