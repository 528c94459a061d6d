#pragma once
// On a boss marker: the boss placed here fights with this health (its maximum) and this bullet
// damage; both are copied into the hub's current boss values when the boss is placed.
#include "engine/core/component.h"

namespace cagebreak {

class BossSpawnpointParameters : public cb::Component {
  CB_COMPONENT(BossSpawnpointParameters, cb::Component)
 public:
  float health = 0;
  float damage = 0;
};

}  // namespace cagebreak
