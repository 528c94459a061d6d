#pragma once
// A chapter of level sections laid end to end along +z, each about 40 x 120 units: a ground
// slab, side walls, a cross wall with a gap, and a scatter of crates. The same fixture drives
// the tile-reuse tests and the navigation benchmarks.
#include "nav_fixture.h"

namespace cb::test {

constexpr float kSectionWidth = 40.0f;
constexpr float kSectionLength = 120.0f;

inline void AddSection(Scene& scene, int index) {
  const float z0 = static_cast<float>(index) * kSectionLength;
  const float mid = z0 + kSectionLength * 0.5f;
  AddGround(scene, {0, 0, mid}, kSectionWidth, kSectionLength);
  AddBlock(scene, {-kSectionWidth * 0.5f + 0.5f, 1.5f, mid}, {1, 3, kSectionLength}, "WallLeft");
  AddBlock(scene, {kSectionWidth * 0.5f - 0.5f, 1.5f, mid}, {1, 3, kSectionLength}, "WallRight");
  // A cross wall with a gap, a third of the way in.
  AddBlock(scene, {-11, 1.5f, z0 + 40}, {16, 3, 1}, "CrossWall");
  AddBlock(scene, {11, 1.5f, z0 + 40}, {16, 3, 1}, "CrossWall");
  // Crates on a fixed pattern that differs from section to section.
  for (int i = 0; i < 12; ++i) {
    const float x = -14.0f + static_cast<float>((i * 7 + index * 3) % 29);
    const float z = z0 + 50.0f + static_cast<float>(i) * 5.5f;
    const float s = 1.0f + static_cast<float>((i + index) % 3);
    AddBlock(scene, {x, s * 0.5f, z}, {s, s, s}, "Crate");
  }
}

inline Bounds ChapterBox(int sections) {
  const float length = static_cast<float>(sections) * kSectionLength;
  return Bounds({-kSectionWidth * 0.5f - 2, -5, -2}, {kSectionWidth * 0.5f + 2, 20, length + 2});
}

}  // namespace cb::test
