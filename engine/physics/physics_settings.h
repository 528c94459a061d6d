#pragma once
// Per-scene physics settings, read by the physics world from the first active
// PhysicsSettings in the scene (defaults apply when there is none). Changes made at run time
// take effect at the next physics step.
#include <vector>

#include "engine/core/component.h"

namespace cb {

// Two layers that pass through each other (the order does not matter).
struct LayerPair {
  CB_RECORD(LayerPair)
  int32_t first = 0;
  int32_t second = 0;
};

class PhysicsSettings : public Component {
  CB_COMPONENT(PhysicsSettings, Component)
 public:
  Vec3 gravity{0, -9.81f, 0};
  // Row i: the layers that layer i collides with. Two colliders meet only when each one's
  // row holds the other's layer. Missing rows (a short list) collide with everything.
  std::vector<LayerMask> layerCollisionMatrix;
  // Pairs taken out of the matrix on top of it: the short way to say "11 ignores 0".
  std::vector<LayerPair> ignoredLayerPairs;
  // Layers a ray cast without a mask looks at.
  LayerMask defaultQueryLayers = LayerMask::All();
  // Whether queries see trigger colliders unless a query says otherwise.
  bool queriesHitTriggers = true;

  // Makes layers a and b pass through each other (or meet again), both rows at once.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  // The row of a layer with the defaults and the ignored pairs applied.
  LayerMask CollisionRow(int layer) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cb
