/*
 * Produces pseudo-random numbers from one 64-bit state, so an equal seed and an equal sequence of
 * calls repeat the same results.
 */
#include "engine/core/Random.h"

namespace engine {

void Random::reseed(uint64_t seed) {
  state_ = seed + 0x9E3779B97F4A7C15ull;
  next();
}

// splitmix64: tiny, fast and good enough for play.
uint32_t Random::next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

float Random::value() { return static_cast<float>(next() / 4294967295.0); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  uint32_t span = static_cast<uint32_t>(maxExclusive - min);
  // With min 2 and maxExclusive 5 the span is 3; a draw of 7 leaves 1 and gives 3.
  return min + static_cast<int>(next() % span);
}

}  // namespace engine
