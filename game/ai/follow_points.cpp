// The hub's follow-point reservation: the state of a follow point is its name.
#include "game/ai/ai_controller.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

void GameManagers::FollowPointNotTaken(const cb::Ref<cb::SceneObject>& point, AIController* controller) {
  if (!point) return;
  point->SetName("AllyFollowPoint");
  if (controller) controller->currentAllyFollowPoint = nullptr;
}

cb::Ref<cb::SceneObject> GameManagers::FollowPointTaken(const cb::Ref<cb::SceneObject>& point,
                                                        AIController* controller) {
  if (controller) controller->currentAllyFollowPoint = point;
  if (point) point->SetName("Taken");
  return point;
}

}  // namespace cagebreak
