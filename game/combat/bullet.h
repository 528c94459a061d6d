#pragma once
// The hit rules of a projectile. A projectile template is a root carrying MoveInDirection and
// DestroyAfterTime, whose first child carries this component, a collider tagged "Bullet" and
// its mesh; that child is named after the shooter at firing, and the name decides whom the
// projectile hurts. Plain bullets are trigger volumes stopped by walls (layer 9); rockets
// are solid, home on their target for a while and explode on walls (9) and the player (8).
#include "engine/core/component.h"
#include "engine/fx/particle_effect.h"
#include "engine/physics/contact_receiver.h"

namespace cagebreak {

class GameManagers;
class MoveInDirection;

class Bullet : public cb::Component, public cb::ContactReceiver {
  CB_COMPONENT(Bullet, cb::Component)
 public:
  cb::Ref<MoveInDirection> moveInDirection;  // on the root; its hub gives the tuning values
  bool isRocket = false;
  cb::Ref<cb::SceneObject> transformToLookAt;  // the shooter's target when it fired
  cb::Ref<cb::ParticleEffect> rocketExplosionParticle;

  // The object the projectile is: the parent of this component's object.
  cb::SceneObject& projectileRoot() const;

  // A rocket's end: the explosion is left behind and played, the camera shakes, the blast
  // sounds at the world origin, and the projectile goes.
  void DestroySelf();
  // Turns the projectile towards its target's aim point each frame for `seconds`, by
  // `speed` x frame time of the remaining turn; afterwards it flies straight on.
  cb::Routine LookAtTargetForSeconds(float seconds, float speed);

  void Start() override;
  void OnCollisionEnter(const cb::Collision& collision) override;
  void OnTriggerEnter(cb::Collider& other) override;

 private:
  void DetachExplosion();
  void Explode(GameManagers* gm);
};

}  // namespace cagebreak
