#pragma once
// A mount point on the player for one shoulder gun. The player lists its mount points in
// PlayerController.shoulderGunSpawnPoints; that order is the order guns are mounted in and
// upgraded in.
#include "engine/core/component.h"

namespace cagebreak {

class ShoulderGun;

class ShoulderGunSpawnPoint : public cb::Component {
  CB_COMPONENT(ShoulderGunSpawnPoint, cb::Component)
 public:
  cb::Ref<ShoulderGun> childShoulderGun;  // the mounted gun, or none
};

}  // namespace cagebreak
