#include "game/levels/spawn_position.h"

#include "game/ai/ai_controller.h"

namespace cagebreak {

void SpawnPosition::Describe(cb::TypeBuilder<SpawnPosition>& t) {
  t.Field("aiController", &SpawnPosition::aiController);
}

}  // namespace cagebreak
