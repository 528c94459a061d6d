#include "engine/core/component.h"

#include "engine/core/scene.h"

namespace cb {

static_assert(sizeof(Component) == 64, "the state the frame's passes read stays on the component's first cache line");

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed()) return;
  enabled_ = enabled;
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
