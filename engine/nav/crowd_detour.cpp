// Detour's own crowd behind the engine's Crowd interface.
#include <DetourCrowd.h>

#include "engine/nav/crowd.h"
#include "engine/nav/steering_crowd.h"

namespace cb::nav_detail {
namespace {

// Passes each call on to the one dtCrowd it owns. Agent indices and filter slots are Detour's own,
// and the pointers handed out lead into that crowd, so they must not outlive this object.
class DetourCrowd final : public Crowd {
 public:
  ~DetourCrowd() override { dtFreeCrowd(crowd_); }

  bool init(int maxAgents, float maxAgentRadius, dtNavMesh* nav) override {
    // The allocation is tested here alone, and a failed one makes init return false. The other
    // methods use the pointer unchecked, so they need an init that returned true.
    return crowd_ && crowd_->init(maxAgents, maxAgentRadius, nav);
  }
  int getAgentCount() const override { return crowd_->getAgentCount(); }
  int addAgent(const float* pos, const dtCrowdAgentParams* params) override { return crowd_->addAgent(pos, params); }
  void removeAgent(int index) override { crowd_->removeAgent(index); }
  const dtCrowdAgent* getAgent(int index) const override { return crowd_->getAgent(index); }
  dtCrowdAgent* getEditableAgent(int index) override { return crowd_->getEditableAgent(index); }
  void updateAgentParameters(int index, const dtCrowdAgentParams* params) override {
    crowd_->updateAgentParameters(index, params);
  }
  bool requestMoveTarget(int index, dtPolyRef ref, const float* pos) override {
    return crowd_->requestMoveTarget(index, ref, pos);
  }
  bool requestMoveVelocity(int index, const float* vel) override { return crowd_->requestMoveVelocity(index, vel); }
  bool resetMoveTarget(int index) override { return crowd_->resetMoveTarget(index); }
  const dtQueryFilter* getFilter(int slot) const override { return crowd_->getFilter(slot); }
  dtQueryFilter* getEditableFilter(int slot) override { return crowd_->getEditableFilter(slot); }
  const dtObstacleAvoidanceParams* getObstacleAvoidanceParams(int slot) const override {
    return crowd_->getObstacleAvoidanceParams(slot);
  }
  void setObstacleAvoidanceParams(int slot, const dtObstacleAvoidanceParams* params) override {
    crowd_->setObstacleAvoidanceParams(slot, params);
  }
  // The null is Detour's optional debug output, which this interface has no way to ask for.
  void update(float dt) override { crowd_->update(dt, nullptr); }

 private:
  // Allocated with the object but without room for agents until init is called; the destructor
  // frees it.
  dtCrowd* crowd_ = dtAllocCrowd();
};

}  // namespace

// The caller owns the result and still has to call init on it, as nothing here does. Every kind
// other than Engine gets Detour's crowd.
std::unique_ptr<Crowd> MakeCrowd(CrowdKind kind) {
  if (kind == CrowdKind::Engine) return std::make_unique<SteeringCrowd>();
  return std::make_unique<DetourCrowd>();
}

}  // namespace cb::nav_detail
