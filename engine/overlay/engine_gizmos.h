#pragma once
// The engine's own debug-drawing channels for the developer overlay.
namespace cb {

class GizmoChannels;

inline constexpr const char* kCollidersChannel = "colliders and trigger volumes";
inline constexpr const char* kNavMeshChannel = "navigation mesh";
inline constexpr const char* kNavPathsChannel = "navigation agents' paths";
inline constexpr const char* kCameraRigChannel = "camera rig";

// Colliders (green; trigger volumes yellow) as wire shapes; the navigation mesh's polygons
// (blue, the walkable border brighter); each navigation agent's path to
// its destination, re-asked from the mesh (cyan); the virtual cameras, the live one white,
// with lines to what they follow and look at.
void AddEngineGizmoChannels(GizmoChannels& channels);

}  // namespace cb
