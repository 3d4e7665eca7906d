/*
 * Packs colour indexes into LZW codes with an open-addressed hash table, which maps a string's
 * code plus one more index to the longer string's code. The string held carries over between add
 * calls, so a frame may come in pieces. When it cannot grow, its code goes out and the longer
 * string enters the table.
 */
#include "engine/gif/LzwEncoder.h"

#include <algorithm>

namespace engine::gif {

namespace {

constexpr std::uint32_t kMaxCodes = 4096;

std::uint32_t keyOf(std::int32_t prefix, std::uint32_t index) {
  // The + 1 keeps 0 free to mean empty: prefix 0 with index 0 gives 1.
  return ((static_cast<std::uint32_t>(prefix) << 8) | index) + 1;
}

}  // namespace

LzwEncoder::LzwEncoder(int minCodeSize, std::vector<std::uint8_t>& out)
    : keys_(std::size_t{1} << kHashBits, 0),
      codes_(std::size_t{1} << kHashBits, 0),
      out_(out),
      clearCode_(1u << minCodeSize),
      minCodeSize_(minCodeSize),
      width_(minCodeSize + 1) {
  clear();
}

void LzwEncoder::clear() {
  // Goes out at the old width, which the decoder is still reading with.
  emit(clearCode_);
  width_ = minCodeSize_ + 1;
  std::fill(keys_.begin(), keys_.end(), 0);
  // clearCode_ + 1 is the end code: with minCodeSize 2, clear is 4, end 5 and the first string 6.
  nextCode_ = clearCode_ + 2;
}

void LzwEncoder::emit(std::uint32_t code) {
  bits_ |= code << bitCount_;
  bitCount_ += width_;
  while (bitCount_ >= 8) {
    out_.push_back(static_cast<std::uint8_t>(bits_));
    bits_ >>= 8;
    bitCount_ -= 8;
  }
}

std::uint32_t LzwEncoder::find(std::uint32_t key) const {
  // Returns the key's slot or the empty one where it belongs. The probing ends because the table
  // is at most half full.
  std::uint32_t slot = (key * 2654435761u) >> (32 - kHashBits);
  while (keys_[slot] != 0 && keys_[slot] != key) slot = (slot + 1) & ((1u << kHashBits) - 1);
  return slot;
}

void LzwEncoder::add(const std::uint8_t* indexes, const std::uint8_t* alternates, int count) {
  int i = 0;
  if (prefix_ < 0 && count > 0) prefix_ = indexes[i++];
  for (; i < count; ++i) {
    std::uint32_t index = indexes[i];
    std::uint32_t key = keyOf(prefix_, index);
    std::uint32_t slot = find(key);
    if (keys_[slot] != key && alternates && alternates[i] != index) {
      const std::uint32_t otherKey = keyOf(prefix_, alternates[i]);
      const std::uint32_t otherSlot = find(otherKey);
      if (keys_[otherSlot] == otherKey) {
        index = alternates[i];
        key = otherKey;
        slot = otherSlot;
      }
    }
    if (keys_[slot] == key) {
      prefix_ = codes_[slot];
      continue;
    }
    if (alternates && i + 1 < count && alternates[i] != indexes[i]) {
      // A new string: start it with the index that has a string with the next pixel, if
      // only one of them has.
      const std::uint32_t other = index == indexes[i] ? alternates[i] : indexes[i];
      const std::uint32_t next = indexes[i + 1], nextOther = alternates[i + 1];
      auto known = [&](std::uint32_t a) {
        const auto p = static_cast<std::int32_t>(a);
        return keys_[find(keyOf(p, next))] == keyOf(p, next) || keys_[find(keyOf(p, nextOther))] == keyOf(p, nextOther);
      };
      if (!known(index) && known(other)) {
        index = other;
        key = keyOf(prefix_, index);
        slot = find(key);
      }
    }
    emit(static_cast<std::uint32_t>(prefix_));
    // The new string is a single index, which needs no table entry, so it outlives a clear below.
    prefix_ = static_cast<std::int32_t>(index);
    keys_[slot] = key;
    // Starting from width 3, assigning code 8 makes nextCode_ 9 and the width 4.
    codes_[slot] = static_cast<std::uint16_t>(nextCode_++);
    // The decoder adds each entry one code later than we do, so it widens one code later.
    if (nextCode_ == (1u << width_) + 1 && width_ < 12) ++width_;
    if (nextCode_ == kMaxCodes) clear();
  }
}

void LzwEncoder::finish() {
  if (prefix_ >= 0) emit(static_cast<std::uint32_t>(prefix_));
  emit(clearCode_ + 1);
  if (bitCount_ > 0) out_.push_back(static_cast<std::uint8_t>(bits_));
  bits_ = 0;
  bitCount_ = 0;
}

}  // namespace engine::gif
