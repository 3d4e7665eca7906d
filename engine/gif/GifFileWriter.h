#pragma once
// Writes the GIF file itself (screen, colour table, loop extension, frames, trailer) into a
// file we own, so that every failed write (a full disk) is seen and the file can be closed
// and removed by the caller.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/gif/ClipPalette.h"
#include "engine/gif/FrameDiff.h"

namespace engine::gif {

class GifFileWriter {
 public:
  GifFileWriter() = default;
  ~GifFileWriter();
  GifFileWriter(const GifFileWriter&) = delete;
  GifFileWriter& operator=(const GifFileWriter&) = delete;

  // Creates `path`, which must not exist yet. Each call returns false with error() set to
  // the reason ("No space left on device"), without the file's name.
  bool open(const std::filesystem::path& path, int width, int height, std::span<const Rgb> palette);
  // NETSCAPE2.0: `count` repeats, 0 for ever.
  bool loop(int count);
  // One frame: the rectangle's rows from `indexes` (a row every `stride` bytes), shown for
  // `delay` hundredths of a second and left on screen under the next one; `transparentIndex`
  // is -1 for none. Where `alternates` (may be null, same layout) differs, either index
  // shows the same picture and the LZW packing takes whichever extends its string.
  bool frame(const Rect& rect, const std::uint8_t* indexes, const std::uint8_t* alternates, int stride, int delay,
             int transparentIndex);
  // Writes the trailer and closes the file; false when anything failed on the way.
  bool close();

  const std::string& error() const { return error_; }

 private:
  bool write(const std::vector<std::uint8_t>& bytes);

  std::FILE* file_ = nullptr;
  int codeSize_ = 8;
  std::vector<std::uint8_t> bytes_, codes_;  // kept across frames
  std::string error_;
};

}  // namespace engine::gif
