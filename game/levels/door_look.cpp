/*
 * Copies the barrier's state to the door's look each frame, by polling.
 */
#include "game/levels/door_look.h"

#include "engine/physics/collider.h"
#include "game/authoring_warning.h"

namespace cagebreak {

void DoorLook::Describe(cb::TypeBuilder<DoorLook>& t) {
  CB_FIELD(t, barrier);
  CB_FIELD(t, shutLook);
}

void DoorLook::LateUpdate() {
  if (!barrier || !shutLook) {
    WarnMissingReference(*this, barrier ? "shutLook" : "barrier");
    return;
  }
  const bool shut = !barrier->isTrigger;
  // Compared first, so SetActive runs only when the state changes.
  if (shutLook->activeSelf() != shut) shutLook->SetActive(shut);
}

}  // namespace cagebreak
