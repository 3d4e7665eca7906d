#pragma once
// A small clip for the GIF tests: a gradient with a disc and a square moving over it, and
// a GIF read back with giflib, its frames composed as a viewer shows them.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace gif_test {

using Frame = std::vector<std::uint8_t>;  // RGBA8

// `count` frames of width x height; frame `still` (when >= 1) repeats the one before it.
std::vector<Frame> movingShapes(int width, int height, int count, int still = -1);

std::vector<std::span<const std::uint8_t>> spans(const std::vector<Frame>& frames);

struct DecodedGif {
  bool ok = false;
  std::string error;
  int width = 0, height = 0;
  std::vector<int> delays;                         // hundredths of a second, per frame
  int loopCount = -1;                              // from NETSCAPE2.0; -1 when absent
  std::vector<std::vector<std::uint8_t>> palette;  // the global colour map as RGB triples
  std::vector<Frame> composed;                     // RGBA8 as shown after each frame
  struct Rect {
    int left, top, width, height;
  };
  std::vector<Rect> rects;
};

DecodedGif decodeGif(const std::filesystem::path& path);

// Peak signal to noise over RGB, in dB; infinity for equal pictures.
double psnr(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

}  // namespace gif_test
