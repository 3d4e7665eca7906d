/*
 * Runs a whole export in one call: checks the input, builds the palette, then passes each frame
 * through the differ into the writer. The output grows under a temporary name and takes the
 * target's name only after the writer has closed it successfully. Errors and cancellation meet in
 * one string, and whether it is empty decides between the rename and the removal at the end.
 */
#include "engine/gif/GifEncoder.h"

#include <algorithm>
#include <random>
#include <system_error>

#include "engine/gif/ClipPalette.h"
#include "engine/gif/FrameDiff.h"
#include "engine/gif/GifFileWriter.h"

namespace engine {

namespace {

// 256 codes, one of them the transparent index.
constexpr int kMaxColours = 255;
constexpr int kMaxSide = 65535;  // a GIF's sizes are 16-bit

// Share of the progress bar that the palette takes; the frames take the rest.
constexpr float kPaletteShare = 0.05f;

// Quality buys colours: 80, the game's, gives 192; 100 gives 240 and 1 two. Each colour
// costs bytes as well as it buys PSNR (see bench/gif/RESULTS.md).
int paletteColours(int quality) { return std::clamp((quality * 12 + 2) / 5, 2, kMaxColours); }

GifEncodeResult failed(std::string error) { return {false, std::move(error), 0}; }

// Returns an empty string when the input is usable, otherwise the first problem found.
std::string checkInput(std::span<const std::span<const std::uint8_t>> frames, int width, int height,
                       const GifEncodeOptions& options) {
  if (frames.empty()) return "no frames";
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    return "frame size " + std::to_string(width) + "x" + std::to_string(height) + " is not between 1x1 and 65535x65535";
  if (options.fps < 1 || options.fps > 100) return "fps " + std::to_string(options.fps) + " is not between 1 and 100";
  if (options.quality < 1 || options.quality > 100)
    return "quality " + std::to_string(options.quality) + " is not between 1 and 100";
  if (options.loopCount < 0 || options.loopCount > 65535)
    return "loop count " + std::to_string(options.loopCount) + " is not between 0 and 65535";
  // The sides are already known to be 1 to 65535 here, so with a 64-bit size_t the product cannot
  // overflow.
  const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i].size() != expected)
      return "frame " + std::to_string(i) + " has " + std::to_string(frames[i].size()) + " bytes, expected " +
             std::to_string(expected) + " (" + std::to_string(width) + "x" + std::to_string(height) + " RGBA)";
  return {};
}

// Beside the target, so the final rename stays on one file system and is atomic.
std::filesystem::path temporaryBeside(const std::filesystem::path& path) {
  std::random_device device;
  // Two draws fill 64 bits, printed as 16 hex digits; with the terminator that makes the 17 chars
  // of the buffer.
  const std::uint64_t tag = (std::uint64_t(device()) << 32) ^ device();
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(tag));
  return path.parent_path() / ("." + path.filename().string() + ".part-" + hex);
}

}  // namespace

GifEncodeResult encodeGif(std::span<const std::span<const std::uint8_t>> frames, int width, int height,
                          const GifEncodeOptions& options, const std::filesystem::path& path,
                          const std::function<bool(float)>& progress) {
  if (std::string error = checkInput(frames, width, height, options); !error.empty()) return failed(error);
  // A path that ends in a separator has no file name; catching it here avoids computing a palette
  // for nothing.
  if (path.filename().empty()) return failed("no file name in " + path.string());
  // Without a callback the answer is always to go on.
  auto goOn = [&progress](float done) { return !progress || progress(done); };
  if (!goOn(0)) return failed("cancelled");

  gif::ClipPaletteResult palette = gif::makeClipPalette(frames, width, height, paletteColours(options.quality));
  if (palette.colours.empty()) return failed(palette.error);
  if (!goOn(kPaletteShare)) return failed("cancelled");

  const std::filesystem::path temporary = temporaryBeside(path);
  std::string error;
  {
    // The writer lives in this block so that its destructor closes the file, after a cancellation
    // too, before the rename or removal below.
    gif::GifFileWriter writer;
    gif::FrameDiff diff(palette.colours, width, height);
    // Adding half the divisor rounds to nearest: 15 fps gives 215 / 30 = 7 and 30 fps gives 230 /
    // 60 = 3. At the limit of 100 fps the delay is still 1.
    const int delay = (200 + options.fps) / (2 * options.fps);  // 100 / fps, rounded
    bool ok = writer.open(temporary, width, height, palette.colours) && writer.loop(options.loopCount);
    for (std::size_t i = 0; ok && i < frames.size(); ++i) {
      const gif::Rect rect = diff.next(frames[i], i ? frames[i - 1] : std::span<const std::uint8_t>());
      // The first frame has no picture beneath it to show through, so it is written with no
      // transparent index. The shown indexes go along as alternates for the packing.
      ok = writer.frame(rect, diff.indexes(), diff.shown(), diff.stride(), delay, i ? diff.transparentIndex() : -1);
      const float done = static_cast<float>(i + 1) / static_cast<float>(frames.size());
      // Frames move the bar from 0.05 to 0.95, so with 10 frames the first one reports 0.14; 1 is
      // kept for after the file is closed.
      if (ok && !goOn(kPaletteShare + (1 - 2 * kPaletteShare) * done)) error = "cancelled";
      if (!error.empty()) break;
    }
    if (ok && error.empty()) ok = writer.close();
    if (!ok && error.empty()) error = "cannot write " + path.string() + ": " + writer.error();
  }
  // This call comes before the rename, so refusing even here leaves an existing target untouched.
  if (error.empty() && !goOn(1)) error = "cancelled";

  std::error_code ec;
  if (error.empty()) {
    // Replaces an existing file at the target path.
    std::filesystem::rename(temporary, path, ec);
    if (ec) error = "cannot write " + path.string() + ": " + ec.message();
  }
  if (!error.empty()) {
    // The outcome of the removal is ignored, so the caller gets the error that stopped the export.
    std::filesystem::remove(temporary, ec);
    return failed(error);
  }
  // The clip is already in place, so failing to read its size only reports 0 bytes and not a
  // failed export.
  const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
  return {true, {}, ec ? 0 : bytes};
}

}  // namespace engine
