#pragma once
// The camera rig: after every late update it steps the virtual camera of highest priority and
// puts the main camera on it, plus the camera shake. Scenes without a virtual camera keep
// their main camera where the game puts it (the shake still applies, and is removed again
// next frame).
#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/math/vector.h"

namespace cb {

class Camera;
class VirtualCamera;

class CameraBrain : public SceneService {
 public:
  explicit CameraBrain(Scene& scene) : SceneService(scene) {}

  void AfterLateUpdate() override;
  // The virtual camera that drives the main camera now, or nullptr.
  VirtualCamera* LiveVirtualCamera() const;

 private:
  Ref<VirtualCamera> lastLive_;
  Vec3 appliedShake_;  // last frame's shake, taken off again before the next one
  Ref<Camera> shaken_;
};

}  // namespace cb
