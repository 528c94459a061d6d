#include "game/levels/boss_spawnpoint_parameters.h"

namespace cagebreak {

void BossSpawnpointParameters::Describe(cb::TypeBuilder<BossSpawnpointParameters>& t) {
  t.Field("health", &BossSpawnpointParameters::health);
  t.Field("damage", &BossSpawnpointParameters::damage);
}

}  // namespace cagebreak
