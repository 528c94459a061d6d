/*
 * Supplies the names and numbers of AIType as one shared table.
 */
#include "game/ai/ai_type.h"

namespace cagebreak {

// The argument only selects the overload; its value is not used.
const cb::EnumInfo& EnumInfoOf(AIType) {
  // Built on the first call and kept, so the returned reference stays valid.
  static const cb::EnumInfo info{"AIType",
                                 {{"Ally", 0},
                                  {"Enemy", 1},
                                  {"EnemyPatrol", 2},
                                  {"EnemyMelee", 3},
                                  {"EnemyPeasant", 4},
                                  {"EnemyRocketLauncher", 5},
                                  {"EnemyPatrolRocketLauncher", 6},
                                  {"EnemyPatrolMelee", 7},
                                  {"Boss", 8}}};
  return info;
}

}  // namespace cagebreak
