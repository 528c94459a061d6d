#pragma once
// The player's fighter: moved by the joystick, turned towards its target, and the owner of
// the trigger contacts that win a level, operate the base door, heal, free waiting allies and
// open the two shops. `gameManagers.player` is this component.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/physics/contact_receiver.h"
#include "engine/render/camera.h"

namespace cagebreak {

class Character;
class GameManagers;
class ControllerManager;
class DirectionalTracker;
class LevelController;
class ShoulderGunSpawnPoint;

class PlayerController : public cb::Component, public cb::ContactReceiver {
  CB_COMPONENT(PlayerController, cb::Component)
 public:
  cb::Ref<GameManagers> gameManagers;
  cb::Ref<ControllerManager> controllerManager;
  float movementSpeed = 0;   // world units per second at full acceleration
  float accelerate = 0;      // ramp factor in [0, 1]; also the animation's "Speed"
  float accelerateSpeed = 0;  // ramp rate of `accelerate` per second, up and down
  bool moving = false;       // the finger is on the joystick; only the joystick writes it
  bool inBase = false;       // at or beyond the current section's base door barrier (world z)
  cb::Vec3 direction;        // the joystick direction of the last movement step (screen x, y, 0)
  bool activeController = false;
  cb::Ref<cb::Camera> playerCamera;
  cb::Ref<cb::SceneObject> bulletSpawnPosition;  // not read: shots leave from the character's muzzle
  cb::Ref<cb::SceneObject> weapon;  // shown only while playing and alive
  cb::Ref<Character> character;
  cb::Vec3 normilizedDirection;  // world movement direction of the last step, y = 0
  cb::Ref<DirectionalTracker> tracker;
  // The shoulder-gun mount points, in the order guns are mounted and upgraded.
  std::vector<cb::Ref<ShoulderGunSpawnPoint>> shoulderGunSpawnPoints;
  cb::Ref<cb::SceneObject> aiFollowPointParent;  // optional; kept at the player's position
  std::vector<cb::Ref<cb::SceneObject>> aiFollowPoints;
  cb::Ref<cb::SceneObject> shoulderGunSpawnPointsHolder;  // not read

  void Start() override;
  void Update() override;
  void OnTriggerEnter(cb::Collider& other) override;
  void OnTriggerStay(cb::Collider& other) override;
  void OnTriggerExit(cb::Collider& other) override;

  // The index in the level manager's spawned sections of the section an object belongs to
  // (the LevelController on its fourth ancestor); -1 when it belongs to none.
  int SectionIndexOf(const cb::SceneObject& object) const;
  bool InCurrentLevel(const cb::SceneObject& object) const;

 private:
  void Movement();
  void Accelerate();
  LevelController* CurrentLevelController() const;
  void FreeAlly(cb::SceneObject& volume);
};

}  // namespace cagebreak
