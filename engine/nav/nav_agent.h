#pragma once
// A navigation agent: moves its scene object over the navigation mesh towards a destination,
// steering around other agents (DetourCrowd), every frame after the routines run. Agents far
// from NavSettings.avoidanceFocus, and standing ones, are steered every few frames and move
// on by their last chosen velocity in between.
//
// The object's transform follows the agent while updatePosition is on; moving the transform
// from elsewhere then moves the agent with it: a move within the agent's radius (a push)
// slides it along the mesh and keeps its path, a longer one puts it on the nearest point of
// the mesh and plans its path again. With updatePosition
// off the agent goes on moving on its own and the transform is left to its caller; `Warp`
// puts both in one place again. Disabling the agent drops its path and takes it off the mesh;
// enabling it snaps it (and its object) onto the nearest mesh point.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace cb {

class NavigationSystem;

class NavAgent : public Component {
  CB_COMPONENT(NavAgent, Component)
 public:
  // Which build settings' meshes the agent walks on.
  int32_t agentTypeID = 0;
  float speed = 3.5f;           // world units per second, the most the agent moves
  float angularSpeed = 120.0f;  // degrees per second, turning to face its motion
  float acceleration = 8.0f;    // world units per second squared
  // The agent stops once its path to the destination is this short.
  float stoppingDistance = 0.0f;
  // Its footprint for steering, scaled by the object's scale (x and z for the radius, y for
  // the height).
  float radius = 0.5f;
  float height = 2.0f;
  // Areas the agent may walk (bit i: area i; -1 all).
  int32_t areaMask = -1;
  bool updatePosition = true;
  bool updateRotation = true;

  // Starts moving to the point of the mesh nearest `target`. False when the agent is not on
  // the mesh (disabled, or no mesh near it) or no mesh is near the target.
  bool SetDestination(Vec3 target);
  // Drops the path; the agent slows to a stop.
  void ResetPath();
  // Puts the agent, and its object, at the mesh point nearest `position`; drops the path.
  // False (and nothing moves) when no mesh is near.
  bool Warp(Vec3 position);

  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  bool hasPath() const { return hasDestination_ && isOnNavMesh(); }
  // The mesh point it walks to (the destination snapped to the mesh).
  Vec3 destination() const { return target_; }
  // The point SetDestination was last given, before snapping.
  Vec3 requestedDestination() const { return requested_; }
  // Along the path: the distance still to walk, 0 with no path.
  float remainingDistance() const;
  // World units per second, as the agent moved in its last step.
  Vec3 velocity() const { return velocity_; }
  // Where the agent is on the mesh; differs from the transform while updatePosition is off.
  Vec3 nextPosition() const { return position_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  NavigationSystem& system() const;

  // Run-time state, kept by NavigationSystem; never described (a clone starts off the mesh).
  uint32_t instance_ = 0;  // NavMeshInstance id the agent is on, 0 when none
  int crowdIndex_ = -1;    // index in that instance's crowd
  bool hasDestination_ = false;
  bool arrived_ = false;
  Vec3 requested_;          // what SetDestination was given, re-snapped after mesh changes
  Vec3 target_;             // the requested point on the mesh
  Vec3 position_;           // the agent's own position on the mesh
  Vec3 velocity_;
  float remaining_ = 0;
  uint32_t writtenVersion_ = 0;  // transform version after our last write
  Vec3 writtenPosition_;         // the world position the object was last seen or put at
  bool steeredSinceRequest_ = false;  // the crowd has steered it since its target last changed
};

}  // namespace cb
