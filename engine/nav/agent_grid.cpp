#include "engine/nav/agent_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace cb::nav_detail {
namespace {
// Cells are at least this wide (world units): a crowd of tiny agents would otherwise spread
// over more cells than a search should walk.
constexpr float kMinCellSize = 0.25f;
// Far beyond any level: keeps cell coordinates inside 32 bits for stray positions (a position
// that is not a number counts as the low limit).
constexpr float kCellLimit = 1.0e9f;
// A footprint or a search box is at most this many cells across (192 largest radii): a stray
// size (an object scaled without bound) lists the agent in that many and no more, instead of
// filling memory with the cells of an infinite square.
constexpr int32_t kMostCellsAcross = 64;
}  // namespace

void AgentGrid::Reset(int expected, int slots, float cellSize) {
  inverseCell_ = 1.0f / std::max(kMinCellSize, cellSize);
  // A footprint touches about 1.5 cells; twice the buckets of those keeps runs short.
  const uint32_t buckets = std::bit_ceil(static_cast<uint32_t>(std::max(8, expected * 3)));
  mask_ = buckets - 1;
  added_.clear();
  added_.reserve(static_cast<size_t>(std::max(0, expected)) * 2);
  if (seen_.size() < static_cast<size_t>(std::max(0, slots))) seen_.resize(static_cast<size_t>(slots), 0);
  starts_.assign(buckets + 1, 0);
}

int32_t AgentGrid::Cell(float v) const {
  const float c = v * inverseCell_;
  if (!(c > -kCellLimit)) return static_cast<int32_t>(-kCellLimit);
  if (!(c < kCellLimit)) return static_cast<int32_t>(kCellLimit);
  // Rounding down without a call to floor (the baseline x86-64 build has no instruction for
  // it); the same cell for every value.
  const int32_t toward0 = static_cast<int32_t>(c);
  return c < static_cast<float>(toward0) ? toward0 - 1 : toward0;
}

uint32_t AgentGrid::Bucket(int32_t cx, int32_t cz) const {
  return ((static_cast<uint32_t>(cx) * 73856093u) ^ (static_cast<uint32_t>(cz) * 19349663u)) & mask_;
}

void AgentGrid::Add(int index, const float* position, float radius, float height) {
  const int32_t x0 = Cell(position[0] - radius), x1 = std::min(Cell(position[0] + radius), x0 + kMostCellsAcross - 1);
  const int32_t z0 = Cell(position[2] - radius), z1 = std::min(Cell(position[2] + radius), z0 + kMostCellsAcross - 1);
  for (int32_t cz = z0; cz <= z1; ++cz)
    for (int32_t cx = x0; cx <= x1; ++cx) {
      added_.push_back({cx, cz, index, position[0], position[1], position[2], height});
      ++starts_[Bucket(cx, cz) + 1];
    }
}

void AgentGrid::Finish() {
  for (size_t b = 1; b < starts_.size(); ++b) starts_[b] += starts_[b - 1];
  entries_.resize(added_.size());
  std::vector<uint32_t>& next = starts_;  // each bucket's next free place, then restored
  for (const Entry& e : added_) entries_[next[Bucket(e.cx, e.cz)]++] = e;
  // Every run's next place is now the next run's start: shift back by one run.
  for (size_t b = starts_.size() - 1; b > 0; --b) starts_[b] = starts_[b - 1];
  starts_[0] = 0;
}

int AgentGrid::Neighbours(int self, const float* position, float height, float range, AgentNeighbour* out,
                          int maxCount) {
  if (maxCount <= 0 || entries_.empty()) return 0;
  const uint32_t search = ++search_;
  if (search == 0) {  // the counter wrapped: no slot may look found already
    std::fill(seen_.begin(), seen_.end(), 0);
    search_ = 1;
  }
  const float rangeSq = range * range;
  const int32_t x0 = Cell(position[0] - range), x1 = std::min(Cell(position[0] + range), x0 + kMostCellsAcross - 1);
  const int32_t z0 = Cell(position[2] - range), z1 = std::min(Cell(position[2] + range), z0 + kMostCellsAcross - 1);
  int found = 0, count = 0;
  for (int32_t cz = z0; cz <= z1; ++cz)
    for (int32_t cx = x0; cx <= x1; ++cx) {
      const uint32_t b = Bucket(cx, cz);
      for (uint32_t i = starts_[b + 1]; i-- > starts_[b];) {
        const Entry& e = entries_[i];
        if (e.cx != cx || e.cz != cz || seen_[static_cast<size_t>(e.index)] == search_) continue;
        seen_[static_cast<size_t>(e.index)] = search_;
        if (e.index != self && std::fabs(e.y - position[1]) < (height + e.height) * 0.5f) {
          const float dx = e.x - position[0], dz = e.z - position[2];
          const float d = dx * dx + dz * dz;
          if (d <= rangeSq && (count < maxCount || d < out[count - 1].distSq)) {
            // Insert in order of distance, after any as near; drop the farthest once full.
            int at = count < maxCount ? count : maxCount - 1;
            while (at > 0 && out[at - 1].distSq > d) {
              out[at] = out[at - 1];
              --at;
            }
            out[at] = {e.index, d};
            if (count < maxCount) ++count;
          }
        }
        if (++found == kScanLimit) return count;
      }
    }
  return count;
}

}  // namespace cb::nav_detail
