#pragma once
// Renderers: what an object draws, as plain data. The renderer service (engine/render) draws
// every enabled renderer of an active object; physics and navigation read their meshes.
// Hiding a renderer is disabling the component.
//
//   Renderer       the shared data; not placed in scenes on its own
//   MeshRenderer   scenery, props, projectiles
//   BodyRenderer   a fighter's visible body parts (the game lists them per fighter and
//                  re-materials, hides and shows them); a separate type so that scene
//                  geometry queries (navigation building) can leave fighters out
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/mesh/material.h"
#include "engine/mesh/mesh.h"

namespace cb {

class Renderer : public Component {
  CB_COMPONENT(Renderer, Component)
 public:
  AssetRef<Mesh> mesh;
  // The mesh is drawn with the first; further slots are kept as the scene gives them.
  std::vector<AssetRef<Material>> materials;
  bool castShadows = true;
  bool receiveShadows = true;
  // Multiplied with the material colour at draw time. Set at run time (hit flashes, death
  // tints) without touching the shared material.
  Color tint = Color::White();

  // The first material, or nullptr.
  Material* material() const;
  // Puts `m` in the first slot (adding one if there is none); the other slots stay.
  void SetMaterial(AssetRef<Material> m);
  // A copy of the first material that only this renderer uses, made on first call, so the
  // game can change its colour without recolouring every object that shares the asset. The
  // copy is not in the asset library; a renderer with no material gets a default one.
  Material& OwnMaterial();

 protected:
  Renderer() = default;  // an abstract base for scenes: only the two kinds below are placed

 private:
  std::shared_ptr<Material> ownMaterial_;  // the copy OwnMaterial handed out, if any
};

class MeshRenderer : public Renderer {
  CB_COMPONENT(MeshRenderer, Renderer)
};

class BodyRenderer : public Renderer {
  CB_COMPONENT(BodyRenderer, Renderer)
 public:
  // Details of this part drawn in their own materials (a belt, eyes, hair): shown and hidden
  // with it, so hiding a fighter's body parts hides all of it, while re-materialing the part
  // leaves the details' colours alone.
  std::vector<Ref<Renderer>> attachedParts;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cb
