/*
 * Turns one DrawList into a frame on framebuffer 0, in passes that Render runs in a fixed order.
 * The passes share GL state, so those that change blending, depth writes or the depth test put
 * them back for the next. MeshFor and TextureFor cache uploads by asset address and hold only weak
 * references to the assets. Each mesh's vertex array reads its per-instance data from the single
 * instanceBuffer_, so a batch is uploaded and drawn before the next one is uploaded. The GL
 * context must still be current when the renderer is destroyed.
 */
#include "engine/render/gl_renderer.h"

#include "engine/platform/gl.h"

#include <cmath>
#include <cstddef>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/mesh/material.h"
#include "engine/mesh/mesh.h"
#include "engine/render/gl_program.h"
#include "engine/render/shaders.h"

namespace cb {

namespace {
// The shaders' inputs must use these same locations. A mat4 attribute takes four of them, one per
// column, so kModel covers 4 to 7 and kTint comes at 8.
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kColor = 3, kModel = 4, kTint = 8;
}

// GL names of one uploaded mesh, deleted with the cache entry. A copy would delete the same names
// twice, so entries live behind unique_ptr.
struct GlRenderer::GpuMesh {
  std::weak_ptr<const Mesh> source;
  GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
  GLsizei indexCount = 0;
  ~GpuMesh() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
  }
};

struct GlRenderer::GpuTexture {
  std::weak_ptr<const Pixels> source;
  GLuint id = 0;
  ~GpuTexture() { glDeleteTextures(1, &id); }
};

// Programs come first: if one fails to build and throws, those already made are freed by their
// unique_ptr, and no buffer or texture exists yet that could leak.
GlRenderer::GlRenderer() {
  meshProgram_ = std::make_unique<GlProgram>("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
  shadowProgram_ = std::make_unique<GlProgram>("shadow", shaders::kShadowVertex, shaders::kShadowFragment);
  lineProgram_ = std::make_unique<GlProgram>("line", shaders::kLineVertex, shaders::kLineFragment);
  uiProgram_ = std::make_unique<GlProgram>("ui", shaders::kUIVertex, shaders::kUIFragment);
  const GlProgram& mesh = *meshProgram_;
  // A uniform the compiler dropped has location -1, which glUniform calls ignore, so the passes
  // set uniforms without checks. The initialisers must keep the member order of MeshUniforms.
  meshUniforms_ = {
      .viewProjection = mesh.Uniform("uViewProjection"),
      .lightViewProjection = mesh.Uniform("uLightViewProjection"),
      .lightDirection = mesh.Uniform("uLightDirection"),
      .lightColor = mesh.Uniform("uLightColor"),
      .ambient = mesh.Uniform("uAmbient"),
      .cameraPosition = mesh.Uniform("uCameraPosition"),
      .shadowTexel = mesh.Uniform("uShadowTexel"),
      .texture = mesh.Uniform("uTexture"),
      .shadowMap = mesh.Uniform("uShadowMap"),
      .color = mesh.Uniform("uColor"),
      .emission = mesh.Uniform("uEmission"),
      .shading = mesh.Uniform("uShading"),
      .shadows = mesh.Uniform("uShadows"),
      .hasTexture = mesh.Uniform("uHasTexture"),
  };
  shadowUniforms_ = {shadowProgram_->Uniform("uLightViewProjection")};
  lineUniforms_ = {lineProgram_->Uniform("uViewProjection")};
  uiUniforms_ = {uiProgram_->Uniform("uTransform"), uiProgram_->Uniform("uTexture")};
  glGenBuffers(1, &instanceBuffer_);

  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineBuffer_);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  glEnableVertexAttribArray(kPosition);
  // Seven floats a vertex: position at byte 0, colour at 12, the next vertex at 28. DrawLines must
  // pack its data the same way.
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 28, nullptr);
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<void*>(12));

  // UI and particles share one vertex layout (UIVertex), each with its own buffer.
  const GLsizei uiStride = sizeof(UIVertex);
  for (auto [vao, buffer] : {std::pair{&uiVao_, &uiBuffer_}, std::pair{&particleVao_, &particleBuffer_}}) {
    glGenVertexArrays(1, vao);
    glGenBuffers(1, buffer);
    glBindVertexArray(*vao);
    glBindBuffer(GL_ARRAY_BUFFER, *buffer);
    glEnableVertexAttribArray(kPosition);
    // The vertex array records the buffer bound at this moment, so each buffer is bound before its
    // attributes are set; later passes only refill it.
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UIVertex, color)));
  }
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Lookups now return the result of a comparison instead of a depth: LEQUAL passes when the
  // reference is no farther from the light than the stored surface.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlRenderer::~GlRenderer() {
  meshes_.clear();
  textures_.clear();
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &lineVao_);
  glDeleteBuffers(1, &lineBuffer_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteBuffers(1, &uiBuffer_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &particleBuffer_);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteTextures(1, &shadowTexture_);
  glDeleteFramebuffers(1, &shadowFramebuffer_);
}

// Returns the GPU copy of the mesh, uploading it on first use. A new Mesh can land at the address
// of a freed one, so a hit counts only if the weak reference still locks to this very mesh;
// otherwise the entry is replaced and its old GL objects are deleted. The returned reference holds
// until the entry is replaced or ForgetDeadAssets removes it.
GlRenderer::GpuMesh& GlRenderer::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
  auto& slot = meshes_[mesh.get()];
  if (slot && slot->source.lock() == mesh) return *slot;
  slot = std::make_unique<GpuMesh>();
  slot->source = mesh;
  // Interleaved: position, normal, uv, colour; missing attributes get neutral values.
  const size_t n = mesh->vertexCount();
  std::vector<float> data;
  data.reserve(n * 12);
  for (size_t i = 0; i < n; ++i) {
    Vec3 p = mesh->positions[i];
    // An attribute array shorter than positions is filled up: with 4 positions and 2 normals,
    // vertices 2 and 3 get the normal (0, 1, 0).
    Vec3 nrm = i < mesh->normals.size() ? mesh->normals[i] : Vec3{0, 1, 0};
    Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2{};
    Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::White();
    data.insert(data.end(), {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  glGenVertexArrays(1, &slot->vao);
  glGenBuffers(1, &slot->vertexBuffer);
  glGenBuffers(1, &slot->indexBuffer);
  glBindVertexArray(slot->vao);
  glBindBuffer(GL_ARRAY_BUFFER, slot->vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, data.size() * sizeof(float), data.data(), GL_STATIC_DRAW);
  const GLsizei stride = 12 * sizeof(float);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
  // The index buffer binding is stored in the vertex array, so it must be made while that array is
  // bound; the draw calls rely on it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh->indices.size() * sizeof(uint32_t), mesh->indices.data(),
               GL_STATIC_DRAW);
  slot->indexCount = static_cast<GLsizei>(mesh->indices.size());
  // Per-instance attributes come from the one shared instance buffer, refilled per batch.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const GLsizei instanceStride = sizeof(MeshInstance);
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(kModel + c);
    // Each matrix column lies 16 bytes, four floats, after the one before: column 2 is at model +
    // 32 and feeds location 6.
    glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, instanceStride,
                          reinterpret_cast<void*>(offsetof(MeshInstance, model) + c * 16));
    glVertexAttribDivisor(kModel + c, 1);
  }
  glEnableVertexAttribArray(kTint);
  glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, instanceStride,
                        reinterpret_cast<void*>(offsetof(MeshInstance, tint)));
  glVertexAttribDivisor(kTint, 1);
  glBindVertexArray(0);
  return *slot;
}

// Returns a texture name to bind; null or empty pixels get the shared white texel. Address reuse
// is caught as in MeshFor. An upload also binds the new texture on whichever unit is active.
unsigned GlRenderer::TextureFor(const std::shared_ptr<const Pixels>& pixels) {
  if (!pixels || pixels->width <= 0 || pixels->height <= 0) return whiteTexture_;
  auto& slot = textures_[pixels.get()];
  if (slot && slot->source.lock() == pixels) return slot->id;
  slot = std::make_unique<GpuTexture>();
  slot->source = pixels;
  glGenTextures(1, &slot->id);
  glBindTexture(GL_TEXTURE_2D, slot->id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels->width, pixels->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels->rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return slot->id;
}

// Frees the GPU copies of assets that nobody holds any more; the lookups replace a dead entry only
// if its address comes up again.
void GlRenderer::ForgetDeadAssets() {
  std::erase_if(meshes_, [](const auto& e) { return e.second->source.expired(); });
  std::erase_if(textures_, [](const auto& e) { return e.second->source.expired(); });
}

namespace {

// An orthographic box along the light around what the camera looks at.
// The box moves with the camera in whole shadow-map texels, so shadow edges stand still
// instead of crawling while the camera follows the player.
glm::mat4 LightViewProjection(const DrawList& list, int shadowSize) {
  // With shadowDistance 40, half is 20 and depth 80: a box 40 wide and high, centred 20 units
  // ahead of the camera. Distances below 1 count as 1, which keeps the texel size above zero.
  float half = std::max(list.shadowDistance, 1.0f) * 0.5f;
  Vec3 c = list.cameraPosition + list.cameraForward * half;
  glm::vec3 dir(list.lightDirection.x, list.lightDirection.y, list.lightDirection.z);
  // The up vector must not be parallel to the view direction, so a light shining almost straight
  // up or down uses z.
  glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  float depth = half * 4;
  glm::mat4 rotation = glm::lookAtLH(glm::vec3(0), dir, up);
  glm::vec4 centerInLight = rotation * glm::vec4(c.x, c.y, c.z, 1);
  float texel = 2 * half / static_cast<float>(shadowSize);
  // With size 2048 and half 20 a texel is 0.01953125 units: x = 3.05 is 156.16 texels, goes down
  // to 156 and becomes 3.046875. The light's rotation is taken about the world origin, so the grid
  // itself does not move with the camera.
  centerInLight.x = std::floor(centerInLight.x / texel) * texel;
  centerInLight.y = std::floor(centerInLight.y / texel) * texel;
  glm::vec3 center = glm::vec3(glm::inverse(rotation) * centerInLight);
  // The eye sits half the depth behind the centre, so at depth 80 the box reaches 40 units before
  // and behind it.
  glm::mat4 view = glm::lookAtLH(center - dir * (depth * 0.5f), center, up);
  return glm::orthoLH_NO(-half, half, -half, half, 0.0f, depth) * view;
}

// The buffer keeps its name while its contents are replaced, so the vertex arrays set up in
// MeshFor go on pointing at it.
void UploadInstances(GLuint buffer, const MeshBatch& b) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // Orphan the old storage so the driver need not wait for draws still reading it.
  glBufferData(GL_ARRAY_BUFFER, b.instances.size() * sizeof(MeshInstance), b.instances.data(), GL_STREAM_DRAW);
}

}  // namespace

// Fills the depth map as seen from the light. It leaves its own viewport and disabled culling
// behind; Render and DrawBatches set theirs afterwards.
void GlRenderer::DrawShadowMap(const DrawList& list, const glm::mat4& lightViewProjection) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  shadowProgram_->Use();
  glUniformMatrix4fv(shadowUniforms_.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  for (const MeshBatch& b : list.batches) {
    if (!b.castShadows) continue;
    GpuMesh& m = MeshFor(b.mesh);
    glBindVertexArray(m.vao);
    UploadInstances(instanceBuffer_, b);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instances.size()));
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DrawBatches(const DrawList& list, const glm::mat4& lightViewProjection) {
  meshProgram_->Use();
  const MeshUniforms& u = meshUniforms_;
  glm::mat4 viewProjection = list.projection * list.view;
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  Vec3 d = list.lightDirection;
  Color lc = list.hasLight ? list.lightColor : Color::Black();
  glUniform3f(u.lightDirection, d.x, d.y, d.z);
  glUniform3f(u.lightColor, lc.r, lc.g, lc.b);
  glUniform3f(u.ambient, list.ambient.r, list.ambient.g, list.ambient.b);
  glUniform3f(u.cameraPosition, list.cameraPosition.x, list.cameraPosition.y, list.cameraPosition.z);
  glUniform1f(u.shadowTexel, 1.0f / shadowSize_);
  glUniform1i(u.texture, 0);
  glUniform1i(u.shadowMap, 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  // Unit 0 must stay active from here on, or the texture binds in the loop would displace the
  // shadow map on unit 1.
  glActiveTexture(GL_TEXTURE0);

  // Meshes wind clockwise seen from the front in this left-handed world.
  glFrontFace(GL_CW);
  bool blending = false;
  for (const MeshBatch& b : list.batches) {
    const Material* m = b.material.get();
    Color color = m ? m->color : Color::White();
    Color emission = m ? m->emission : Color::Black();
    // Codes for uShading: 1 is flat, 2 is unlit, 0 is the rest, including no material. A mesh
    // without normals then turns 0 into 1, while unlit stays 2.
    int shading = !m ? 0 : m->shading == ShadingMode::Flat ? 1 : m->shading == ShadingMode::Unlit ? 2 : 0;
    if (b.mesh->normals.empty() && shading == 0) shading = 1;
    bool transparent = m && m->transparent;
    // State changes only where opaque and transparent batches meet. Transparent surfaces are still
    // depth tested but write no depth, so they do not hide what is drawn after them.
    if (transparent != blending) {
      blending = transparent;
      if (blending) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
    }
    if (m && m->doubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    glUniform4f(u.color, color.r, color.g, color.b, color.a);
    glUniform3f(u.emission, emission.r, emission.g, emission.b);
    glUniform1i(u.shading, shading);
    glUniform1i(u.shadows, list.shadows && b.receiveShadows ? 1 : 0);
    glUniform1i(u.hasTexture, b.texture ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
    GpuMesh& gm = MeshFor(b.mesh);
    // MeshFor unbinds the vertex array when it uploads, so this bind has to come after it.
    glBindVertexArray(gm.vao);
    UploadInstances(instanceBuffer_, b);
    glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instances.size()));
  }
  // The last batch may have been transparent. glClear obeys the depth mask, so leaving it off
  // would keep the next frame's depth from being cleared.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
}

void GlRenderer::DrawLines(const DrawList& list) {
  if (list.lines.empty() || !list.hasCamera) return;
  std::vector<float> data;
  data.reserve(list.lines.size() * 14);
  for (const DebugLine& l : list.lines)
    for (Vec3 p : {l.from, l.to}) data.insert(data.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
  lineProgram_->Use();
  glm::mat4 viewProjection = list.projection * list.view;
  glUniformMatrix4fv(lineUniforms_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  glBufferData(GL_ARRAY_BUFFER, data.size() * sizeof(float), data.data(), GL_STREAM_DRAW);
  // Gizmos show through the scene: they are aids, not geometry.
  glDisable(GL_DEPTH_TEST);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(list.lines.size() * 2));
  glEnable(GL_DEPTH_TEST);
}

// Particles borrow the UI program, with the camera's matrix as its transform, so their vertices
// are world positions.
void GlRenderer::DrawParticles(const DrawList& list) {
  if (list.particleVertices.empty() || !list.hasCamera) return;
  uiProgram_->Use();
  glm::mat4 viewProjection = list.projection * list.view;
  glUniformMatrix4fv(uiUniforms_.transform, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(uiUniforms_.texture, 0);
  glBindTexture(GL_TEXTURE_2D, TextureFor(list.particleTexture));
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glBufferData(GL_ARRAY_BUFFER, list.particleVertices.size() * sizeof(UIVertex), list.particleVertices.data(),
               GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);  // tested against the scene, but they do not hide one another
  for (const ParticleBatch& b : list.particleBatches) {
    if (b.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Draws either the world-space or the screen-space batches and uploads no vertices, so Render must
// have filled uiBuffer_ first. Screen positions are in units of list.screen with y up: on an 800 x
// 600 screen, (400, 300) lands in the centre.
void GlRenderer::DrawUI(const DrawList& list, bool worldSpace) {
  if (list.ui.vertices.empty() || (worldSpace && !list.hasCamera)) return;
  uiProgram_->Use();
  glm::mat4 transform = worldSpace ? list.projection * list.view
                                   : glm::orthoLH_NO(0.0f, list.screen.x, 0.0f, list.screen.y, -1.0f, 1.0f);
  glUniformMatrix4fv(uiUniforms_.transform, 1, GL_FALSE, glm::value_ptr(transform));
  glUniform1i(uiUniforms_.texture, 0);
  glBindVertexArray(uiVao_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Without the depth test, batch order alone decides which screen-space element lies on top.
  if (!worldSpace) glDisable(GL_DEPTH_TEST);
  for (const UIDrawBatch& b : list.ui.batches) {
    if (b.worldSpace != worldSpace) continue;
    glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
  }
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
}

void GlRenderer::Render(const DrawList& list, int viewportWidth, int viewportHeight) {
  // Happens on frames 300, 600 and so on, before this frame takes a reference to a cached mesh.
  if (++frames_ % 300 == 0) ForgetDeadAssets();
  glm::mat4 lightViewProjection = LightViewProjection(list, shadowSize_);
  if (list.shadows && list.hasCamera) DrawShadowMap(list, lightViewProjection);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, viewportWidth, viewportHeight);
  glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1);
  ClearDepth(1.0f);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (list.hasCamera) DrawBatches(list, lightViewProjection);
  DrawParticles(list);
  // One upload of the UI's triangles serves both UI passes.
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  glBufferData(GL_ARRAY_BUFFER, list.ui.vertices.size() * sizeof(UIVertex), list.ui.vertices.data(), GL_STREAM_DRAW);
  DrawUI(list, true);
  DrawLines(list);
  DrawUI(list, false);
  glBindVertexArray(0);
}

}  // namespace cb
