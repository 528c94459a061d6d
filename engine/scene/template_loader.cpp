#include <memory>

#include "engine/core/template_asset.h"
#include "engine/scene/register.h"
#include "engine/scene/scene_reader.h"

namespace cb {
namespace {

// Templates include templates; the library refuses a path that is already loading, and this
// bound catches what respelled paths (symbolic links, absolute and relative) could still hide.
constexpr int kMaxTemplateNesting = 32;

std::shared_ptr<Asset> LoadTemplate(AssetLibrary& library, const TypeRegistry& registry,
                                    int& nesting, const std::string& path) {
  if (nesting >= kMaxTemplateNesting)
    throw AssetError(path + ": templates nest more than " + std::to_string(kMaxTemplateNesting) +
                     " levels deep; does a template include itself?");
  struct Nest {
    int& n;
    explicit Nest(int& c) : n(c) { ++n; }
    ~Nest() { --n; }
  } nest(nesting);
  try {
    std::string text = scene_detail::ReadFileText(library.Resolve(path).string(), path);
    scene_detail::JsonDocument doc;
    scene_detail::ParseJson(text, path, doc);
    auto content = std::make_unique<Scene>(Scene::Options{.dormant = true, .assets = &library});
    content->BeginConstruction();
    scene_detail::SceneReader reader(*content, registry, path, doc);
    SceneObject& root = reader.ReadTemplate();
    content->EndConstruction();
    return std::make_shared<TemplateAsset>(std::move(content), Ref<SceneObject>(root));
  } catch (const SceneError& e) {
    // The library's callers expect AssetError; the message stays the reader's one line.
    throw AssetError(e.what());
  } catch (const scene_detail::Json::exception& e) {
    throw AssetError(path + ": unreadable value: " + e.what());
  }
}

}  // namespace

void RegisterSceneAssets(AssetLibrary& library, const TypeRegistry& registry) {
  auto nesting = std::make_shared<int>(0);
  library.RegisterLoader(TemplateAsset::kAssetType,
                         [&registry, nesting](AssetLibrary& lib, const std::string& path) {
                           return LoadTemplate(lib, registry, *nesting, path);
                         });
}

}  // namespace cb
