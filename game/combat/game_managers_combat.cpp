// The combat operations of the hub; the rules live in firing_loops.cpp.
#include "engine/core/scene.h"
#include "game/combat/character.h"
#include "game/combat/firing_loops.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

cb::SceneObject* GameManagers::InstantiateObjectAndLookAtTarget(const Template& projectile,
                                                                const cb::SceneObject* position,
                                                                const cb::SceneObject* target) {
  // The namespace must be spelled out: inside the class the bare name finds this member and hides
  // the free function.
  return cagebreak::InstantiateObjectAndLookAtTarget(scene(), projectile, position, target);
}

// Not a routine itself; it only builds and returns one. The hub is passed as a reference that can
// be tested, so the loop can notice its destruction after a wait.
cb::Routine GameManagers::ShootObject(cb::Ref<Character> character, float delay, std::string name) {
  return cagebreak::ShootObject(this, std::move(character), delay, std::move(name));
}

cb::Routine GameManagers::MeleeAttackObject(cb::Ref<Character> character, float delay,
                                            float distance) {
  // `distance` is passed on unchanged and must already be squared.
  return cagebreak::MeleeAttackObject(this, std::move(character), delay, distance);
}

}  // namespace cagebreak
