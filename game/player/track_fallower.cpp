/*
 * Puts its own object at the tracker object's world position on each update; without a tracker it
 * warns and stays put.
 */
#include "game/player/track_fallower.h"

#include "game/authoring_warning.h"

namespace cagebreak {

void TrackFallower::Describe(cb::TypeBuilder<TrackFallower>& t) { CB_FIELD(t, tracker); }

void TrackFallower::Update() {
  if (!tracker) {
    WarnMissingReference(*this, "tracker");
    return;
  }
  transform().SetPosition(tracker->transform().position());
}

}  // namespace cagebreak
