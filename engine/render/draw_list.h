#pragma once
// One frame as the renderer will draw it, built on the CPU without GL (so it runs headless and
// in benchmarks): camera, light, instanced mesh batches, debug lines and the UI's triangles.
// Objects that share a mesh and a material are one batch: one draw call however many.
#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/debug_draw.h"
#include "engine/ui/pixels.h"
#include "engine/ui/ui_draw_list.h"

namespace cb {

class Mesh;
class Material;

struct MeshInstance {
  glm::mat4 model;
  Color tint;
};

struct MeshBatch {
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const Material> material;
  std::shared_ptr<const Pixels> texture;  // the material's image, when it has one
  bool castShadows = true;
  bool receiveShadows = true;
  std::vector<MeshInstance> instances;
};

// Particles as camera-facing quads (six vertices each), in world units.
struct ParticleBatch {
  bool additive = true;
  size_t firstVertex = 0;
  size_t vertexCount = 0;
};

struct DrawList {
  Vec2 screen{540, 960};
  bool hasCamera = false;
  glm::mat4 view{1}, projection{1};
  Vec3 cameraPosition, cameraForward{0, 0, 1};
  Color clearColor{0.47f, 0.62f, 0.80f, 1};

  bool hasLight = false;
  Vec3 lightDirection{0, -1, 0};  // the way the light travels, unit length
  Color lightColor = Color::White();  // colour times intensity
  bool shadows = false;
  float shadowDistance = 40;
  Color ambient{0.42f, 0.45f, 0.52f, 1};

  std::vector<MeshBatch> batches;  // opaque ones first, then transparent ones
  std::vector<UIVertex> particleVertices;
  std::vector<ParticleBatch> particleBatches;  // one per effect that has live particles
  std::shared_ptr<const Pixels> particleTexture;  // a soft round dot
  std::vector<DebugLine> lines;
  UIDrawList ui;

  size_t instanceCount() const;
  // Draw calls the GL renderer makes for this list: one per batch, again per shadow-casting
  // batch in the shadow pass, one per particle batch, one for all debug lines, one per UI batch.
  size_t drawCalls() const;
};

}  // namespace cb
