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
  // A view compares the length first: the other kinds' names are not read.
  shown->SetEnabled(c && c->active && c->health > 0 && c->sceneObject().name() == std::string_view("Ally"));
}

}  // namespace cagebreak
