#include "game/ui/ally_marker.h"

#include <string_view>

#include "game/combat/character.h"

namespace cagebreak {

void AllyMarker::Describe(cb::TypeBuilder<AllyMarker>& t) {
  CB_FIELD(t, character);
  CB_FIELD(t, disc);
}

// After the updates, so a fighter freed or killed this frame shows the right cue at once.
void AllyMarker::LateUpdate() {
  cb::MeshRenderer* shown = disc.get();
  if (!shown) return;
  const Character* c = character.get();
  // The name first, as a view (the length first): most fighters are not allies, and for them
  // neither the name's letters nor the character's state are read.
  shown->SetEnabled(c && c->sceneObject().name() == std::string_view("Ally") && c->active && c->health > 0);
}

}  // namespace cagebreak
