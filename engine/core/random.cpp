/*
 * Expands one seed into four words of state, which each draw steps. Integers, floats and ranges
 * all come from NextU32, so an added or dropped draw changes the values that follow it. The
 * integer Range may take no draw or several, the float one takes exactly one.
 */
#include "engine/core/random.h"

namespace cb {
namespace {
uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t a = SplitMix64(seed), b = SplitMix64(seed);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
  // An all-zero state would yield zero forever, since the xors, shifts and rotates keep it zero.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextU32() {
  uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Widened first, since b - a can overflow int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Lemire's multiply-shift with rejection: unbiased for any span.
  uint64_t m = static_cast<uint64_t>(NextU32()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  // The threshold is 2^32 mod span, always below span, so the division is skipped when low is not.
  // For span 6 it is 4, and low values 0 to 3 are redrawn.
  if (low < span) {
    uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      m = static_cast<uint64_t>(NextU32()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(a + static_cast<int64_t>(m >> 32));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) {
  float t = Value();
  float r = a + (b - a) * t;
  if (t == 1.0f) return b;  // rounding must not step past the closed end
  return r;
}

}  // namespace cb
