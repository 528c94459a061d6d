#include "engine/nav/nav_agent.h"

#include "engine/core/scene.h"
#include "engine/nav/navigation_system.h"

namespace cb {

void NavAgent::Describe(TypeBuilder<NavAgent>& t) {
  CB_FIELD(t, agentTypeID);
  CB_FIELD(t, speed);
  CB_FIELD(t, angularSpeed);
  CB_FIELD(t, acceleration);
  CB_FIELD(t, stoppingDistance);
  CB_FIELD(t, radius);
  CB_FIELD(t, height);
  CB_FIELD(t, areaMask);
  CB_FIELD(t, updatePosition);
  CB_FIELD(t, updateRotation);
  t.Operation("ResetPath", &NavAgent::ResetPath);
}

NavigationSystem& NavAgent::system() const { return scene().Service<NavigationSystem>(); }

bool NavAgent::SetDestination(Vec3 target) { return system().SetDestination(*this, target); }
void NavAgent::ResetPath() {
  // Without a destination the crowd holds no target for the agent either, so there is nothing
  // to drop. Fighters waiting in a loop call this every frame; they skip the service lookup.
  if (!hasDestination_) return;
  system().ResetPath(*this);
}
bool NavAgent::Warp(Vec3 position) { return system().Warp(*this, position); }

float NavAgent::remainingDistance() const { return hasPath() ? remaining_ : 0.0f; }

void NavAgent::OnEnable() {
  if (!scene().dormant()) system().Register(*this);
}
void NavAgent::OnDisable() {
  if (NavigationSystem* s = scene().FindService<NavigationSystem>()) s->Unregister(*this);
}

}  // namespace cb
