#pragma once
// The body-hit sound of a fighter whose body strikes something fast enough. The threshold is
// compared with the squared speed, as the tuning value is given.
#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_receiver.h"
#include "engine/physics/rigid_body.h"

namespace cagebreak {

class Character;
class GameManagers;

class RagdollFallSoundPlayer : public cb::Component, public cb::ContactReceiver {
  CB_COMPONENT(RagdollFallSoundPlayer, cb::Component)
 public:
  cb::Ref<GameManagers> gameManagers;  // taken from the character when this starts
  cb::Ref<Character> character;
  cb::Ref<cb::Collider> mainCollider;
  cb::Ref<cb::RigidBody> mainBody;

  void Start() override;
  void OnCollisionEnter(const cb::Collision& collision) override;
};

}  // namespace cagebreak
