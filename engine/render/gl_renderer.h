#pragma once
// Draws a DrawList with OpenGL: a shadow map from the directional light, the opaque then the
// transparent mesh batches (instanced: one draw call per batch), particles, world-space UI,
// debug lines,
// then the screen-space UI on top. Meshes and textures are uploaded on first use and kept
// while their assets live: they are treated as unchanging, so geometry that changes at run
// time is a new Mesh asset. Needs a current GL 3.3 core (or GLES 3.0) context.
#include <memory>
#include <unordered_map>

#include "engine/render/draw_list.h"

namespace cb {

class GlProgram;

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws into the bound framebuffer, `viewportWidth` x `viewportHeight` pixels.
  void Render(const DrawList& list, int viewportWidth, int viewportHeight);

 private:
  struct GpuMesh;
  struct GpuTexture;
  // Uniform locations, looked up once after linking: they never change for a linked program.
  struct MeshUniforms {
    int viewProjection, lightViewProjection, lightDirection, lightColor, ambient, cameraPosition, shadowTexel,
        texture, shadowMap, color, emission, shading, shadows, hasTexture;
  };
  struct ShadowUniforms {
    int lightViewProjection;
  };
  struct LineUniforms {
    int viewProjection;
  };
  struct UIUniforms {
    int transform, texture;
  };
  GpuMesh& MeshFor(const std::shared_ptr<const Mesh>& mesh);
  unsigned TextureFor(const std::shared_ptr<const Pixels>& pixels);
  void DrawShadowMap(const DrawList& list, const glm::mat4& lightViewProjection);
  void DrawBatches(const DrawList& list, const glm::mat4& lightViewProjection);
  void DrawLines(const DrawList& list);
  void DrawUI(const DrawList& list, bool worldSpace);
  void DrawParticles(const DrawList& list);
  void ForgetDeadAssets();

  std::unique_ptr<GlProgram> meshProgram_, shadowProgram_, lineProgram_, uiProgram_;
  MeshUniforms meshUniforms_{};
  ShadowUniforms shadowUniforms_{};
  LineUniforms lineUniforms_{};
  UIUniforms uiUniforms_{};
  std::unordered_map<const void*, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<const void*, std::unique_ptr<GpuTexture>> textures_;
  unsigned instanceBuffer_ = 0;
  unsigned lineVao_ = 0, lineBuffer_ = 0;
  unsigned uiVao_ = 0, uiBuffer_ = 0;
  unsigned particleVao_ = 0, particleBuffer_ = 0;
  unsigned whiteTexture_ = 0;
  unsigned shadowFramebuffer_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 2048;
  long long frames_ = 0;
};

}  // namespace cb
