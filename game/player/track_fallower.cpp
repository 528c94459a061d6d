#include "game/player/track_fallower.h"

#include "game/authoring_warning.h"

namespace cagebreak {

void TrackFallower::Describe(cb::TypeBuilder<TrackFallower>& t) { t.Field("tracker", &TrackFallower::tracker); }

void TrackFallower::Update() {
  if (!tracker) {
    WarnMissingReference(*this, "tracker");
    return;
  }
  transform().SetPosition(tracker->transform().position());
}

}  // namespace cagebreak
