/*
 * Cuts the build box into a grid of square tiles in x and z and works out, for each, which
 * triangles and which box it is built from, plus a hash of those inputs. PlanBuild checks settings
 * and bounds, filters the source triangles into flat arrays, bins their indices by tile, then
 * emits a job for each bin that is not empty. The arrays for corners, areas and heights grow in
 * step, so one triangle index serves them all. Bad input ends the plan early, with its error set
 * and no tiles.
 */
#include "engine/nav/tile_plan.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/math/bit_cast.h"

namespace cb::nav_detail {
namespace {

// Order-sensitive 64-bit hash over 32-bit words; inputs differ in at least one float, so
// nothing stronger is needed.
struct Hasher {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  void Word(uint32_t w) {
    // For a given word, the xor, the rotation and the multiplication by an odd constant can each
    // be undone, so two states that differ stay different while the same words follow.
    h = std::rotl(h ^ w, 27) * 0x9E3779B97F4A7C15ull;
  }
  // Hashes the bit pattern, so 0.0 and -0.0 count as different input; that costs a rebuild, not a
  // wrong tile.
  void Float(float f) { Word(BitCast<uint32_t>(f)); }
  void Int(int32_t i) { Word(static_cast<uint32_t>(i)); }
};

// A setting that affects a tile's bytes has to be fed in here, or a rebuild could take a tile made
// with the old value.
void HashSettings(Hasher& hash, const NavBuildSettings& s) {
  hash.Float(s.agentRadius);
  hash.Float(s.agentHeight);
  hash.Float(s.agentClimb);
  hash.Float(s.agentSlope);
  hash.Float(s.cellSize);
  hash.Float(s.cellHeight);
  hash.Int(s.tileSize);
  hash.Float(s.minRegionArea);
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The largest grid we plan densely; 512 x 512 tiles is far beyond any level.
constexpr int64_t kMaxTiles = 512 * 512;

}  // namespace

BuildPlan PlanBuild(const NavBuildSettings& settings, const std::vector<NavBuildSource>& sources,
                    const Bounds& bounds) {
  BuildPlan plan;
  plan.settings = settings;
  plan.bounds = bounds;
  if (std::string problem = settings.Problem(); !problem.empty()) {
    plan.error = "navigation build settings: " + problem;
    return plan;
  }
  if (bounds.empty() || !Finite(bounds.min) || !Finite(bounds.max)) {
    plan.error = "navigation build box is empty: give it a positive size";
    return plan;
  }
  const float cs = settings.cellSize;
  plan.origin = bounds.min;
  plan.tileWorldSize = static_cast<float>(settings.tileSize) * cs;
  // With a radius of 0.6 and cells of 0.25 this is ceil(2.4) + 3 = 6 cells, a border of 1.5.
  plan.borderCells = static_cast<int32_t>(std::ceil(settings.agentRadius / cs)) + 3;
  const float border = static_cast<float>(plan.borderCells) * cs;
  const float tw = plan.tileWorldSize;
  const Vec3 size = bounds.size();
  // Rounded up so that the last tile covers the remainder: 100 units at 16 per tile give 7 tiles.
  const int64_t countX = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(size.x / tw)));
  const int64_t countZ = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(size.z / tw)));
  if (countX * countZ > kMaxTiles) {
    plan.error = "navigation build box of " + std::to_string(size.x) + " x " +
                 std::to_string(size.z) + " needs " + std::to_string(countX * countZ) +
                 " tiles: shrink the box or raise tileSize";
    return plan;
  }

  // Triangles inside the box, with their walkability decided once.
  const float walkableCos = std::cos(settings.agentSlope * 3.14159265358979f / 180.0f);
  std::vector<float> yMin, yMax;
  for (const NavBuildSource& source : sources) {
    if (source.area < 0 || source.area >= kNavAreaCount) {
      plan.error = "navigation build source area " + std::to_string(source.area) +
                   " is out of range: use 0.." + std::to_string(kNavAreaCount - 1);
      return plan;
    }
    for (size_t t = 0; t + 2 < source.triangles.size(); t += 3) {
      const Vec3 a = source.triangles[t], b = source.triangles[t + 1], c = source.triangles[t + 2];
      // A NaN could pass the overlap test below, since comparisons with it are false, and then
      // reach the integer casts of the binning.
      if (!Finite(a) || !Finite(b) || !Finite(c)) continue;
      const Vec3 lo = Min(a, Min(b, c)), hi = Max(a, Max(b, c));
      if (hi.x < bounds.min.x || lo.x > bounds.max.x || hi.y < bounds.min.y ||
          lo.y > bounds.max.y || hi.z < bounds.min.z || lo.z > bounds.max.z)
        continue;
      const Vec3 n = Cross(b - a, c - a);
      const float len = n.Length();
      // The normal's y over its length is the cosine of the slope: at a limit of 45 degrees a face
      // needs more than about 0.707. A face that points down has a negative y and fails, and a
      // triangle without area fails on len before the division.
      const bool walkable = len > 0 && n.y / len > walkableCos;
      for (Vec3 v : {a, b, c}) {
        plan.corners.push_back(v.x);
        plan.corners.push_back(v.y);
        plan.corners.push_back(v.z);
      }
      // Unwalkable triangles are kept with area 0, so that walls still reach the tile build as
      // obstacles.
      plan.areas.push_back(walkable ? RecastAreaOf(source.area) : 0);
      yMin.push_back(lo.y);
      yMax.push_back(hi.y);
    }
  }

  // Bin every triangle into the tiles its footprint (widened by the border) reaches.
  std::vector<std::vector<uint32_t>> bins(static_cast<size_t>(countX * countZ));
  const size_t triangleCount = plan.areas.size();
  for (size_t t = 0; t < triangleCount; ++t) {
    const float* p = &plan.corners[t * 9];
    const float loX = std::min({p[0], p[3], p[6]}), hiX = std::max({p[0], p[3], p[6]});
    const float loZ = std::min({p[2], p[5], p[8]}), hiZ = std::max({p[2], p[5], p[8]});
    auto first = [&](float lo, float o, int64_t count) {
      // With tiles of 16, a border of 1.5 and the origin at 0, a triangle from x = 17 to 17.4
      // gives floor(15.5 / 16) = 0 here and floor(18.9 / 16) = 1 in last, so it lands in both
      // tiles. The clamp keeps triangles that stick out of the box from indexing outside the grid.
      return std::clamp<int64_t>(static_cast<int64_t>(std::floor((lo - border - o) / tw)), 0, count - 1);
    };
    auto last = [&](float hi, float o, int64_t count) {
      return std::clamp<int64_t>(static_cast<int64_t>(std::floor((hi + border - o) / tw)), 0, count - 1);
    };
    for (int64_t z = first(loZ, plan.origin.z, countZ); z <= last(hiZ, plan.origin.z, countZ); ++z)
      for (int64_t x = first(loX, plan.origin.x, countX); x <= last(hiX, plan.origin.x, countX); ++x)
        bins[static_cast<size_t>(z * countX + x)].push_back(static_cast<uint32_t>(t));
  }

  Hasher settingsHash;
  HashSettings(settingsHash, settings);
  for (int64_t z = 0; z < countZ; ++z) {
    for (int64_t x = 0; x < countX; ++x) {
      std::vector<uint32_t>& bin = bins[static_cast<size_t>(z * countX + x)];
      if (bin.empty()) continue;
      TileJob job;
      job.x = static_cast<int32_t>(x);
      job.z = static_cast<int32_t>(z);
      job.bmin[0] = plan.origin.x + static_cast<float>(x) * tw - border;
      job.bmin[2] = plan.origin.z + static_cast<float>(z) * tw - border;
      job.bmax[0] = plan.origin.x + static_cast<float>(x + 1) * tw + border;
      job.bmax[2] = plan.origin.z + static_cast<float>(z + 1) * tw + border;
      // Vertical extent from the tile's own triangles: walls must keep their full height,
      // and Recast's span heights are limited, so a tall box must not be voxelised whole.
      float lo = yMin[bin.front()], hi = yMax[bin.front()];
      for (uint32_t t : bin) {
        lo = std::min(lo, yMin[t]);
        hi = std::max(hi, yMax[t]);
      }
      // Every binned triangle overlaps the box in y, so the lower end cannot come out above the
      // upper one; a flat floor makes them equal.
      job.bmin[1] = std::max(lo, bounds.min.y);
      job.bmax[1] = std::min(hi, bounds.max.y);

      Hasher hash = settingsHash;
      hash.Int(job.x);
      hash.Int(job.z);
      for (float f : job.bmin) hash.Float(f);
      for (float f : job.bmax) hash.Float(f);
      for (uint32_t t : bin) {
        const float* p = &plan.corners[t * 9];
        for (int i = 0; i < 9; ++i) hash.Float(p[i]);
        hash.Word(plan.areas[t]);
      }
      job.inputHash = hash.h;
      // The bin is moved from, so this has to stay after the loops that read it.
      job.triangles = std::move(bin);
      plan.tiles.push_back(std::move(job));
    }
  }
  return plan;
}

}  // namespace cb::nav_detail
