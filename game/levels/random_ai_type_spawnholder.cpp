/*
 * Describes the list of fighter kinds so scene data can fill it.
 */
#include "game/levels/random_ai_type_spawnholder.h"

namespace cagebreak {

void RandomAITypeSpawnholder::Describe(cb::TypeBuilder<RandomAITypeSpawnholder>& t) {
  CB_FIELD(t, randomTypesToChooseFrom);
}

}  // namespace cagebreak
