#include "engine/nav/agent_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace cb::nav_detail {
namespace {
// Cells are at least this wide (world units): a crowd of tiny agents would otherwise spread
// over more cells than a search should walk.
constexpr float kMinCellSize = 0.25f;
// Far beyond any level: keeps cell coordinates inside 32 bits for stray positions.
constexpr float kCellLimit = 1.0e9f;
}  // namespace

void AgentGrid::Reset(int expected, float range) {
  cellSize_ = std::max(kMinCellSize, range * 0.25f);
  inverseCell_ = 1.0f / cellSize_;
  // Twice the buckets of agents keeps the chains about one cell long.
  const uint32_t buckets = std::bit_ceil(static_cast<uint32_t>(std::max(8, expected * 2)));
  mask_ = buckets - 1;
  heads_.assign(buckets, -1);
  entries_.clear();
  entries_.reserve(static_cast<size_t>(std::max(0, expected)));
}

int32_t AgentGrid::Cell(float v) const {
  return static_cast<int32_t>(std::floor(std::clamp(v * inverseCell_, -kCellLimit, kCellLimit)));
}

uint32_t AgentGrid::Bucket(int32_t cx, int32_t cz) const {
  return ((static_cast<uint32_t>(cx) * 73856093u) ^ (static_cast<uint32_t>(cz) * 19349663u)) & mask_;
}

void AgentGrid::Add(int index, const float* position, float height) {
  Entry e;
  e.index = index;
  e.cx = Cell(position[0]);
  e.cz = Cell(position[2]);
  e.x = position[0];
  e.y = position[1];
  e.z = position[2];
  e.height = height;
  const uint32_t b = Bucket(e.cx, e.cz);
  e.next = heads_[b];
  heads_[b] = static_cast<int>(entries_.size());
  entries_.push_back(e);
}

int AgentGrid::Nearest(int self, const float* position, float height, float range, AgentNeighbour* out,
                       int maxCount) const {
  if (maxCount <= 0 || heads_.empty()) return 0;
  const float rangeSq = range * range;
  const int32_t cx0 = Cell(position[0]), cz0 = Cell(position[2]);
  // Rings of cells outward from the agent's own: every cell of ring k lies at least (k - 1)
  // cells away, so once the list is full and its farthest is nearer than that, no later ring
  // can change it. In a dense crowd the six nearest are all within the first ring or two.
  const int32_t rings = static_cast<int32_t>(std::ceil(range * inverseCell_)) + 1;
  int count = 0;
  auto visit = [&](int32_t cx, int32_t cz) {
    for (int i = heads_[Bucket(cx, cz)]; i >= 0; i = entries_[static_cast<size_t>(i)].next) {
      const Entry& e = entries_[static_cast<size_t>(i)];
      if (e.cx != cx || e.cz != cz || e.index == self) continue;
      const float dx = e.x - position[0], dz = e.z - position[2];
      const float d = dx * dx + dz * dz;
      if (d > rangeSq) continue;
      if (count == maxCount && (out[count - 1].distSq < d || (out[count - 1].distSq == d && out[count - 1].index < e.index)))
        continue;
      if (std::fabs(e.y - position[1]) >= (height + e.height) * 0.5f) continue;
      // Insert in order of distance, then slot; drop the farthest once full.
      int at = count;
      while (at > 0 && (out[at - 1].distSq > d || (out[at - 1].distSq == d && out[at - 1].index > e.index))) --at;
      const int last = std::min(count, maxCount - 1);
      for (int k = last; k > at; --k) out[k] = out[k - 1];
      out[at] = {e.index, d};
      if (count < maxCount) ++count;
    }
  };
  for (int32_t ring = 0; ring <= rings; ++ring) {
    if (ring > 0) {
      const float nearest = static_cast<float>(ring - 1) * cellSize_;
      if (nearest > range) break;
      if (count == maxCount && out[count - 1].distSq < nearest * nearest) break;
    }
    if (ring == 0) {
      visit(cx0, cz0);
      continue;
    }
    for (int32_t k = -ring; k <= ring; ++k) {
      visit(cx0 + k, cz0 - ring);
      visit(cx0 + k, cz0 + ring);
    }
    for (int32_t k = -ring + 1; k <= ring - 1; ++k) {
      visit(cx0 - ring, cz0 + k);
      visit(cx0 + ring, cz0 + k);
    }
  }
  return count;
}

}  // namespace cb::nav_detail
