#include "game/combat/coin.h"

#include "engine/core/scene.h"
#include "engine/math/smooth_damp.h"
#include "engine/physics/collider.h"
#include "game/authoring_warning.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

void Coin::Describe(cb::TypeBuilder<Coin>& t) { CB_FIELD(t, gameManagers); }

// The position is written straight to the transform; the rigid body takes it before the next
// step and keeps its own velocity, so a coin the player walks away from falls from where it is.
void Coin::OnTriggerStay(cb::Collider& other) {
  const cb::SceneObject& touching = other.sceneObject();
  if (!touching.CompareTag("Player")) return;
  const GameManagers* gm = gameManagers.get();
  if (!gm) {
    WarnMissingReference(*this, "gameManagers");
    return;
  }
  const float dt = scene().time().deltaTime();  // the physics step, read inside the step
  if (dt == 0) return;
  const cb::Vec3 player = touching.transform().position();
  const cb::Vec3 target{player.x, kMagnetTargetHeight, player.z};
  transform().SetPosition(cb::SmoothDamp(transform().position(), target, currentVelocitySmoothDamp_,
                                         gm->coinMagnetSmoothDampSmoothTime, dt,
                                         gm->coinMagnetSmoothDampMaxSpeed));
}

}  // namespace cagebreak
