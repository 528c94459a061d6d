#pragma once
// Scene services: the engine systems a scene runs (physics world, navigation, sound, input,
// renderer). The scene owns them, creates each on first use, calls them at fixed points of
// the frame in creation order, and destroys them after every scene object.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/frame_timings.h"

namespace cb {

class Scene;

class SceneService {
 public:
  explicit SceneService(Scene& scene) : scene_(scene) {}
  SceneService(const SceneService&) = delete;
  SceneService& operator=(const SceneService&) = delete;
  virtual ~SceneService() = default;

  Scene& scene() const { return scene_; }

  // Frame order: FrameBegin, then per physics step [components' FixedUpdate, FixedStep],
  // then Update, routines, AfterUpdate, LateUpdate, AfterLateUpdate, FrameEnd.
  virtual void FrameBegin() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void AfterUpdate() {}
  virtual void AfterLateUpdate() {}
  virtual void FrameEnd() {}
  virtual void ApplicationQuit() {}

  // For developer tools. The phase a service's own time belongs to in frame timings; none:
  // it counts in the pass it runs in.
  virtual std::optional<FramePhase> timingPhase() const { return std::nullopt; }
  // What the service keeps, by name ("bodies": 12), appended to `out`.
  virtual void ReportCounts(std::vector<std::pair<std::string, size_t>>& /*out*/) const {}

 private:
  Scene& scene_;
};

}  // namespace cb
