/*
 * Registers the mount point's one field, its gun reference, with the type builder.
 */
#include "game/combat/shoulder_gun_spawn_point.h"

#include "game/combat/shoulder_gun.h"

namespace cagebreak {

void ShoulderGunSpawnPoint::Describe(cb::TypeBuilder<ShoulderGunSpawnPoint>& t) {
  CB_FIELD(t, childShoulderGun);
}

}  // namespace cagebreak
