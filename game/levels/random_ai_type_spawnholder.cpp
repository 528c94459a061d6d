#include "game/levels/random_ai_type_spawnholder.h"

namespace cagebreak {

void RandomAITypeSpawnholder::Describe(cb::TypeBuilder<RandomAITypeSpawnholder>& t) {
  t.Field("randomTypesToChooseFrom", &RandomAITypeSpawnholder::randomTypesToChooseFrom);
}

}  // namespace cagebreak
