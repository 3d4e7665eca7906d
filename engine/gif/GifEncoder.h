#pragma once
// GIF export: RGBA8 frames in, one looping GIF file out. One palette serves the whole clip
// (so colours do not flicker between frames); each frame after the first holds only the
// rectangle that changed, with unchanged pixels transparent. Costs about one pass over
// each frame plus the LZW packing of what changed; no global state, so a worker thread
// can encode while the game renders.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace engine {

struct GifEncodeOptions {
  int fps = 15;       // frame delay = 100 / fps hundredths of a second (rounded)
  int loopCount = 0;  // 0: loops for ever (NETSCAPE2.0 extension)
  int quality = 80;   // 1..100: the palette's size, from 2 colours to 240
};

struct GifEncodeResult {
  bool ok = false;
  std::string error;         // one line, when !ok
  std::uintmax_t bytes = 0;  // size of the written file
};

// Encodes RGBA8 frames (each width*height*4 bytes, all the same size) as one GIF at
// `path`: written under a temporary name in the same folder and renamed when complete, so
// a failure (disk full, unwritable folder, bad frames) leaves nothing behind.
// `progress` (may be empty) is called from the calling thread with 0..1, rising, and 1 at
// the end; returning false from it cancels (a failed result "cancelled"). Thread-safe: no
// global state, so it can run on a worker thread while the game renders.
GifEncodeResult encodeGif(std::span<const std::span<const std::uint8_t>> frames, int width, int height,
                          const GifEncodeOptions& options, const std::filesystem::path& path,
                          const std::function<bool(float)>& progress = {});

}  // namespace engine
