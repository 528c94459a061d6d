#pragma once
// The kinds of non-player fighter. The values are saved in scenes by name and compared by
// number, so they never change order.
#include <cstdint>

#include "engine/core/reflection.h"

namespace cagebreak {

enum class AIType : int32_t {
  Ally = 0,
  Enemy = 1,
  EnemyPatrol = 2,
  EnemyMelee = 3,
  EnemyPeasant = 4,
  EnemyRocketLauncher = 5,
  EnemyPatrolRocketLauncher = 6,
  EnemyPatrolMelee = 7,
  Boss = 8,
};
const cb::EnumInfo& EnumInfoOf(AIType);

}  // namespace cagebreak
