/*
 * Registers the manager's fields by name and does nothing else.
 */
#include "game/ai/ai_manager.h"

#include "game/ai/ai_controller.h"

namespace cagebreak {

void AIManager::Describe(cb::TypeBuilder<AIManager>& t) {
  CB_FIELD(t, aiTemplate);
  CB_FIELD(t, ais);
}

}  // namespace cagebreak
