/*
 * Implements the parts of Component that need the full Scene: returning a deleted component's
 * storage slot, switching it on and off, and handing routines to the scene's scheduler.
 */
#include "engine/core/component.h"

#include "engine/core/scene.h"

namespace cb {

static_assert(sizeof(Component) == 64, "the state the frame's passes read stays on the component's first cache line");

void Component::operator delete(Component* c, std::destroying_delete_t) {
  // The slot starts at the whole object, which is not this base when another base comes first.
  void* slot = dynamic_cast<void*>(c);
  // A destroying delete runs the destructor itself, so whatever is needed afterwards is read from
  // the component first.
  Scene& scene = c->scene();
  const uint16_t pool = c->pool_;
  c->~Component();
  scene.FreeComponentSlot(pool, slot);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed()) return;
  enabled_ = enabled;
  // The frame's passes test only this cached flag, so it has to follow enabled_.
  RefreshRunsInPasses();
  scene().OnEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (scene().dormant()) return {};
  return scene().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle h) { scene().routines().Stop(h); }

void Component::StopAllRoutines() { scene().routines().StopAll(*this); }

bool Component::IsRunning(RoutineHandle h) const { return scene().routines().IsRunning(h); }

}  // namespace cb
