#include "engine/nav/nav_agent.h"

#include "engine/core/scene.h"
#include "engine/nav/navigation_system.h"

namespace cb {

void NavAgent::Describe(TypeBuilder<NavAgent>& t) {
  t.Field("agentTypeID", &NavAgent::agentTypeID);
  t.Field("speed", &NavAgent::speed);
  t.Field("angularSpeed", &NavAgent::angularSpeed);
  t.Field("acceleration", &NavAgent::acceleration);
  t.Field("stoppingDistance", &NavAgent::stoppingDistance);
  t.Field("radius", &NavAgent::radius);
  t.Field("height", &NavAgent::height);
  t.Field("areaMask", &NavAgent::areaMask);
  t.Field("updatePosition", &NavAgent::updatePosition);
  t.Field("updateRotation", &NavAgent::updateRotation);
  t.Operation("ResetPath", &NavAgent::ResetPath);
}

NavigationSystem& NavAgent::system() const { return scene().Service<NavigationSystem>(); }

bool NavAgent::SetDestination(Vec3 target) { return system().SetDestination(*this, target); }
void NavAgent::ResetPath() { system().ResetPath(*this); }
bool NavAgent::Warp(Vec3 position) { return system().Warp(*this, position); }

float NavAgent::remainingDistance() const { return hasPath() ? remaining_ : 0.0f; }

void NavAgent::OnEnable() {
  if (!scene().dormant()) system().Register(*this);
}
void NavAgent::OnDisable() {
  if (NavigationSystem* s = scene().FindService<NavigationSystem>()) s->Unregister(*this);
}

}  // namespace cb
