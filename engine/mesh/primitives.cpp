#include "engine/mesh/primitives.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/math/scalar.h"

namespace cb {
namespace {

class Builder {
 public:
  Builder() : mesh_(std::make_shared<Mesh>()) {}

  uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
    mesh_->positions.push_back(p);
    mesh_->normals.push_back(n.Normalized());
    mesh_->uvs.push_back(uv);
    return static_cast<uint32_t>(mesh_->positions.size() - 1);
  }

  // Adds the triangle with its front towards the corners' normals, whichever order the
  // caller listed them in; the generators then need not track winding by hand.
  void Triangle(uint32_t i, uint32_t j, uint32_t k) {
    const auto& p = mesh_->positions;
    const auto& n = mesh_->normals;
    Vec3 face = Cross(p[j] - p[i], p[k] - p[i]);
    if (Dot(face, n[i] + n[j] + n[k]) < 0) std::swap(j, k);
    mesh_->indices.insert(mesh_->indices.end(), {i, j, k});
  }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {  // corners in order around
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  std::shared_ptr<Mesh> Finish() {
    mesh_->RecalculateBounds();
    return std::move(mesh_);
  }

 private:
  std::shared_ptr<Mesh> mesh_;
};

// One ring of a surface of revolution about y: its height, its radius, and the outward
// normal in the profile plane (radial part, y part).
struct Ring {
  float y, radius, normalRadial, normalY;
};

// Sweeps the rings (listed top to bottom) around y. A ring of radius zero is a pole: the
// band next to it gets one triangle per segment instead of two, so none is degenerate.
void Lathe(Builder& b, const std::vector<Ring>& rings, int segments) {
  const uint32_t perRing = static_cast<uint32_t>(segments) + 1;  // the seam column is doubled for UVs
  uint32_t first = 0;
  for (size_t r = 0; r < rings.size(); ++r) {
    const Ring& ring = rings[r];
    float v = 1.0f - static_cast<float>(r) / static_cast<float>(rings.size() - 1);
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float phi = 2.0f * kPi * u;
      float c = std::cos(phi), sn = std::sin(phi);
      uint32_t i = b.Vertex({ring.radius * c, ring.y, ring.radius * sn},
                            {ring.normalRadial * c, ring.normalY, ring.normalRadial * sn}, {u, v});
      if (r == 0 && s == 0) first = i;
    }
  }
  for (size_t r = 0; r + 1 < rings.size(); ++r) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      uint32_t a = first + static_cast<uint32_t>(r) * perRing + s;  // this ring
      uint32_t c = a + perRing;                                     // the ring below
      bool topPole = rings[r].radius == 0.0f, bottomPole = rings[r + 1].radius == 0.0f;
      if (!topPole) b.Triangle(a, a + 1, c);
      if (!bottomPole) b.Triangle(a + 1, c + 1, c);
    }
  }
}

// A flat disc at height y facing up (+1) or down (-1), as a fan around its centre.
void Disc(Builder& b, float radius, float y, float facing, int segments) {
  uint32_t centre = b.Vertex({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    float c = std::cos(phi), sn = std::sin(phi);
    b.Vertex({radius * c, y, radius * sn}, {0, facing, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
    b.Triangle(centre, centre + 1 + s, centre + 2 + s);
}

// Rings of a half-sphere cap from its pole (top cap) or equator (bottom cap).
void CapRings(std::vector<Ring>& out, float radius, float centreY, bool top, int capRings) {
  for (int i = 0; i <= capRings; ++i) {
    // Angle from the +y pole: 0..90 degrees for the top cap, 90..180 for the bottom one.
    float t = static_cast<float>(i) / static_cast<float>(capRings);
    float a = 0.5f * kPi * (top ? t : 1.0f + t);
    float sinA = (top && i == 0) || (!top && i == capRings) ? 0.0f : std::sin(a);
    float cosA = std::cos(a);
    out.push_back({centreY + radius * cosA, radius * sinA, sinA, cosA});
  }
}

}  // namespace

std::shared_ptr<Mesh> MakeBox(Vec3 size) {
  Builder b;
  Vec3 h = size * 0.5f;
  // Each face: its outward axis and the two axes spanning it.
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    Vec3 n = axes[axis], u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
    for (float side : {1.0f, -1.0f}) {
      Vec3 normal = n * side;
      Vec3 centre = Scale(normal, h);
      Vec3 du = Scale(u, h), dv = Scale(v, h);
      uint32_t a = b.Vertex(centre - du - dv, normal, {0, 0});
      uint32_t c = b.Vertex(centre + du - dv, normal, {1, 0});
      uint32_t d = b.Vertex(centre + du + dv, normal, {1, 1});
      uint32_t e = b.Vertex(centre - du + dv, normal, {0, 1});
      b.Quad(a, c, d, e);
    }
  }
  return b.Finish();
}

std::shared_ptr<Mesh> MakePlane(Vec2 size, int segmentsX, int segmentsZ) {
  segmentsX = std::max(1, segmentsX);
  segmentsZ = std::max(1, segmentsZ);
  Builder b;
  const uint32_t row = static_cast<uint32_t>(segmentsX) + 1;
  for (int z = 0; z <= segmentsZ; ++z) {
    for (int x = 0; x <= segmentsX; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(segmentsX);
      float v = static_cast<float>(z) / static_cast<float>(segmentsZ);
      b.Vertex({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
    }
  }
  for (uint32_t z = 0; z < static_cast<uint32_t>(segmentsZ); ++z)
    for (uint32_t x = 0; x < static_cast<uint32_t>(segmentsX); ++x) {
      uint32_t a = z * row + x;
      b.Quad(a, a + 1, a + 1 + row, a + row);
    }
  return b.Finish();
}

std::shared_ptr<Mesh> MakeSphere(float radius, int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  std::vector<Ring> profile;
  for (int r = 0; r <= rings; ++r) {
    float a = kPi * static_cast<float>(r) / static_cast<float>(rings);
    float sinA = (r == 0 || r == rings) ? 0.0f : std::sin(a);  // exact poles
    float cosA = std::cos(a);
    profile.push_back({radius * cosA, radius * sinA, sinA, cosA});
  }
  Builder b;
  Lathe(b, profile, segments);
  return b.Finish();
}

std::shared_ptr<Mesh> MakeCapsule(float radius, float height, int segments, int capRings) {
  segments = std::max(3, segments);
  capRings = std::max(1, capRings);
  float half = std::max(0.0f, 0.5f * height - radius);  // half the straight part
  std::vector<Ring> profile;
  CapRings(profile, radius, half, true, capRings);
  std::vector<Ring> bottom;
  CapRings(bottom, radius, -half, false, capRings);
  // With no straight part the two equators coincide: keep one, or the band between them
  // would be triangles of zero area.
  profile.insert(profile.end(), bottom.begin() + (half > 0.0f ? 0 : 1), bottom.end());
  Builder b;
  Lathe(b, profile, segments);
  return b.Finish();
}

std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  float h = 0.5f * height;
  Builder b;
  Lathe(b, {{h, radius, 1, 0}, {-h, radius, 1, 0}}, segments);
  Disc(b, radius, h, 1.0f, segments);
  Disc(b, radius, -h, -1.0f, segments);
  return b.Finish();
}

std::shared_ptr<Mesh> MakeBuiltinMesh(const std::string& path) {
  if (path == "builtin:box") return MakeBox();
  if (path == "builtin:plane") return MakePlane();
  if (path == "builtin:sphere") return MakeSphere();
  if (path == "builtin:capsule") return MakeCapsule();
  if (path == "builtin:cylinder") return MakeCylinder();
  return nullptr;
}

}  // namespace cb
