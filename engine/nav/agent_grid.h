#pragma once
// Internal to engine/nav: the neighbour search of the engine's crowd. Agents are hashed by
// square ground cells of a quarter of the largest neighbour range; a search reads rings of
// cells outward from the agent's own and stops as soon as no farther ring can hold a nearer
// agent, so in a dense crowd it reads a few cells, not the whole range. Each entry keeps its
// agent's position and height, so a search touches no agent record.
//
// A search returns the nearest agents within the range (in the ground plane, among those
// whose height overlaps), nearest first, ties by crowd slot: the same set whatever the order
// agents were added in, and never a far agent kept in place of a near one.
#include <cstdint>
#include <vector>

namespace cb::nav_detail {

struct AgentNeighbour {
  int index = -1;     // crowd slot
  float distSq = 0;   // squared ground distance
};

class AgentGrid {
 public:
  // Empties the grid for `expected` agents and a largest neighbour range of `range`.
  void Reset(int expected, float range);
  void Add(int index, const float* position, float height);
  // Up to `maxCount` agents other than `self` within `range` of `position`, nearest first;
  // returns how many were written to `out`.
  int Nearest(int self, const float* position, float height, float range, AgentNeighbour* out,
              int maxCount) const;

 private:
  struct Entry {
    int index, next;
    int32_t cx, cz;
    float x, y, z, height;
  };
  int32_t Cell(float v) const;
  uint32_t Bucket(int32_t cx, int32_t cz) const;

  float cellSize_ = 1;
  float inverseCell_ = 1;
  uint32_t mask_ = 0;
  std::vector<int> heads_;  // first entry of each bucket, -1 when empty
  std::vector<Entry> entries_;
};

}  // namespace cb::nav_detail
