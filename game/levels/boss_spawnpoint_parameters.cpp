/*
 * Registers the marker's two boss values with the engine's type builder.
 */
#include "game/levels/boss_spawnpoint_parameters.h"

namespace cagebreak {

void BossSpawnpointParameters::Describe(cb::TypeBuilder<BossSpawnpointParameters>& t) {
  CB_FIELD(t, health);
  CB_FIELD(t, damage);
}

}  // namespace cagebreak
