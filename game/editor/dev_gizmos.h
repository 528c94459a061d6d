#pragma once
// The game's debug-drawing channels for the developer overlay (--dev).
namespace cb {
class GizmoChannels;
}

namespace cagebreak {

inline constexpr const char* kFieldsOfViewChannel = "fields of view";
inline constexpr const char* kTrajectoryChannel = "trajectory gizmo";

// Fields of view: each cone at eye height (its two edges and its arc) and a line to every
// target its last scan saw. The trajectory gizmo: every CurveController's path.
void AddGameDevGizmos(cb::GizmoChannels& channels);

}  // namespace cagebreak
