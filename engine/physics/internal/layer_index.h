#pragma once
// The world's colliders by scene layer, for queries that would otherwise read every
// collider's layer: a view across a whole field of fighters looking for the one player, or a
// line of sight that only walls can block, visits the few colliders on its mask's layers.
//
// A collider joining or leaving the world is filed or unfiled at once. A layer change
// anywhere in the scene (the scene counts them) makes the next query file everything again:
// layers change seldom (a fighter dying, a level's walls set up), colliders come and go with
// every shot.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/layer_mask.h"

namespace cb {

struct ColliderRecord;

class ColliderLayerIndex {
 public:
  // Called with the scene's layer-change count as it is when the collider joins or leaves.
  void Added(ColliderRecord& r, uint64_t layerChanges);
  void Removed(ColliderRecord& r, uint64_t layerChanges);

  // How many colliders the layers of `mask` hold, after filing again if layers changed.
  size_t CountOn(LayerMask mask, const std::vector<std::unique_ptr<ColliderRecord>>& all,
                 uint64_t layerChanges);
  // Each collider on the layers of `mask`, layer by layer (the order within a layer is free:
  // every query sorts its finds or breaks ties by serial). Call CountOn first in the same
  // query: it brings the index up to date.
  template <class F>
  void ForEachOn(LayerMask mask, F&& f) const {
    for (int layer = 0; layer < kLayerCount; ++layer)
      if (mask.Contains(layer))
        for (ColliderRecord* r : byLayer_[static_cast<size_t>(layer)]) f(r);
  }

 private:
  bool Current(uint64_t layerChanges);

  std::array<std::vector<ColliderRecord*>, kLayerCount> byLayer_;
  uint64_t filedAt_ = 0;
  bool stale_ = true;
};

}  // namespace cb
