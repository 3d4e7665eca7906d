// The touching pairs: an entry's own pairs are found in key order, whichever side of the
// key it is on, and stay right as pairs come and go.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/physics/WorldState.h"

using engine::physics::Pair;
using engine::physics::PairBook;
using engine::physics::pairKey;

namespace {

std::vector<uint64_t> keysOf(const PairBook& book, uint32_t id) {
  std::vector<uint64_t> keys;
  book.forEachOf(id, [&](const Pair& p) { keys.push_back(p.key); });
  return keys;
}

}  // namespace

TEST(PairBook, AnEntrysPairsInKeyOrderAsPairsComeAndGo) {
  PairBook book;
  const uint32_t pairs[][2] = {{5, 9}, {2, 5}, {5, 7}, {1, 5}, {7, 9}, {3, 4}, {5, 0xffffffffu}};
  for (const auto& p : pairs) book.add({pairKey(p[0], p[1]), false, nullptr, nullptr});
  EXPECT_EQ(keysOf(book, 5), (std::vector<uint64_t>{pairKey(1, 5), pairKey(2, 5), pairKey(5, 7), pairKey(5, 9),
                                                    pairKey(5, 0xffffffffu)}));
  EXPECT_EQ(keysOf(book, 0xffffffffu), (std::vector<uint64_t>{pairKey(5, 0xffffffffu)}));
  EXPECT_EQ(keysOf(book, 6), std::vector<uint64_t>{});
  book.erase(pairKey(2, 5));
  book.erase(pairKey(9, 5));
  book.erase(pairKey(8, 5));  // not there: nothing changes
  EXPECT_EQ(keysOf(book, 5), (std::vector<uint64_t>{pairKey(1, 5), pairKey(5, 7), pairKey(5, 0xffffffffu)}));
  EXPECT_EQ(keysOf(book, 9), (std::vector<uint64_t>{pairKey(7, 9)}));
  EXPECT_EQ(keysOf(book, 2), std::vector<uint64_t>{});
}
