/*
 * Adds the camera, light and render settings types to the type registry one by one; the asset
 * counterpart takes its library and registers nothing.
 */
#include "engine/render/register.h"

#include "engine/core/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/camera_shake.h"
#include "engine/render/light.h"
#include "engine/render/virtual_camera.h"

namespace cb {

void RegisterRenderTypes(TypeRegistry& registry) {
  registry.Add<Camera>();
  registry.Add<VirtualCamera>();
  registry.Add<CameraImpulseSource>();
  registry.Add<DirectionalLight>();
  registry.Add<RenderSettings>();
}

void RegisterRenderAssets(AssetLibrary&) {}

}  // namespace cb
