/*
 * Lists the renderer fields for reflection, passes a body part's enabling and disabling on to its
 * attached parts, and manages the first material slot. OwnMaterial reads that slot through
 * material() and puts its copy back through SetMaterial.
 */
#include "engine/mesh/renderer.h"

namespace cb {

void Renderer::Describe(TypeBuilder<Renderer>& t) {
  CB_FIELD(t, mesh);
  CB_FIELD(t, materials);
  CB_FIELD(t, castShadows);
  CB_FIELD(t, receiveShadows);
  CB_FIELD(t, tint);
}
void MeshRenderer::Describe(TypeBuilder<MeshRenderer>&) {}
void BodyRenderer::Describe(TypeBuilder<BodyRenderer>& t) { CB_FIELD(t, attachedParts); }

void BodyRenderer::OnEnable() {
  for (const Ref<Renderer>& part : attachedParts)
    if (part) part->SetEnabled(true);
}

void BodyRenderer::OnDisable() {
  for (const Ref<Renderer>& part : attachedParts)
    if (part) part->SetEnabled(false);
}

Material* Renderer::material() const {
  return materials.empty() ? nullptr : materials.front().get();
}

void Renderer::SetMaterial(AssetRef<Material> m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials.front() = std::move(m);
}

Material& Renderer::OwnMaterial() {
  Material* current = material();
  if (ownMaterial_ && current == ownMaterial_.get()) return *ownMaterial_;
  // Either never copied, or the game has put another material in since: copy that one.
  ownMaterial_ = current ? std::make_shared<Material>(*current) : std::make_shared<Material>();
  // The suffix is added on each copy, so copying another renderer's "x (instance)" gives "x
  // (instance) (instance)".
  ownMaterial_->SetPath((current ? current->path() : std::string("builtin:default")) + " (instance)");
  // This replaces the slot that `current` was read from, so `current` must not be used after it.
  SetMaterial(AssetRef<Material>(ownMaterial_));
  return *ownMaterial_;
}

}  // namespace cb
