#pragma once
// A dropped coin: while a collider of the player stays inside the coin's trigger volume (the
// magnet's reach) the coin is drawn to the player at every physics step. Picking it up is the
// player character's business (its collision with an object tagged "Coin").
//
// The coin template carries, besides this: the tag "Coin", a rigid body (the spawner pushes
// it), a solid collider for the pick-up and the trigger volume.
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/physics/contact_receiver.h"

namespace cagebreak {

class GameManagers;

class Coin : public cb::Component, public cb::ContactReceiver {
  CB_COMPONENT(Coin, cb::Component)
 public:
  // The magnet pulls towards the player's feet at this height, whatever the player's own
  // height, so coins fly level into the pick-up collider.
  static constexpr float kMagnetTargetHeight = 1.0f;

  cb::Ref<GameManagers> gameManagers;  // set by the spawner; the magnet's tuning

  // One magnet step for each player collider inside the trigger volume.
  void OnTriggerStay(cb::Collider& other) override;

  // The smoothing's velocity state: kept for the coin's whole life, also while the player is
  // out of reach, so a coin re-entered carries on as it was.
  cb::Vec3 currentVelocitySmoothDamp() const { return currentVelocitySmoothDamp_; }

 private:
  cb::Vec3 currentVelocitySmoothDamp_;
};

}  // namespace cagebreak
