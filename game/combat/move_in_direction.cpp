/*
 * Moves its object each frame by heading, speed and frame time: 20 units per second cover 0.2 in a
 * 0.01 s frame.
 */
#include "game/combat/move_in_direction.h"

#include "engine/core/scene.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

void MoveInDirection::Describe(cb::TypeBuilder<MoveInDirection>& t) {
  CB_FIELD(t, moveSpeed);
  CB_FIELD(t, direction);
  CB_FIELD(t, moveForward);
  CB_FIELD(t, gameManagers);
}

void MoveInDirection::Update() {
  // `direction` is used without normalising, so its length scales the speed.
  const cb::Vec3 heading = moveForward ? transform().forward() : direction;
  transform().Translate(heading * moveSpeed * scene().time().deltaTime());
}

}  // namespace cagebreak
