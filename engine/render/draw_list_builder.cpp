#include "engine/render/draw_list_builder.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <iostream>

#include "engine/core/scene.h"
#include "engine/mesh/renderer.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/image_asset.h"
#include "engine/ui/ui_system.h"

namespace cb {

size_t DrawList::instanceCount() const {
  size_t n = 0;
  for (const MeshBatch& b : batches) n += b.instances.size();
  return n;
}

size_t DrawList::drawCalls() const {
  size_t n = batches.size() + ui.batches.size() + (lines.empty() ? 0 : 1);
  if (shadows)
    for (const MeshBatch& b : batches) n += b.castShadows ? 1 : 0;
  return n;
}

namespace {

glm::mat4 ModelMatrix(const Transform& t) {
  Vec3 p = t.position();
  Quat q = t.rotation();
  Vec3 s = t.lossyScale();
  glm::mat4 m = glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = glm::vec4(p.x, p.y, p.z, 1);
  return m;
}

}  // namespace

std::shared_ptr<const Pixels> DrawListBuilder::TextureOf(Scene& scene, const Material& material) {
  if (material.texture.empty() || !scene.hasAssets()) return nullptr;
  auto found = textures_.find(material.texture);
  if (found != textures_.end()) return found->second;
  std::shared_ptr<const Pixels> pixels;
  try {
    pixels = scene.assets().Load<ImageAsset>(material.texture)->pixels;
  } catch (const AssetError& e) {
    // Said once per path; the surface is drawn in its colour alone.
    std::cerr << "material " << material.path() << ": " << e.what() << "\n";
  }
  textures_[material.texture] = pixels;
  return pixels;
}

void DrawListBuilder::Build(Scene& scene, Vec2 screen, DrawList& out) {
  out.screen = screen;
  out.batches.clear();
  out.lines.clear();
  out.ui.Clear();
  index_.clear();

  Camera* camera = FindMainCamera(scene);
  out.hasCamera = camera != nullptr;
  if (camera) {
    out.view = camera->ViewMatrix();
    out.projection = camera->ProjectionMatrix(screen.y > 0 ? screen.x / screen.y : 1);
    out.cameraPosition = camera->transform().position();
    out.cameraForward = camera->forward();
    out.clearColor = camera->backgroundColor;
  }

  const RenderSettings* settings = scene.FindComponent<RenderSettings>();
  RenderSettings defaults;
  if (!settings) settings = &defaults;
  out.ambient = settings->ambientColor;
  out.shadowDistance = settings->shadowDistance;
  out.hasLight = false;
  out.shadows = false;
  for (const DirectionalLight* light : scene.FindComponents<DirectionalLight>()) {
    if (!light->enabled()) continue;
    out.hasLight = true;
    Vec3 d = light->transform().forward().Normalized();
    out.lightDirection = d == Vec3{} ? Vec3{0, -1, 0} : d;
    out.lightColor = light->color * light->intensity;
    out.shadows = light->shadows && out.hasCamera;
    break;
  }

  // Opaque batches first; transparent ones are gathered aside and appended.
  std::vector<MeshBatch> transparent;
  std::unordered_map<Key, size_t, KeyHash> transparentIndex;
  for (Renderer* r : scene.FindComponents<Renderer>()) {
    if (!r->enabled() || !r->mesh) continue;
    Material* material = r->material();
    Key key{r->mesh.get(), material, r->castShadows};
    bool isTransparent = material && material->transparent;
    auto& index = isTransparent ? transparentIndex : index_;
    auto& list = isTransparent ? transparent : out.batches;
    auto [it, fresh] = index.try_emplace(key, list.size());
    if (fresh) {
      MeshBatch b;
      b.mesh = r->mesh.shared();
      if (material) {
        b.material = r->materials.front().shared();
        b.texture = TextureOf(scene, *material);
      }
      b.castShadows = r->castShadows;
      list.push_back(std::move(b));
    }
    list[it->second].instances.push_back({ModelMatrix(r->transform()), r->tint});
  }
  for (MeshBatch& b : transparent) out.batches.push_back(std::move(b));

  if (settings->drawGizmos) {
    DebugDraw& draw = scene.Service<DebugDraw>();
    for (Component* c : scene.FindComponents<Component>())
      if (auto* g = dynamic_cast<GizmoDrawer*>(c); g && c->enabled()) g->OnDrawGizmos(draw);
  }
  if (DebugDraw* draw = scene.FindService<DebugDraw>()) {
    out.lines = draw->lines();
    draw->Clear();
  }
  scene.Service<UISystem>().BuildDrawList(out.ui);
}

}  // namespace cb
