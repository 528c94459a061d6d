/*
 * Flattens the scene's object hierarchy into rows, parents before children, keeping matches and
 * their ancestors. BuildTree runs AddSubtree on each root, which tests objects with MatchesFilter
 * and drops branches without a match.
 */
#include "engine/overlay/scene_tree.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/core/scene.h"

namespace cb {
namespace {

bool ContainsCaseBlind(std::string_view text, std::string_view part) {
  if (part.empty()) return true;
  // tolower is undefined for negative values, hence the unsigned char.
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

bool HasComponentType(const SceneObject& object, std::string_view part) {
  if (part.empty()) return true;
  for (const auto& c : object.components()) {
    if (c->destroyed()) continue;
    // Walks up the base types, so a base's name also matches.
    for (const TypeInfo* t = &c->type(); t; t = t->base)
      if (ContainsCaseBlind(t->name, part)) return true;
  }
  return false;
}

// Appends `object`'s subtree; returns whether anything in it matched.
bool AddSubtree(const SceneObject& object, int depth, const TreeFilter& filter, std::vector<TreeRow>& rows) {
  const size_t at = rows.size();
  const bool match = MatchesFilter(object, filter);
  // Added before knowing whether it is needed, because a parent's row must precede its children's.
  rows.push_back({Ref<SceneObject>(const_cast<SceneObject*>(&object)), depth, match});
  // The recursive call stands left of ||, so a match in one child does not skip its siblings.
  bool below = false;
  for (const SceneObject* child : object.children())
    if (!child->destroyed()) below = AddSubtree(*child, depth + 1, filter, rows) || below;
  // No row below survived either, so this removes just the object's own.
  if (!match && !below) rows.resize(at);
  return match || below;
}

}  // namespace

bool MatchesFilter(const SceneObject& object, const TreeFilter& filter) {
  return ContainsCaseBlind(object.name(), filter.name) && ContainsCaseBlind(object.tag(), filter.tag) &&
         HasComponentType(object, filter.componentType);
}

std::vector<TreeRow> BuildTree(const Scene& scene, const TreeFilter& filter) {
  std::vector<TreeRow> rows;
  for (const SceneObject* root : scene.roots()) AddSubtree(*root, 0, filter, rows);
  return rows;
}

}  // namespace cb
