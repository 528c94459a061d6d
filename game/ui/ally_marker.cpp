#include "game/ui/ally_marker.h"

#include "game/combat/character.h"

namespace cagebreak {

void AllyMarker::Describe(cb::TypeBuilder<AllyMarker>& t) {
  CB_FIELD(t, character);
  CB_FIELD(t, disc);
}

// After the updates, so a fighter freed or killed this frame shows the right cue at once.
void AllyMarker::LateUpdate() {
  if (!disc) return;
  const Character* c = character.get();
  disc->SetEnabled(c && c->active && c->health > 0 && c->sceneObject().name() == "Ally");
}

}  // namespace cagebreak
