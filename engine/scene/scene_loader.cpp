#include "engine/scene/scene_loader.h"

#include "engine/core/scene.h"
#include "engine/scene/scene_reader.h"

namespace cb {

void LoadSceneText(Scene& scene, const TypeRegistry& registry, const std::string& text,
                   const std::string& fileNameForMessages, const std::function<bool()>& stopRequested) {
  // Parsing first: a file with a syntax error never touches the scene.
  scene_detail::JsonDocument doc;
  scene_detail::ParseJson(text, fileNameForMessages, doc, stopRequested);
  scene.BeginConstruction();
  try {
    scene_detail::SceneReader reader(scene, registry, fileNameForMessages, doc);
    reader.ReadScene();
  } catch (const scene_detail::Json::exception& e) {
    // The reader checks every value's kind before reading it; this is the safety net.
    scene.AbortConstruction();
    throw SceneError({.file = fileNameForMessages}, std::string("unreadable value: ") + e.what());
  } catch (...) {
    scene.AbortConstruction();
    throw;
  }
  scene.EndConstruction();
}

void LoadSceneFile(Scene& scene, const TypeRegistry& registry, const std::string& path,
                   const std::function<bool()>& stopRequested) {
  std::string resolved = scene.hasAssets() ? scene.assets().Resolve(path).string() : path;
  LoadSceneText(scene, registry, scene_detail::ReadFileText(resolved, path), path, stopRequested);
}

}  // namespace cb
