#pragma once
// A template: a tree of scene objects kept in a dormant scene of its own (its components
// never receive callbacks), cloned into live scenes.
#include <memory>

#include "engine/core/asset.h"
#include "engine/core/ref.h"

namespace cb {

class Scene;
class SceneObject;

class TemplateAsset : public Asset {
 public:
  static constexpr const char* kAssetType = "template";

  explicit TemplateAsset(std::unique_ptr<Scene> content, Ref<SceneObject> root);
  ~TemplateAsset() override;

  Scene& content() const { return *content_; }
  SceneObject& root() const;

 private:
  std::unique_ptr<Scene> content_;
  Ref<SceneObject> root_;
};

}  // namespace cb
