#pragma once
// Internal to engine/scene: reads one parsed scene or template file into a scene.
// Keeps nlohmann/json out of the public headers.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/scene/scene_loader.h"

namespace cb::scene_detail {

// Ordered: members keep the file's order, so the first mistake in the file is the one named.
using Json = nlohmann::ordered_json;

// A parsed file and where each of its values starts in the text.
struct JsonDocument {
  Json root;
  std::string_view text;                   // the caller keeps the text alive while reading
  std::map<const Json*, size_t> offsets;   // byte offset of every value of `root`

  // 1-based line and column of a value of `root`; {0, 0} when unknown.
  std::pair<int, int> LineColumnOf(const Json* value) const;
};

// Parses `text` into `out` (in place: the offsets are keyed by the values' addresses). JSON
// syntax, repeated keys and absurd nesting are SceneErrors naming the file, with line and
// column where known.
// `stopRequested`, when set, is asked now and then; true ends a long parse with a SceneError.
void ParseJson(std::string_view text, const std::string& file, JsonDocument& out,
               const std::function<bool()>& stopRequested = {});
// Reads a whole file into a string; a missing file is a SceneError naming it.
std::string ReadFileText(const std::string& resolvedPath, const std::string& file);
// An asset path as the library caches it: "templates/./a.json" and "templates/a.json" are
// one asset, so a template cannot dodge the self-inclusion check by respelling its path.
std::string NormalAssetPath(const std::string& path);

struct FileKind;  // scene file or template file

// Objects one scene or template file may make, its template instances' objects included.
constexpr size_t kMaxObjectsPerLoad = 100000;

class SceneReader {
 public:
  SceneReader(Scene& scene, const TypeRegistry& registry, std::string file,
              const JsonDocument& document);

  // Inside a construction batch the caller has opened: {"objects": [...]}.
  void ReadScene();
  // Inside a construction batch: {"root": {...}}; returns the root.
  SceneObject& ReadTemplate();

 private:
  using Where = SceneError::Where;
  struct PendingComponent {
    Component* component;
    const Json* fields;
    std::string objectPath;
  };

  const Json& TopLevel(const FileKind& kind, const FileKind& other);
  SceneObject& ReadObject(const Json& j, SceneObject* parent, const std::string& label);
  SceneObject& ReadTemplateInstance(const Json& j, SceneObject* parent, const std::string& label,
                                    const std::string& parentPath);
  void ReadObjectKeys(const Json& j, SceneObject& o, const std::string& path);
  void ReadOverrides(const Json& j, SceneObject& o, const std::string& path);
  // With `overrideExisting`, the object's first component of that type takes the fields.
  void ReadComponent(const Json& j, SceneObject& o, const std::string& path, size_t index,
                     bool overrideExisting = false);
  void ApplyFields(const PendingComponent& p);
  // Adds to the objects this file has made; refuses the file past kMaxObjectsPerLoad.
  void CountObjects(size_t more, const std::string& objectPath);

  // Field values, by the declared kind (value_reader.cpp).
  void ReadValue(const ValueType& type, const Json& j, void* dst, Where& where);
  void ReadRecord(const TypeInfo& type, const Json& j, void* owner, Where& where);
  float ReadFloat(const Json& j, Where& where, const char* what);
  int32_t ReadInt(const Json& j, Where& where, const char* what);
  Vec3 ReadVec3(const Json& j, Where& where);
  Quat ReadRotation(const Json& j, Where& where);
  Color ReadColor(const Json& j, Where& where);
  // "@id" or null (nullptr).
  SceneObject* ReadObjectRef(const Json& j, Where& where);
  void ReadBinding(const Json& j, OperationBinding& out, Where& where);
  std::shared_ptr<Asset> LoadAsset(const std::string& type, const std::string& path, Where& where);

  Where At(const std::string& objectPath, const std::string& component = {},
           const std::string& field = {}) const;
  // Throws, naming the line and column of the value read last (see Here).
  [[noreturn]] void Fail(const Where& where, const std::string& problem) const;
  // Marks the value being read: a failure from here on points at it.
  void Here(const Json& value) { here_ = &value; }

  Scene& scene_;
  const TypeRegistry& registry_;
  std::string file_;
  const JsonDocument& document_;
  const Json* here_ = nullptr;
  std::map<std::string, SceneObject*> ids_;  // "id" -> object, per file
  std::map<std::string, std::string> idPaths_;  // "id" -> the object path that declared it
  std::vector<PendingComponent> pending_;     // in creation order
  size_t objectsMade_ = 0;
};

// Lists names for a message: `a, b, c` (at most `max`, then "...").
std::string NameList(const std::vector<std::string>& names, size_t max = 12);
// The candidate closest to `name` by edit distance, when it is a plausible typo; else "".
std::string Closest(const std::string& name, const std::vector<std::string>& candidates);
// Text for a JSON value in a message, shortened.
std::string Describe(const Json& j);

}  // namespace cb::scene_detail
