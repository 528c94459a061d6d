#pragma once
// The scene's one source of randomness (xoshiro128**, seeded by splitmix64), so that a run
// with the same seed repeats exactly on every machine.
#include <cstdint>

namespace cb {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextU32();
  // Integer in [a, b): b itself is never drawn. When b <= a the result is a.
  int Range(int a, int b);
  // Float in [a, b]: both ends can be drawn.
  float Range(float a, float b);
  // Float in [0, 1].
  float Value();

 private:
  uint32_t s_[4];
};

}  // namespace cb
