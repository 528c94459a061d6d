/*
 * Works out which layers a layer may meet and tells the physics world when to look its settings up
 * again. CollisionRow combines matrix and ignored pairs anew on each call; IgnoreLayerCollision
 * writes only to the matrix.
 */
#include "engine/physics/physics_settings.h"

#include "engine/core/scene.h"
#include "engine/physics/internal/world.h"

namespace cb {

void LayerPair::Describe(TypeBuilder<LayerPair>& t) {
  CB_FIELD(t, first);
  CB_FIELD(t, second);
}

void PhysicsSettings::Describe(TypeBuilder<PhysicsSettings>& t) {
  CB_FIELD(t, gravity);
  CB_FIELD(t, layerCollisionMatrix);
  CB_FIELD(t, ignoredLayerPairs);
  CB_FIELD(t, defaultQueryLayers);
  CB_FIELD(t, queriesHitTriggers);
}

LayerMask PhysicsSettings::CollisionRow(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return LayerMask::None();
  LayerMask row = static_cast<size_t>(layer) < layerCollisionMatrix.size()
                      ? layerCollisionMatrix[static_cast<size_t>(layer)]
                      : LayerMask::All();
  for (const LayerPair& p : ignoredLayerPairs) {
    // Both ends are tested because a pair has no order: {11, 0} takes 0 out of row 11 and 11 out
    // of row 0.
    if (p.first == layer) row = row.Without(p.second);
    if (p.second == layer) row = row.Without(p.first);
  }
  return row;
}

void PhysicsSettings::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  // Grown to full length before ra and rb are taken, since a later push_back could leave those
  // references dangling.
  while (layerCollisionMatrix.size() < static_cast<size_t>(kLayerCount))
    layerCollisionMatrix.push_back(LayerMask::All());
  auto& ra = layerCollisionMatrix[static_cast<size_t>(a)];
  auto& rb = layerCollisionMatrix[static_cast<size_t>(b)];
  ra = ignore ? ra.Without(b) : ra.With(b);
  rb = ignore ? rb.Without(a) : rb.With(a);
}

}  // namespace cb

namespace cb {

void PhysicsSettings::OnEnable() { scene().Service<PhysicsWorld>().impl().settingsLookup = true; }

void PhysicsSettings::OnDisable() {
  if (PhysicsWorld* w = scene().FindService<PhysicsWorld>()) w->impl().settingsLookup = true;
}

}  // namespace cb
