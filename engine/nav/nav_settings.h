#pragma once
// The scene's navigation settings: build settings per agent type id, and the size of the
// crowd that moves agents. Put one on a settings object of the scene; without one, agent
// type 0 uses the NavBuildSettings defaults.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_build_settings.h"

namespace cb {

constexpr int32_t kDefaultNavBuildThreads = 4;
constexpr int32_t kInitialCrowdSize = 256;
constexpr float kDefaultFineAvoidanceRadius = 20.0f;

// Which loop steers the crowd: Detour's own crowd, or the engine's (the same rules and the same
// neighbours with less work per agent: no per-frame path re-checks on meshes that never
// change, no velocity sampling with nothing near to avoid). A dense crowd walks at the same
// pace under either. Detour's stays the default: under the engine's loop the shipped game's
// fighters press into each other more, and over ten minutes of play the extra contacts cost
// the physics step more than the loop saves.
enum class NavCrowdSteering : int32_t { Detour, Engine };
const EnumInfo& EnumInfoOf(NavCrowdSteering);
constexpr NavCrowdSteering kDefaultCrowdSteering = NavCrowdSteering::Detour;

class NavSettings : public Component {
  CB_COMPONENT(NavSettings, Component)
 public:
  // One record per agent type id. An id listed twice uses its first record. Type 0 need not
  // be listed: it then has the defaults, which fit the game's fighters.
  std::vector<NavBuildSettings> agentTypes;
  // Agents moved at once on one navigation mesh instance; more are left off the mesh with
  // a message that names this field. 0 (the default): the crowd starts with room for
  // kInitialCrowdSize and doubles whenever an agent finds it full, so a scene of any size fits.
  int32_t maxAgentsPerMesh = 0;
  // Threads that build tiles during one build (the main thread waits for them). The result is
  // the same for any count; four cut a section's load to about a third on a phone-sized CPU.
  int32_t buildThreads = kDefaultNavBuildThreads;
  // Steering around other agents samples many velocities for agents within
  // fineAvoidanceRadius (world units) of avoidanceFocus, the object a player watches; farther
  // agents sample a coarse pattern that costs about a fifth as much, and are steered every
  // fourth frame (beyond twice the radius every eighth), moving on by their last chosen
  // velocity in between. Standing agents (arrived, or with no destination) sample nothing,
  // as they only keep still, and are steered every eighth frame. Without a focus every agent
  // with a destination steers finely, and every frame while it walks.
  Ref<SceneObject> avoidanceFocus;
  float fineAvoidanceRadius = kDefaultFineAvoidanceRadius;
  // Read when a crowd is made: for a mesh added, or a crowd grown, after it changes.
  NavCrowdSteering crowdSteering = kDefaultCrowdSteering;

  // The record for `agentTypeID`: the listed one, the defaults for 0, or one whose
  // agentTypeID is -1 (invalid) when the id is unknown.
  NavBuildSettings Find(int32_t agentTypeID) const;
};

// The same lookup when a scene may have no NavSettings at all.
NavBuildSettings FindNavBuildSettings(const NavSettings* settings, int32_t agentTypeID);

}  // namespace cb
