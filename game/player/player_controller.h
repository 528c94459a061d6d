#pragma once
// The player's fighter: moved by the joystick, turned towards its target, and the owner of
// the trigger contacts that win a level, heal, free allies and open the shops.
//
// For now this holds the state the joystick and the animation read and write (`moving`,
// `accelerate`, `movementSpeed`, `normilizedDirection`, `tracker`). The start-up, the
// per-frame movement and aiming and the contact handlers come with the player's own
// controller work, with `shoulderGunSpawnPoints` (a list of the combat part's mount points)
// in its place after `tracker`. Until the combat part's Character lands, `character` names
// the object carrying it; a scene sets it the same way ("@id") either way.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"

namespace cagebreak {

class GameManagers;
class ControllerManager;
class DirectionalTracker;

class PlayerController : public cb::Component {
  CB_COMPONENT(PlayerController, cb::Component)
 public:
  cb::Ref<GameManagers> gameManagers;
  cb::Ref<ControllerManager> controllerManager;
  float movementSpeed = 0;   // world units per second at full acceleration
  float accelerate = 0;      // ramp factor in [0, 1]; also the animation's "Speed"
  float accelerateSpeed = 0;  // ramp rate of `accelerate` per second, up and down
  bool moving = false;       // the finger is on the joystick; only the joystick writes it
  bool inBase = false;
  cb::Vec3 direction;        // the joystick direction of the last movement step (screen x, y, 0)
  bool activeController = false;
  cb::Ref<cb::Camera> playerCamera;
  cb::Ref<cb::SceneObject> bulletSpawnPosition;
  cb::Ref<cb::SceneObject> weapon;
  cb::Ref<cb::SceneObject> character;  // the object carrying the player's Character
  cb::Vec3 normilizedDirection;  // world movement direction of the last step, y = 0
  cb::Ref<DirectionalTracker> tracker;
  cb::Ref<cb::SceneObject> aiFollowPointParent;  // optional
  std::vector<cb::Ref<cb::SceneObject>> aiFollowPoints;
  cb::Ref<cb::SceneObject> shoulderGunSpawnPointsHolder;
};

}  // namespace cagebreak
