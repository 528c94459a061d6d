/*
 * Describes the fighter reference; the include supplies AIController's full type.
 */
#include "game/levels/spawn_position.h"

#include "game/ai/ai_controller.h"

namespace cagebreak {

void SpawnPosition::Describe(cb::TypeBuilder<SpawnPosition>& t) {
  CB_FIELD(t, aiController);
}

}  // namespace cagebreak
