/*
 * Turns a scene into a flat list of what to draw. Build sorts the enabled components by kind, sets
 * up camera and light, then culls the renderers against the camera's frustum and groups them into
 * batches. Particles, debug lines and UI follow, each from its own source. The camera must be
 * settled first, since culling, shadows and the particle quads all read the view stored in the
 * output.
 */
#include "engine/render/draw_list_builder.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/core/scene.h"
#include "engine/fx/particle_effect.h"
#include "engine/mesh/renderer.h"
#include "engine/render/camera.h"
#include "engine/render/gizmo_channels.h"
#include "engine/render/light.h"
#include "engine/ui/image_asset.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace cb {

size_t DrawList::instanceCount() const {
  size_t n = 0;
  for (const MeshBatch& b : batches) n += b.instances.size();
  return n;
}

// Three batches, two of them casting shadows, with one particle batch, five debug lines and two UI
// batches give 3 + 1 + 2 + 1 + 2 = 9 calls.
size_t DrawList::drawCalls() const {
  size_t n = batches.size() + particleBatches.size() + ui.batches.size() + (lines.empty() ? 0 : 1);
  if (shadows)
    for (const MeshBatch& b : batches) n += b.castShadows ? 1 : 0;
  return n;
}

namespace {

// Scaling the rotation's columns and then writing the position into the last one equals
// translation * rotation * scale. The column lengths remain the axis scales, which the culling in
// Build reads back.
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

// A white dot whose alpha falls off smoothly towards its rim.
std::shared_ptr<const Pixels> MakeParticleDot() {
  auto p = std::make_shared<Pixels>();
  constexpr int kSide = 32;
  p->width = p->height = kSide;
  p->rgba.assign(kSide * kSide * 4, 255);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
      float d = std::sqrt(dx * dx + dy * dy);
      // A smoothstep of the distance to the rim. The factor 1.5 below, capped at 1, widens the
      // solid core: at half the radius a is 0.5, so alpha is 0.75, stored as 191.
      float a = d >= 1 ? 0 : (1 - d) * (1 - d) * (3 - 2 * (1 - d)) ;
      p->rgba[(y * kSide + x) * 4 + 3] = static_cast<uint8_t>(std::lround(std::min(1.0f, a * 1.5f) * 255));
    }
  return p;
}

// The six planes of a view-projection's frustum, each (normal, distance) with the inside
// where dot(normal, p) + distance >= 0.
struct Frustum {
  glm::vec4 planes[6];

  // A point is inside when -w <= x <= w in clip space, and likewise for y and z. Each half of that
  // test is the fourth matrix row plus or minus another row. glm indexes by column first, so the
  // rows are collected by hand.
  explicit Frustum(const glm::mat4& m) {
    glm::vec4 rows[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]}, {m[0][1], m[1][1], m[2][1], m[3][1]},
                         {m[0][2], m[1][2], m[2][2], m[3][2]}, {m[0][3], m[1][3], m[2][3], m[3][3]}};
    for (int i = 0; i < 3; ++i) {
      planes[i * 2] = rows[3] + rows[i];
      planes[i * 2 + 1] = rows[3] - rows[i];
    }
    // Unit normals make the plane distances world units, which SphereOutside needs to compare them
    // with a radius.
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  }
  // Errs towards drawing: a sphere near a frustum corner can be out of view without lying wholly
  // behind one plane, and is then kept.
  bool SphereOutside(glm::vec3 c, float r) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return true;
    return false;
  }
};

}  // namespace

void DrawListBuilder::AddParticles(DrawList& out) {
  out.particleVertices.clear();
  out.particleBatches.clear();
  if (!out.hasCamera) return;
  if (!particleDot_) particleDot_ = MakeParticleDot();
  out.particleTexture = particleDot_;
  // Quads face the camera: spanned by its right and up vectors.
  Vec3 right{out.view[0][0], out.view[1][0], out.view[2][0]};
  // A view matrix holds the camera's axes in the rows of its rotation part, hence the fixed second
  // index.
  Vec3 up{out.view[0][1], out.view[1][1], out.view[2][1]};
  for (const ParticleEffect* effect : effects_) {
    if (effect->particles().empty()) continue;
    // The start is noted before any quad is added and the count is filled in afterwards; three
    // particles make 18 vertices.
    ParticleBatch batch{effect->additive, out.particleVertices.size(), 0};
    for (const Particle& p : effect->particles()) {
      Vec3 c = effect->ParticleWorldPosition(p);
      float h = p.size * 0.5f;
      Vec3 a = c - right * h - up * h, b = c + right * h - up * h, d = c - right * h + up * h,
           e = c + right * h + up * h;
      // Two triangles, a-b-e and a-e-d, share the diagonal from bottom left to top right.
      out.particleVertices.insert(out.particleVertices.end(),
                                  {{a, {0, 0}, p.color}, {b, {1, 0}, p.color}, {e, {1, 1}, p.color},
                                   {a, {0, 0}, p.color}, {e, {1, 1}, p.color}, {d, {0, 1}, p.color}});
    }
    batch.vertexCount = out.particleVertices.size() - batch.firstVertex;
    out.particleBatches.push_back(batch);
  }
}

// Called once per new batch, not per object. A scene without assets returns null before the table
// is touched, so the path can still be loaded later.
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
  // A failed load is stored as null too, which stops the file being tried again every frame.
  textures_[material.texture] = pixels;
  return pixels;
}

void DrawListBuilder::Build(Scene& scene, Vec2 screen, DrawList& out) {
  // One pass over the scene's components sorts out what the frame needs; reflection's type
  // chain is far cheaper to test than a dynamic_cast per component per kind.
  renderers_.clear();
  effects_.clear();
  const RenderSettings* settings = nullptr;
  const DirectionalLight* light = nullptr;
  Camera* tagged = nullptr;
  Camera* firstCamera = nullptr;
  const TypeInfo& rendererType = TypeOf<Renderer>();
  // Kept in a member because the gizmo pass walks the same components again.
  components_ = scene.FindComponents<Component>();
  for (Component* c : components_) {
    if (!c->enabled()) continue;
    const TypeInfo& t = c->type();
    if (t.IsA(rendererType)) {
      renderers_.push_back(static_cast<Renderer*>(c));
    } else if (t.IsA(TypeOf<ParticleEffect>())) {
      effects_.push_back(static_cast<const ParticleEffect*>(c));
    } else if (t.IsA(TypeOf<Camera>())) {
      auto* cam = static_cast<Camera*>(c);
      if (!firstCamera) firstCamera = cam;
      if (!tagged && c->sceneObject().CompareTag("MainCamera")) tagged = cam;
    } else if (t.IsA(TypeOf<DirectionalLight>())) {
      if (!light) light = static_cast<const DirectionalLight*>(c);
    } else if (t.IsA(TypeOf<RenderSettings>())) {
      if (!settings) settings = static_cast<const RenderSettings*>(c);
    }
  }
  out.screen = screen;
  out.batches.clear();
  out.lines.clear();
  out.ui.Clear();
  // The indices point into last frame's batches, which were just cleared, so they must go as well.
  index_.clear();

  Camera* camera = tagged ? tagged : firstCamera;  // as FindMainCamera chooses
  out.hasCamera = camera != nullptr;
  if (camera) {
    out.view = camera->ViewMatrix();
    out.projection = camera->ProjectionMatrix(screen.y > 0 ? screen.x / screen.y : 1);
    out.cameraPosition = camera->transform().position();
    out.cameraForward = camera->forward();
    out.clearColor = camera->backgroundColor;
  }

  // Stands in when the scene has no enabled settings; it lives until the end of Build because
  // settings may point to it.
  RenderSettings defaults;
  if (!settings) settings = &defaults;
  out.ambient = settings->ambientColor;
  out.shadowDistance = settings->shadowDistance;
  out.hasLight = false;
  out.shadows = false;
  if (light) {
    out.hasLight = true;
    Vec3 d = light->transform().forward().Normalized();
    // A forward of zero length would give no direction at all, so such a light shines straight
    // down.
    out.lightDirection = d == Vec3{} ? Vec3{0, -1, 0} : d;
    out.lightColor = light->color * light->intensity;
    out.shadows = light->shadows && out.hasCamera;
  }

  // Objects wholly outside the camera's view are left out (level sections laid end to end are
  // mostly off screen). Shadow casters get a margin so those just outside still cast into it.
  const Frustum frustum(out.projection * out.view);
  // A shadow distance of 40 adds 10 units to each caster's radius.
  const float casterMargin = out.shadows ? out.shadowDistance * 0.25f : 0.0f;

  // Opaque batches first; transparent ones are gathered aside and appended.
  std::vector<MeshBatch> transparent;
  std::unordered_map<Key, size_t, KeyHash> transparentIndex;
  for (Renderer* r : renderers_) {
    if (!r->mesh) continue;
    Material* material = r->material();
    const bool isTransparent = material && material->transparent;
    // See-through surfaces cast no shadow: the shadow pass draws only the batches marked here.
    const bool casts = r->castShadows && !isTransparent;
    glm::mat4 model = ModelMatrix(r->transform());
    // Without a camera there is no view to test against, and a mesh with empty bounds has no size
    // to test, so both skip the culling.
    if (out.hasCamera && !r->mesh->bounds.empty()) {
      const Bounds& b = r->mesh->bounds;
      Vec3 c = b.center();
      float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                              glm::length(glm::vec3(model[2]))});
      glm::vec3 worldCenter(model * glm::vec4(c.x, c.y, c.z, 1));
      // The largest axis scale makes the sphere enclose the mesh under any rotation: extents (1,
      // 2, 2) have length 3, so at scale 2 the radius is 6.
      float radius = b.extents().Length() * scale + (casts ? casterMargin : 0.0f);
      if (frustum.SphereOutside(worldCenter, radius)) continue;
    }
    // Everything that must agree for objects to share a batch. Tint is left out because each
    // instance carries its own.
    Key key{r->mesh.get(), material, casts, r->receiveShadows};
    auto& index = isTransparent ? transparentIndex : index_;
    auto& list = isTransparent ? transparent : out.batches;
    // A new key gets the list's current size, which becomes its batch's index once push_back runs
    // below; a known key keeps its old index.
    auto [it, fresh] = index.try_emplace(key, list.size());
    if (fresh) {
      MeshBatch b;
      b.mesh = r->mesh.shared();
      if (material) {
        b.material = r->materials.front().shared();
        b.texture = TextureOf(scene, *material);
      }
      b.castShadows = casts;
      b.receiveShadows = r->receiveShadows;
      list.push_back(std::move(b));
    }
    list[it->second].instances.push_back({model, r->tint});
  }
  // Kept in the order they were first met; nothing here sorts them by depth.
  for (MeshBatch& b : transparent) out.batches.push_back(std::move(b));
  AddParticles(out);

  if (settings->drawGizmos) {
    // GizmoDrawer is an interface, not a reflected type: only a dynamic_cast finds it.
    DebugDraw& draw = scene.Service<DebugDraw>();
    for (Component* c : components_)
      if (auto* g = dynamic_cast<GizmoDrawer*>(c); g && c->enabled()) g->OnDrawGizmos(draw);
  }
  if (GizmoChannels* channels = scene.FindService<GizmoChannels>()) channels->DrawEnabled(scene.Service<DebugDraw>());
  // Comes after both gizmo passes so their lines make this frame. The lines are copied and then
  // cleared, so a second Build would not see them.
  if (DebugDraw* draw = scene.FindService<DebugDraw>()) {
    out.lines = draw->lines();
    draw->Clear();
  }
  // World-space canvases (overhead bars) off screen are left out like renderers.
  scene.Service<UISystem>().BuildDrawList(out.ui, [&](const UICanvas& canvas) {
    if (!out.hasCamera) return false;
    const Transform& t = canvas.transform();
    Vec2 size = canvas.worldSize;
    // A rect on the canvas object itself overrides the canvas's world size.
    if (const UIRect* own = canvas.GetComponent<UIRect>()) size = own->sizeDelta;
    Vec3 s = t.lossyScale();
    // Half the scaled diagonal, which holds however the canvas is turned: 3 by 4 at scale 1 gives
    // 2.5.
    float radius = 0.5f * std::sqrt(size.x * size.x * s.x * s.x + size.y * size.y * s.y * s.y);
    Vec3 p = t.position();
    return !frustum.SphereOutside({p.x, p.y, p.z}, radius);
  });
}

}  // namespace cb
