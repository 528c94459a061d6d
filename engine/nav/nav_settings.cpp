/*
 * Describes the navigation settings' fields and finds an agent type's build settings through two
 * lookups that call each other: the free one forwards to a non-null NavSettings, whose Find passes
 * null back for an unlisted id.
 */
#include "engine/nav/nav_settings.h"

namespace cb {

const EnumInfo& EnumInfoOf(NavCrowdSteering) {
  static const EnumInfo info{"NavCrowdSteering",
                             {{"Detour", int64_t(NavCrowdSteering::Detour)},
                              {"Engine", int64_t(NavCrowdSteering::Engine)}}};
  return info;
}

void NavSettings::Describe(TypeBuilder<NavSettings>& t) {
  CB_FIELD(t, agentTypes);
  CB_FIELD(t, maxAgentsPerMesh);
  CB_FIELD(t, buildThreads);
  CB_FIELD(t, avoidanceFocus);
  CB_FIELD(t, fineAvoidanceRadius);
  CB_FIELD(t, crowdSteering);
}

NavBuildSettings NavSettings::Find(int32_t agentTypeID) const {
  for (const NavBuildSettings& s : agentTypes)
    if (s.agentTypeID == agentTypeID) return s;
  return FindNavBuildSettings(nullptr, agentTypeID);
}

NavBuildSettings FindNavBuildSettings(const NavSettings* settings, int32_t agentTypeID) {
  if (settings) return settings->Find(agentTypeID);
  NavBuildSettings s;
  // Unlisted id 0 keeps the defaults under a valid id; an unlisted 3 becomes -1.
  s.agentTypeID = agentTypeID == 0 ? 0 : -1;
  return s;
}

}  // namespace cb
