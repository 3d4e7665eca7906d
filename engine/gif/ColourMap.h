#pragma once
// Colour to palette index, exactly the nearest palette colour (squared RGB distance, the
// lowest index among equals), fast enough for every pixel of a clip.
//
// A 3-D table of 32x32x32 cells (5 bits a channel) is filled lazily: each cell keeps the
// few palette entries that can be nearest to some colour inside it (an entry whose closest
// possible distance to the cell beats no other entry's farthest one is left out). A cell
// with one such entry answers at once; the others search their short list, behind a
// direct-mapped cache of exact colours. Screen captures reuse few colours, so nearly every
// pixel is one table read or one cache hit. Not thread-safe; one per encode.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/gif/ClipPalette.h"

namespace engine::gif {

class ColourMap {
 public:
  explicit ColourMap(std::span<const Rgb> palette);

  std::uint8_t indexOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::uint32_t cellKey = (std::uint32_t(r >> 3) << 10) | (std::uint32_t(g >> 3) << 5) | (b >> 3);
    std::uint32_t cell = cells_[cellKey];
    if (cell == 0) cell = fillCell(cellKey);
    if ((cell & 0xff) == 1) return candidates_[cell >> 8];
    const std::uint32_t rgb = (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
    const std::uint32_t slot = (rgb * 2654435761u) >> (32 - kCacheBits);
    if (cacheKeys_[slot] == rgb) return cacheIndexes_[slot];
    const std::uint8_t index = search(cell, r, g, b);
    cacheKeys_[slot] = rgb;
    cacheIndexes_[slot] = index;
    return index;
  }

  // The nearest entry by trying every one: what indexOf must agree with.
  std::uint8_t bruteForce(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;

 private:
  static constexpr int kCacheBits = 16;

  std::uint32_t fillCell(std::uint32_t cellKey);
  std::uint8_t search(std::uint32_t cell, std::uint8_t r, std::uint8_t g, std::uint8_t b) const;

  std::vector<Rgb> palette_;
  // Per cell: 0 not filled yet, else (offset into candidates_ << 8) | count.
  std::vector<std::uint32_t> cells_;
  std::vector<std::uint8_t> candidates_;
  // Keys are 24-bit colours; the initial all-ones key matches none.
  std::vector<std::uint32_t> cacheKeys_;
  std::vector<std::uint8_t> cacheIndexes_;
};

}  // namespace engine::gif
