/*
 * Moves this object onto the player each frame, eases the tracker point towards a target ahead,
 * then turns the follower's local position into a unit direction. Without a player the frame ends
 * before any of this.
 */
#include "game/player/directional_tracker.h"

#include "engine/core/scene.h"
#include "engine/math/smooth_damp.h"
#include "game/authoring_warning.h"
#include "game/player/player_controller.h"

namespace cagebreak {

namespace {
constexpr float kLookAhead = 2;  // world units ahead of the player
}

void DirectionalTracker::Describe(cb::TypeBuilder<DirectionalTracker>& t) {
  CB_FIELD(t, playerController);
  CB_FIELD(t, tracker);
  CB_FIELD(t, speed);
  CB_FIELD(t, normilizedDirection);
  CB_FIELD(t, trackFallower);
}

void DirectionalTracker::Update() {
  if (!playerController) {
    WarnMissingReference(*this, "playerController");
    return;
  }
  transform().SetPosition(playerController->transform().position());
  TrackDirectionMapping();
}

void DirectionalTracker::TrackDirectionMapping() {
  cb::Vec3 walk = playerController->normilizedDirection;
  // A walk of (0.6, 0, 0.8) gives (1.2, 0, 1.6); a zero walk gives the origin, so the point eases
  // back when the player stops.
  targetPosition = {kLookAhead * walk.x, 0, kLookAhead * walk.z};
  if (tracker) {
    float dt = scene().time().deltaTime();
    cb::Vec3 velocity;  // from rest every frame, by design: see `speed`
    cb::Transform& point = tracker->transform();
    point.SetLocalPosition(cb::SmoothDamp(point.localPosition(), targetPosition, velocity, dt * speed, dt));
  } else {
    WarnMissingReference(*this, "tracker");
  }
  if (!trackFallower) {
    WarnMissingReference(*this, "trackFallower");
    return;
  }
  // Still refreshed when the tracker is missing; a missing follower leaves the previous direction
  // in place.
  normilizedDirection = trackFallower->transform().localPosition().Normalized();
}

}  // namespace cagebreak
