#pragma once
// Scene files (docs/scene-format.md) into live objects, through the components' reflection.
//
//   cb::LoadSceneFile(scene, registry, "scenes/main.json");
//
// A file is built inside one construction batch: every object and component exists and every
// field is set (references resolved) before any Created/OnEnable runs. A refused file throws
// SceneError and leaves the scene as it was: nothing of it stays, no callback has run.
#include <functional>
#include <stdexcept>
#include <string>

namespace cb {

class Scene;
class TypeRegistry;

// One line naming where and what: the file (with line and column for JSON syntax), the object
// path ("GameManagers/UI/StartButton"), the component type, the field, and the fix.
class SceneError : public std::runtime_error {
 public:
  struct Where {
    std::string file;
    std::string objectPath;  // empty at file level
    std::string component;   // component type name, empty at object level
    std::string field;       // field (or object key), with ".member" and "[index]" inside values
    int line = 0;            // 1-based; 0 when the parser gave no position
    int column = 0;
  };
  SceneError(Where where, std::string problem);

  const Where& where() const { return where_; }
  const std::string& problem() const { return problem_; }

 private:
  Where where_;
  std::string problem_;
};

// `path` is relative to the scene's asset library root (or absolute, or relative to the
// working directory when the scene has no library). Asset fields and templates need
// the library: scene.assets().
// `stopRequested`, when set, is asked now and then while the file is parsed: true refuses
// the file ("loading stopped"), so a quit signal ends a long load.
void LoadSceneFile(Scene& scene, const TypeRegistry& registry, const std::string& path,
                   const std::function<bool()>& stopRequested = {});
// The same from text; `fileNameForMessages` only labels errors.
void LoadSceneText(Scene& scene, const TypeRegistry& registry, const std::string& text,
                   const std::string& fileNameForMessages, const std::function<bool()>& stopRequested = {});

}  // namespace cb
