/*
 * Compares the renderer's current picture with a stored PNG, pixel by pixel, and reports pass or a
 * reason. With the update variable set, it writes the reference instead and compares nothing.
 */
#include "ImageCompare.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine::testing {

ImageDiff compareWithReference(Renderer& renderer, const std::string& name, int tolerance, double maxBadFraction) {
  namespace fs = std::filesystem;
  fs::path reference = fs::path(VX_SOURCE_DIR) / "tests/render/reference" / (name + ".png");
  fs::path actual = fs::path(VX_BINARY_DIR) / (name + ".actual.png");
  const char* update = std::getenv("VX_UPDATE_REFERENCES");
  // Only the exact value "1" updates; other values still compare.
  if (update && std::string(update) == "1") {
    bool saved = renderer.savePng(reference);
    return {saved, saved ? "" : "could not write " + reference.string()};
  }

  std::vector<uint8_t> got;
  int w = 0, h = 0;
  if (!renderer.readPixels(got, w, h)) return {false, "could not read the rendered pixels"};

  // Saves the rendered picture before reporting, so each failure from here on leaves an image to
  // look at.
  auto fail = [&](const std::string& why) {
    renderer.savePng(actual);
    return ImageDiff{false, why + "; actual image: " + actual.string() + " (reference " + reference.string() + ")"};
  };
  SDL_Surface* loaded = IMG_Load(reference.string().c_str());
  if (!loaded) return fail("no reference image");
  // Conversion gives the reference the four-byte RGBA layout the loop below steps through,
  // whatever format the PNG had.
  SDL_Surface* ref = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!ref) return fail("unreadable reference image");
  if (ref->w != w || ref->h != h) {
    std::string size = std::to_string(ref->w) + "x" + std::to_string(ref->h);
    SDL_FreeSurface(ref);
    return fail("size differs from the reference's " + size);
  }
  long bad = 0;
  for (int y = 0; y < h; ++y) {
    // SDL rows may be padded, so they advance by pitch, while the read-back rows are packed at w *
    // 4 bytes.
    const auto* row = static_cast<const uint8_t*>(ref->pixels) + static_cast<ptrdiff_t>(y) * ref->pitch;
    const uint8_t* mine = got.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
    for (int x = 0; x < w * 4; x += 4) {
      // Alpha is ignored, and the break counts a pixel once even if several channels differ.
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(row[x + c]) - int(mine[x + c])) > tolerance) {
          ++bad;
          break;
        }
    }
  }
  SDL_FreeSurface(ref);
  double fraction = static_cast<double>(bad) / (static_cast<double>(w) * h);
  // The limit itself passes: at 0.01, a 100x100 image may have 100 bad pixels but not 101.
  if (fraction > maxBadFraction)
    return fail(std::to_string(bad) + " pixels (" + std::to_string(fraction * 100) + " %) differ");
  return {true, ""};
}

}  // namespace engine::testing
