#pragma once
// Everything that differs between the kinds of non-player fighter, in one table: the name the
// rest of the game recognises the kind by, body size, which weapons show, animation style,
// speed, stopping distance, vision, material, maximum health, the movement routine with its
// parameters, and the firing or striking loop. Tuning values are named as members of the hub
// and read at the moment of use, so a table row never holds a number that the scene tunes.
#include "engine/math/vector.h"
#include "game/ai/ai_type.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

enum class MovementRoutine { FollowPlayer, SpotAndFollowPlayer, CircleAroundPlayer, RandomPatrol };
enum class AttackLoop { None, Shoot, Melee };

using HubFloat = float GameManagers::*;
using HubInt = int32_t GameManagers::*;
using HubVec3 = cb::Vec3 GameManagers::*;
using HubMaterial = MaterialAsset GameManagers::*;

struct AITypeParameters {
  AIType type;
  // Scene-object name; an Ally keeps "AllyDeactivated" until it is freed.
  const char* name;
  float uiGroupAlpha;  // the overhead display's alpha on applying the type
  HubVec3 size;        // nullptr: (1, 1, 1)
  HubFloat speed;
  bool weaponActive, meleeActive, rocketLauncherActive;
  bool isMeleePatrol, isMelee, isPeasant;  // animation booleans
  float stoppingDistance;                   // a literal, not tuning
  HubFloat viewRadius;
  HubMaterial material;
  bool applyMaterial;  // otherwise the spawner's material stays
  HubFloat spotAngle;  // unused by Ally, which never spots
  HubFloat maximumHealth;

  MovementRoutine movement;
  AIType patrolBecomes;  // RandomPatrol: the attack type once a target is found

  AttackLoop loop;
  HubFloat loopDelay;
  const char* shooterName;  // Shoot: the projectiles' name
  HubFloat meleeDistance;   // Melee: squared reach

  // CircleAroundPlayer: the holder beside the target (nullptr: none) and its radius; the
  // per-leg parameters apply to every type (the plain enemy's serve the others).
  const char* circleHolderName;
  HubFloat circlePointsRadius;
  HubFloat circleRandomRange;
  HubFloat circlePointStopDistance;
  HubInt circleChangePositionProbability;

  // SpotAndFollowPlayer: inside the (squared) flee distance the chase aims at the target's
  // position + its forward x multiplier.
  HubFloat fleeDistance;
  HubFloat backwardsMultiplier;

  // RandomPatrol: offsets from the original position, stop distance (squared), pause.
  HubInt patrolMinimumRandomPosition;
  HubInt patrolMaximumRandomPosition;
  HubFloat patrolStopDistance;
  HubFloat patrolWaitTime;
};

// The row of a type; an out-of-range value gets the plain enemy's row.
const AITypeParameters& ParametersOf(AIType type);

// Reads a hub value named by a row (0 / (1,1,1) for none).
inline float Read(const GameManagers& gm, HubFloat f) { return f ? gm.*f : 0.0f; }
inline int32_t Read(const GameManagers& gm, HubInt f) { return f ? gm.*f : 0; }
inline cb::Vec3 ReadSize(const GameManagers& gm, HubVec3 f) { return f ? gm.*f : cb::Vec3{1, 1, 1}; }

}  // namespace cagebreak
