/*
 * Membership tests and set operations work on one 32-bit word and return new values, leaving their
 * operands unchanged; a layer number out of range belongs to no mask.
 */
#pragma once
// A set of scene layers 0..31, one bit each.
#include <cstdint>

namespace cb {

constexpr int kLayerCount = 32;

struct LayerMask {
  uint32_t bits = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t b) : bits(b) {}
  static constexpr LayerMask All() { return LayerMask{0xFFFFFFFFu}; }
  static constexpr LayerMask None() { return LayerMask{0}; }
  static constexpr LayerMask Of(int layer) {
    // Tested before shifting, since a shift by a negative count or by 32 is undefined; Of(3) gives
    // 0x8, Of(32) the empty mask.
    return layer >= 0 && layer < kLayerCount ? LayerMask{1u << layer} : LayerMask{};
  }

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < kLayerCount && (bits >> layer) & 1u;
  }
  constexpr LayerMask With(int layer) const { return LayerMask{bits | Of(layer).bits}; }
  // Out of range, Of() is empty and its complement keeps every bit; 0xA without layer 1 is 0x8.
  constexpr LayerMask Without(int layer) const { return LayerMask{bits & ~Of(layer).bits}; }
  constexpr LayerMask operator|(LayerMask o) const { return LayerMask{bits | o.bits}; }
  constexpr LayerMask operator&(LayerMask o) const { return LayerMask{bits & o.bits}; }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace cb
