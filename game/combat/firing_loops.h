#pragma once
// The firing and striking loops of fighters, and the creation of an aimed projectile. They
// are the combat operations of GameManagers (which forwards to these) and run as routines on
// the fighter's controller.
//
// A loop re-reads the character's fields at every step and ends by raising the character's
// restart flag; it is never stopped from outside, so after a restart an old loop can run
// beside the new one until it loses its target. A loop whose character (or hub) has been
// destroyed simply ends.
#include <string>

#include "engine/core/component.h"
#include "engine/core/template_asset.h"

namespace cagebreak {

class Character;
class GameManagers;

inline constexpr float kPauseBeforeAttack = 0.015f;  // seconds, before every shot or strike
inline constexpr float kAimHeight = 1.5f;            // above the target's position
inline constexpr cb::Color kPlainPlayerBulletColor{0.5f, 0.5f, 0.5f, 1};

// A root clone of `projectile` at `position`, facing the target's aim point; nullptr when the
// template or the position is missing.
cb::SceneObject* InstantiateObjectAndLookAtTarget(cb::Scene& scene,
                                                  const cb::AssetRef<cb::TemplateAsset>& projectile,
                                                  const cb::SceneObject* position,
                                                  const cb::SceneObject* target);

// What the player's guns fire (its own loop and its shoulder guns): a rocket when the damage
// allows rockets, `rocketProbability` is not 0 and a draw in [0, rocketProbability) gives 0;
// otherwise a fire bullet once the damage allows it; otherwise a plain bullet.
struct PlayerShot {
  cb::AssetRef<cb::TemplateAsset> projectile;
  bool rocket = false;
  bool plain = false;
};
PlayerShot ChoosePlayerShot(GameManagers& gm, int32_t rocketProbability);

// A fresh projectile's links: its bullet looks at `target`, its mover reads the hub, and its
// first child (the body that hits) takes the shooter's `name`. Returns that child, or nullptr.
cb::SceneObject* LinkProjectile(cb::SceneObject& projectile, GameManagers& gm,
                                const cb::Ref<cb::SceneObject>& target, const std::string& name);
// Speed in world units per second; lifetime in seconds of flight.
void SetProjectileFlight(cb::SceneObject& projectile, float speed, float lifetime);

// One shot every 0.015 s + `delay` while the character has a target. `name` is the
// shooter's name ("Player", "Ally", "Enemy", "EnemyRocketLauncher", "Boss"; empty for none)
// and becomes the projectile's.
cb::Routine ShootObject(cb::Ref<GameManagers> hub, cb::Ref<Character> character, float delay,
                        std::string name);
// One strike every 0.015 s + `delay` while the target is within the squared `distance`.
cb::Routine MeleeAttackObject(cb::Ref<GameManagers> hub, cb::Ref<Character> character,
                              float delay, float distance);

// "MeleeAttackIndex" cycles 3 -> 2 -> 1 -> 3; values out of that range come back into it.
int32_t NextMeleeAttackIndex(int32_t current);

}  // namespace cagebreak
