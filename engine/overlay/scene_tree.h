#pragma once
// The scene tree as the developer overlay lists it: depth first in child order, filtered by
// name, tag and component type. A filter keeps the objects that match it and, greyed, the
// ancestors that lead to them, so every row still sits under its parent.
#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace cb {

class Scene;
class SceneObject;

struct TreeFilter {
  // Each part is a case-blind substring; empty parts match everything. All parts must match.
  std::string name;
  std::string tag;
  // Matches a component whose type, or a base type of it, contains this ("Collider" finds
  // a BoxCollider).
  std::string componentType;

  bool empty() const { return name.empty() && tag.empty() && componentType.empty(); }
};

struct TreeRow {
  Ref<SceneObject> object;
  int depth = 0;       // 0 for a root
  bool match = true;   // false: listed only as the way to a match below it
};

bool MatchesFilter(const SceneObject& object, const TreeFilter& filter);
// Inactive objects are listed too: a developer looks for what is switched off as well.
std::vector<TreeRow> BuildTree(const Scene& scene, const TreeFilter& filter);

}  // namespace cb
