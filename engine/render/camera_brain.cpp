#include "engine/render/camera_brain.h"

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/camera_shake.h"
#include "engine/render/virtual_camera.h"

namespace cb {

VirtualCamera* CameraBrain::LiveVirtualCamera() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : scene().FindComponents<VirtualCamera>())
    if (v->enabled() && (!best || v->priority > best->priority)) best = v;
  return best;
}

void CameraBrain::AfterLateUpdate() {
  Camera* camera = FindMainCamera(scene());
  // Undo last frame's shake so it never accumulates into the camera's own position.
  if (shaken_ && shaken_.get() == camera)
    camera->transform().SetPosition(camera->transform().position() - appliedShake_);
  shaken_.Reset();
  appliedShake_ = {};

  VirtualCamera* live = LiveVirtualCamera();
  if (live) {
    // A camera that takes over starts on its target instead of gliding in from afar.
    if (lastLive_.get() != live) live->Snap();
    live->Step(scene().time().deltaTime());
  }
  lastLive_ = live;
  if (!camera) return;
  if (live && &live->sceneObject() != &camera->sceneObject())
    camera->transform().SetPositionAndRotation(live->transform().position(),
                                               live->transform().rotation());

  CameraShake* shake = scene().FindService<CameraShake>();
  if (!shake) return;
  Vec3 offset = shake->Offset(scene().time().time());
  if (offset == Vec3{}) return;
  camera->transform().SetPosition(camera->transform().position() + offset);
  appliedShake_ = offset;
  shaken_ = camera;
}

}  // namespace cb
