#pragma once
// `vantorix gif encode --frames DIR --fps N --out FILE.gif [--quality Q]`: the PNG frames
// of a folder, in name order, as one looping GIF. Prints one line (frames, size, bytes,
// the clip's seconds as played) and exits 0; a missing folder, no frames, a frame that
// cannot be read or of another size than the first, or a file that cannot be written is
// one line on the error stream and exit 1, with nothing left at FILE.gif.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace app {

struct GifEncodeCommand {
  std::filesystem::path frames;
  std::filesystem::path out;
  int fps = 15;
  int quality = 80;
};

int runGifEncode(const GifEncodeCommand& command, std::ostream& out, std::ostream& err);

// The one line both GIF commands print: frames, size, bytes and the clip's seconds as
// played (each frame lasts the whole hundredths of a second the file holds).
std::string gifSummary(std::size_t frames, int width, int height, std::uintmax_t bytes, int fps);

}  // namespace app
