/*
 * Keeps one list of collider pointers per scene layer and adds up list sizes for a mask. Added and
 * Removed edit the lists only while the caller's layer-change count equals the one they were filed
 * at. Otherwise they leave the lists alone, even with pointers to departed colliders, until
 * CountOn clears and refills them from the full set, so CountOn has to run before the lists are
 * read.
 */
#include "engine/physics/internal/layer_index.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/internal/world.h"

namespace cb {
namespace {

size_t LayerOf(const ColliderRecord& r) { return static_cast<size_t>(r.sceneObject->layer()); }

}  // namespace

bool ColliderLayerIndex::Current(uint64_t layerChanges) {
  if (layerChanges != filedAt_) stale_ = true;
  return !stale_;
}

void ColliderLayerIndex::Added(ColliderRecord& r, uint64_t layerChanges) {
  if (Current(layerChanges)) byLayer_[LayerOf(r)].push_back(&r);
}

void ColliderLayerIndex::Removed(ColliderRecord& r, uint64_t layerChanges) {
  // An unchanged count means the collider still has the layer it was filed under, so searching
  // that one list is enough.
  if (!Current(layerChanges)) return;
  std::vector<ColliderRecord*>& list = byLayer_[LayerOf(r)];
  auto it = std::find(list.begin(), list.end(), &r);
  if (it == list.end()) {
    stale_ = true;  // not where its layer says: file everything again
    return;
  }
  *it = list.back();
  list.pop_back();
}

size_t ColliderLayerIndex::CountOn(LayerMask mask, const std::vector<std::unique_ptr<ColliderRecord>>& all,
                                   uint64_t layerChanges) {
  if (!Current(layerChanges)) {
    for (std::vector<ColliderRecord*>& list : byLayer_) list.clear();
    for (const std::unique_ptr<ColliderRecord>& r : all) byLayer_[LayerOf(*r)].push_back(r.get());
    filedAt_ = layerChanges;
    stale_ = false;
  }
  size_t n = 0;
  for (int layer = 0; layer < kLayerCount; ++layer)
    if (mask.Contains(layer)) n += byLayer_[static_cast<size_t>(layer)].size();
  return n;
}

}  // namespace cb
