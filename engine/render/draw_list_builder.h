#pragma once
// Builds a scene's DrawList: every enabled renderer (engine/mesh) on an active object with a
// mesh, grouped by mesh and material in the order they first appear, the main camera, the
// first directional light, the render settings, the particles of every effect (engine/fx),
// debug lines and gizmos, and the UI.
// Keeps its look-up tables between frames so rebuilding every frame allocates little.
#include <map>
#include <string>
#include <unordered_map>

#include <vector>

#include "engine/render/draw_list.h"

namespace cb {

class Scene;
class Renderer;
class ParticleEffect;
class Component;

class DrawListBuilder {
 public:
  void Build(Scene& scene, Vec2 screen, DrawList& out);

 private:
  struct Key {
    const void* mesh;
    const void* material;
    bool castShadows;
    bool receiveShadows;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.mesh) * 31 + std::hash<const void*>()(k.material) * 7 + k.castShadows +
             2 * k.receiveShadows;
    }
  };
  std::shared_ptr<const Pixels> TextureOf(Scene& scene, const Material& material);
  void AddParticles(DrawList& out);

  std::unordered_map<Key, size_t, KeyHash> index_;
  std::map<std::string, std::shared_ptr<const Pixels>> textures_;  // by path; null: failed once
  std::shared_ptr<const Pixels> particleDot_;
  // This frame's components (the gizmo pass walks them again) and those of interest among
  // them, sorted out in one pass.
  std::vector<Component*> components_;
  std::vector<Renderer*> renderers_;
  std::vector<const ParticleEffect*> effects_;
};

}  // namespace cb
