/*
 * Lists the build settings for reflection and checks their values. The checks run in order and
 * stop at the first failure, so a record with several bad fields reports them one at a time.
 */
#include "engine/nav/nav_build_settings.h"

#include <cmath>

namespace cb {

void NavBuildSettings::Describe(TypeBuilder<NavBuildSettings>& t) {
  CB_FIELD(t, agentTypeID);
  CB_FIELD(t, agentRadius);
  CB_FIELD(t, agentHeight);
  CB_FIELD(t, agentClimb);
  CB_FIELD(t, agentSlope);
  CB_FIELD(t, cellSize);
  CB_FIELD(t, cellHeight);
  CB_FIELD(t, tileSize);
  CB_FIELD(t, minRegionArea);
}

std::string NavBuildSettings::Problem() const {
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  if (agentTypeID < 0)
    return "these are the settings of an unregistered agent type (agentTypeID " +
           std::to_string(agentTypeID) + "): add the type to the scene's NavSettings.agentTypes";
  if (!positive(cellSize)) return "cellSize must be > 0 (try agentRadius / 3)";
  if (!positive(cellHeight)) return "cellHeight must be > 0 (try cellSize / 2)";
  if (!positive(agentHeight)) return "agentHeight must be > 0";
  // Zero is allowed here, unlike for the sizes above. Infinity passes the >= 0 test, so isfinite
  // has to refuse it.
  if (!(agentRadius >= 0) || !std::isfinite(agentRadius)) return "agentRadius must be >= 0";
  if (!(agentClimb >= 0) || !std::isfinite(agentClimb)) return "agentClimb must be >= 0";
  // The range is negated as a whole so that NaN, which fails both comparisons, is refused too;
  // 89.9 passes and 90 does not.
  if (!(agentSlope >= 0 && agentSlope < 90)) return "agentSlope must be in [0, 90) degrees";
  if (tileSize < 16 || tileSize > 1024) return "tileSize must be 16..1024 cells";
  if (!(minRegionArea >= 0) || !std::isfinite(minRegionArea)) return "minRegionArea must be >= 0";
  return {};
}

}  // namespace cb
