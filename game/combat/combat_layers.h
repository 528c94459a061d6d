#pragma once
// Scene layers the combat rules rely on; the scene's collision matrix gives them their roles.
namespace cagebreak {

inline constexpr int kPlayerLayer = 8;       // the player, set at every level start
inline constexpr int kWallLayer = 9;         // walls and the exit door: stop bullets, detonate rockets
inline constexpr int kDeadFighterLayer = 11; // every fighter once it has died

}  // namespace cagebreak
