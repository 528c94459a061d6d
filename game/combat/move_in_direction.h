#pragma once
// Straight flight of a projectile: along its own facing, or along a fixed direction.
#include "engine/core/component.h"

namespace cagebreak {

class GameManagers;

class MoveInDirection : public cb::Component {
  CB_COMPONENT(MoveInDirection, cb::Component)
 public:
  float moveSpeed = 0;  // world units per second
  cb::Vec3 direction;   // used when moveForward is false
  bool moveForward = false;
  cb::Ref<GameManagers> gameManagers;  // set by the shooter at firing

  void Update() override;
};

}  // namespace cagebreak
