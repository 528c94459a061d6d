#pragma once
// Internal to engine/nav: the neighbour search of the engine's crowd. It sees what Detour's
// crowd sees, so a dense crowd flows as it did in the play the game was tuned with: an agent
// weighs the six nearest of the first kScanLimit agents (itself among them) whose footprint
// lies in its range box, the box's cells read row by row from its low corner. A search for
// the true six nearest made files of fighters walking the same way brake for the ones ahead
// of them (mean speed 2.2 against 3.0 units/s with 300 fighters): every agent's avoidance
// saw a slower agent in front.
//
// Agents are listed in every square cell their footprint touches (cells of three largest
// radii, so a footprint touches one to four); a cell lists its agents last added first. The
// lists lie in one array, each bucket's run together, and each entry keeps its agent's
// position and height, so a search touches no agent record.
#include <cstdint>
#include <vector>

namespace cb::nav_detail {

struct AgentNeighbour {
  int index = -1;     // crowd slot
  float distSq = 0;   // squared ground distance
};

class AgentGrid {
 public:
  // Agents a search reads before it stops, the searcher counted.
  static constexpr int kScanLimit = 32;

  // Empties the grid for about `expected` agents with slots below `slots`, in cells
  // `cellSize` wide.
  void Reset(int expected, int slots, float cellSize);
  // The agent's footprint is the square of half size `radius` about `position`.
  void Add(int index, const float* position, float radius, float height);
  // Lays out the cells for searching; call once after the last Add.
  void Finish();
  // Up to `maxCount` agents other than `self` within `range` of `position` (in the ground
  // plane, among those whose height overlaps), nearest first, ties in the order found;
  // returns how many were written to `out`.
  int Neighbours(int self, const float* position, float height, float range, AgentNeighbour* out, int maxCount);

 private:
  struct Entry {
    int32_t cx, cz;
    int index;
    float x, y, z, height;
  };
  int32_t Cell(float v) const;
  uint32_t Bucket(int32_t cx, int32_t cz) const;

  float inverseCell_ = 1;
  uint32_t mask_ = 0;
  std::vector<Entry> added_;     // in the order added
  std::vector<Entry> entries_;   // grouped by bucket, each bucket's run in the order added
  std::vector<uint32_t> starts_; // bucket b's run is entries_[starts_[b], starts_[b + 1])
  std::vector<uint32_t> seen_;   // per slot: the last search that found it
  uint32_t search_ = 0;
};

}  // namespace cb::nav_detail
