#pragma once
// GIF's variable-width LZW over one frame's indexes, appended to a byte vector as the
// packed code stream (GIF's sub-block lengths are the writer's). The code table starts
// over with a clear code when it is full: keeping a full table was measured and lost, the
// strings of a frame's first rows seldom fit its last.
//
// A pixel may come with an alternate index that shows the same picture (the transparent
// index and the colour already on screen): the packing takes whichever continues the
// string it holds, or when neither does, whichever starts a string the next pixel
// continues. Strings get longer without a pixel changing.

#include <cstdint>
#include <vector>

namespace engine::gif {

class LzwEncoder {
 public:
  // `minCodeSize` is 2..8: the bits of the largest index.
  LzwEncoder(int minCodeSize, std::vector<std::uint8_t>& out);

  // `alternates` may be null; else one index a pixel, equal to `indexes` where there is
  // no choice.
  void add(const std::uint8_t* indexes, const std::uint8_t* alternates, int count);
  // The last string and the end code; add must not be called afterwards.
  void finish();

 private:
  static constexpr int kHashBits = 13;  // twice the 4096 codes

  void clear();
  void emit(std::uint32_t code);
  std::uint32_t find(std::uint32_t key) const;

  std::vector<std::uint32_t> keys_;  // (prefix << 8 | index) + 1; 0 is empty
  std::vector<std::uint16_t> codes_;
  std::vector<std::uint8_t>& out_;
  std::uint32_t clearCode_, nextCode_ = 0;
  int minCodeSize_, width_;
  std::int32_t prefix_ = -1;  // the code of the string held; -1 before the first pixel
  std::uint32_t bits_ = 0;    // not yet written, the low bitCount_ of them
  int bitCount_ = 0;
};

}  // namespace engine::gif
