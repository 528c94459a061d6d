#include "game/player/player_controller.h"

#include "game/flow/game_managers.h"
#include "game/player/controller_manager.h"
#include "game/player/directional_tracker.h"

namespace cagebreak {

void PlayerController::Describe(cb::TypeBuilder<PlayerController>& t) {
  t.Field("gameManagers", &PlayerController::gameManagers);
  t.Field("controllerManager", &PlayerController::controllerManager);
  t.Field("movementSpeed", &PlayerController::movementSpeed);
  t.Field("accelerate", &PlayerController::accelerate);
  t.Field("accelerateSpeed", &PlayerController::accelerateSpeed);
  t.Field("moving", &PlayerController::moving);
  t.Field("inBase", &PlayerController::inBase);
  t.Field("direction", &PlayerController::direction);
  t.Field("activeController", &PlayerController::activeController);
  t.Field("playerCamera", &PlayerController::playerCamera);
  t.Field("bulletSpawnPosition", &PlayerController::bulletSpawnPosition);
  t.Field("weapon", &PlayerController::weapon);
  t.Field("character", &PlayerController::character);
  t.Field("normilizedDirection", &PlayerController::normilizedDirection);
  t.Field("tracker", &PlayerController::tracker);
  t.Field("aiFollowPointParent", &PlayerController::aiFollowPointParent);
  t.Field("aiFollowPoints", &PlayerController::aiFollowPoints);
  t.Field("shoulderGunSpawnPointsHolder", &PlayerController::shoulderGunSpawnPointsHolder);
}

}  // namespace cagebreak
