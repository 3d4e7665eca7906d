/*
 * Narrows the palette down for each cell of 8x8x8 colours, so that a lookup compares against a
 * short list instead of every entry. A cell's list is built on first need and appended to one
 * shared array, and it stays valid because the palette is copied at construction. The palette must
 * hold 1 to 255 entries: a list's length has to fit in eight bits and must not be zero.
 */
#include "engine/gif/ColourMap.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace engine::gif {

namespace {

int distance(const Rgb& p, int r, int g, int b) {
  const int dr = p.r - r, dg = p.g - g, db = p.b - b;
  return dr * dr + dg * dg + db * db;
}

// The closest and the farthest a channel value can be from any value in [lo, lo + 7].
int nearAxis(int v, int lo) {
  const int hi = lo + 7;
  // With v = 20 and lo = 8, hi is 15 and the result is 5 * 5 = 25; farAxis gives 12 * 12 = 144 for
  // the same pair.
  const int d = v < lo ? lo - v : v > hi ? v - hi : 0;
  return d * d;
}
int farAxis(int v, int lo) {
  const int d = std::max(std::abs(v - lo), std::abs(v - (lo + 7)));
  return d * d;
}

}  // namespace

ColourMap::ColourMap(std::span<const Rgb> palette)
    : palette_(palette.begin(), palette.end()),
      cells_(std::size_t{1} << 15, 0),
      cacheKeys_(std::size_t{1} << kCacheBits, 0xffffffffu),
      cacheIndexes_(std::size_t{1} << kCacheBits, 0) {
  // Offset 0 is never a filled cell's, so a zero cell word can mean "not filled".
  candidates_.reserve(std::size_t{1} << 16);
  candidates_.push_back(0);
}

std::uint32_t ColourMap::fillCell(std::uint32_t cellKey) {
  const int r0 = static_cast<int>((cellKey >> 10) & 31) << 3;
  const int g0 = static_cast<int>((cellKey >> 5) & 31) << 3;
  const int b0 = static_cast<int>(cellKey & 31) << 3;
  int bound = std::numeric_limits<int>::max();
  // Some entry lies within this bound of whatever colour the cell is asked for, so an entry that
  // cannot come that close cannot win.
  for (const Rgb& p : palette_) bound = std::min(bound, farAxis(p.r, r0) + farAxis(p.g, g0) + farAxis(p.b, b0));
  const std::size_t offset = candidates_.size();
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    const Rgb& p = palette_[i];
    // The <= keeps possible ties, which the lowest-index rule needs, and guarantees that the entry
    // which set the bound is listed.
    if (nearAxis(p.r, r0) + nearAxis(p.g, g0) + nearAxis(p.b, b0) <= bound)
      candidates_.push_back(static_cast<std::uint8_t>(i));
  }
  // The offset has 24 bits, enough for 32768 cells of 255 candidates (about 8.4 million).
  const std::uint32_t cell =
      (static_cast<std::uint32_t>(offset) << 8) | static_cast<std::uint32_t>(candidates_.size() - offset);
  cells_[cellKey] = cell;
  return cell;
}

std::uint8_t ColourMap::search(std::uint32_t cell, std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
  const std::uint8_t* c = candidates_.data() + (cell >> 8);
  const std::uint32_t count = cell & 0xff;
  std::uint8_t best = c[0];
  int bestDistance = distance(palette_[best], r, g, b);
  // Candidates are in index order, so strict < keeps the lowest index among equals.
  for (std::uint32_t k = 1; k < count; ++k) {
    const int d = distance(palette_[c[k]], r, g, b);
    if (d < bestDistance) {
      bestDistance = d;
      best = c[k];
    }
  }
  return best;
}

std::uint8_t ColourMap::bruteForce(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
  std::uint8_t best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    const int d = distance(palette_[i], r, g, b);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<std::uint8_t>(i);
    }
  }
  return best;
}

}  // namespace engine::gif
