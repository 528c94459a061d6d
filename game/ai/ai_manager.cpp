#include "game/ai/ai_manager.h"

#include "game/ai/ai_controller.h"

namespace cagebreak {

void AIManager::Describe(cb::TypeBuilder<AIManager>& t) {
  t.Field("aiTemplate", &AIManager::aiTemplate);
  t.Field("ais", &AIManager::ais);
}

}  // namespace cagebreak
