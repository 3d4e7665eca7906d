#pragma once
// The one source of randomness of a run, seeded by --seed, so that runs replay exactly.

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);

  uint32_t next();
  // Uniform in [0, 1].
  float value();
  // Uniform in [min, max], both ends possible.
  float range(float min, float max);
  // Uniform integer in [min, maxExclusive); min when the range is empty.
  int range(int min, int maxExclusive);

 private:
  uint64_t state_ = 0;
};

}  // namespace engine
