#pragma once
// Navigation mesh data as a file (.navmesh), so a scene can assign data built ahead of time.
// Layout, little-endian: "CBNAVMSH", format version, the build settings, the box, the tile
// grid, then per tile its coordinates, input hash, polygon count and Detour bytes, and last a
// checksum of everything before it. Detour tile bytes are in the machine's own byte order and
// Detour's tile format version; files from another format are refused, not guessed at.
#include <memory>
#include <string>
#include <string_view>

#include "engine/nav/nav_mesh_data.h"

namespace cb {

std::string WriteNavMeshData(const NavMeshData& data);
// Throws AssetError "<name>: <what is wrong>" for a file that is not sound.
std::shared_ptr<NavMeshData> ReadNavMeshData(std::string_view bytes, const std::string& name);

}  // namespace cb
