#pragma once
// The vision cone of a fighter or a shoulder gun. Every 0.35 s it lists the objects whose
// colliders lie within a radius of the eye, inside a cone around the owner's forward
// direction and in clear line of sight. It only finds; the owners choose from the list.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/layer_mask.h"

namespace cagebreak {

class GameManagers;

class FieldOfView : public cb::Component {
  CB_COMPONENT(FieldOfView, cb::Component)
 public:
  static constexpr float kScanInterval = 0.35f;  // seconds of game time between scans
  // The eye above the owner's position, world units; targets are looked at this much above
  // their own position too.
  static constexpr float kEyeHeight = 1.693f;

  cb::Ref<GameManagers> gameManagers;  // filled by the owners; the scan does not read it
  float viewRadius = 0;                // world units
  float viewAngle = 0;                 // full opening of the cone, degrees
  cb::LayerMask targetMask;
  cb::LayerMask obstacleMask;
  // The last scan's result, cleared and refilled in place by every scan. Between scans it
  // may name objects destroyed since; they test as absent.
  std::vector<cb::Ref<cb::SceneObject>> visibleTargets;

  void Start() override;

  // Scans forever, once every `delay` seconds; the first scan comes one delay after starting.
  cb::Routine FindTargetsWithDelay(float delay);
  void FindVisibleTargets();
  // The horizontal unit direction of a compass angle (degrees, clockwise from +z seen from
  // above); not global: relative to the owner's yaw.
  cb::Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;
};

}  // namespace cagebreak
