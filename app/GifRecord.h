#pragma once
// `vantorix gif record --level N [--input FILE] [--seconds T] [--size WxH] --out FILE.gif
// [--frames-out DIR]`: plays T seconds of an attempt headless, recording as the play scene
// does (an off-screen picture at the recorder's size, 15 frames a second, the last 4 s),
// and exports the recorder's clip as the game does (loop for ever, quality 80). With
// --frames-out the clip's frames are also written there as PNGs, in order, so other
// encoders can be measured on the same frames. Prints one line (frames, size, bytes,
// seconds); a bad script or level, nothing recorded or a file that cannot be written is
// one line on the error stream and exit 1.

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "app/Options.h"

namespace app {

struct GifRecordOptions {
  int level = 1;
  std::optional<std::filesystem::path> inputFile;
  double seconds = 8;
  int width = 360, height = 640;
  std::filesystem::path out;
  std::optional<std::filesystem::path> framesOut;
};

int runGifRecord(const CommonOptions& common, const GifRecordOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
