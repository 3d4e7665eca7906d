#pragma once
// Compares a rendered view with a committed reference PNG in tests/render/reference/.
// On a mismatch (or a missing reference) the actual image is written next to the build
// and its path printed, so a changed picture is looked at and the reference replaced on
// purpose: copy the printed file over the reference. VX_UPDATE_REFERENCES=1 writes the
// references directly.

#include <string>

namespace engine {
class Renderer;
}

namespace engine::testing {

struct ImageDiff {
  bool ok = false;
  std::string message;
};

// Passes when at most `maxBadFraction` of the pixels differ by more than `tolerance` in a
// channel (0..255); small raster differences between library builds stay inside that.
ImageDiff compareWithReference(Renderer& renderer, const std::string& name, int tolerance = 40,
                               double maxBadFraction = 0.004);

}  // namespace engine::testing
