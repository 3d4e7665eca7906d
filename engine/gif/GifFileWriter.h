#pragma once
// giflib's encoder writing into a file we own, so that every failed write (a full disk)
// is seen and the file can be closed and removed by the caller.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "engine/gif/ClipPalette.h"
#include "engine/gif/FrameDiff.h"

struct GifFileType;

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
  // `delay` hundredths of a second and left on screen under the next one.
  bool frame(const Rect& rect, const std::uint8_t* indexes, int stride, int delay, int transparentIndex);
  // Writes the trailer and closes the file; false when anything failed on the way.
  bool close();

  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& what, int gifError);
  friend int writeOut(GifFileType*, const unsigned char*, int);

  GifFileType* gif_ = nullptr;
  std::FILE* file_ = nullptr;
  bool writeFailed_ = false;
  int writeErrno_ = 0;
  std::string error_;
};

}  // namespace engine::gif
