#pragma once
// How navigation mesh data is built for one kind of agent. The scene registers one record per
// agent type id on its NavSettings; agent type 0 always exists and fits a standing fighter.
#include <cstdint>
#include <string>

#include "engine/core/reflection.h"

namespace cb {

struct NavBuildSettings {
  CB_RECORD(NavBuildSettings)

  // -1 names no registered type (what a lookup of an unknown id gives back).
  int32_t agentTypeID = 0;
  // World units. The walkable surface keeps this far from walls and drops.
  float agentRadius = 0.5f;
  // Space an agent needs above the floor; lower overhangs cut the surface away.
  float agentHeight = 2.0f;
  // Highest step an agent walks up (kerbs, stair steps, the lip of a ramp).
  float agentClimb = 0.75f;
  // Steepest walkable slope, degrees from the horizontal.
  float agentSlope = 45.0f;
  // Voxel size across and up. A third of the radius keeps corridors one fighter wide.
  float cellSize = 0.5f / 3.0f;
  float cellHeight = 0.1f;
  // Tile edge in cells. Builds reuse every tile whose input did not change, so smaller tiles
  // make a local change cheaper; each tile also rebuilds a border, so very small ones waste.
  int32_t tileSize = 64;
  // Islands of walkable surface smaller than this (square world units) are dropped: table tops
  // and the tops of crates are not places to walk to.
  float minRegionArea = 2.0f;

  bool valid() const { return agentTypeID >= 0; }
  // What is wrong with these values, naming the field and the fix, or "" when sound.
  std::string Problem() const;
  bool operator==(const NavBuildSettings&) const = default;
};

}  // namespace cb
