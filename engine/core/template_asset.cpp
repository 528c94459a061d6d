/*
 * Keeps a template's scene together with the root object inside it.
 */
#include "engine/core/template_asset.h"

#include "engine/core/scene.h"

namespace cb {

TemplateAsset::TemplateAsset(std::unique_ptr<Scene> content, Ref<SceneObject> root)
    : content_(std::move(content)), root_(root) {}

// Defined here because unique_ptr can delete a Scene only where its type is complete.
TemplateAsset::~TemplateAsset() = default;

SceneObject& TemplateAsset::root() const { return *root_; }

}  // namespace cb
