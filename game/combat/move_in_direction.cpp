#include "game/combat/move_in_direction.h"

#include "engine/core/scene.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

void MoveInDirection::Describe(cb::TypeBuilder<MoveInDirection>& t) {
  t.Field("moveSpeed", &MoveInDirection::moveSpeed);
  t.Field("direction", &MoveInDirection::direction);
  t.Field("moveForward", &MoveInDirection::moveForward);
  t.Field("gameManagers", &MoveInDirection::gameManagers);
}

void MoveInDirection::Update() {
  const cb::Vec3 heading = moveForward ? transform().forward() : direction;
  transform().Translate(heading * moveSpeed * scene().time().deltaTime());
}

}  // namespace cagebreak
