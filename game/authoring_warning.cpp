#include "game/authoring_warning.h"

#include <iostream>

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace cagebreak {

namespace {
// "Level 2/EnemySpawnHolder": the object's path of names from the top of the scene.
std::string PathOf(const cb::SceneObject& o) {
  std::string path = o.name();
  for (const cb::SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}
}  // namespace

bool AuthoringWarnings::Warn(const cb::Component& component, std::string_view field) {
  const cb::SceneObject& owner = component.sceneObject();
  if (!given_.emplace(owner.id(), std::string(field)).second) return false;
  std::string line = "scene: object \"" + PathOf(owner) + "\": component \"" +
                     component.type().name + "\": field \"" + std::string(field) +
                     "\" is not set; the step that needs it was skipped (set it in the scene)";
  std::cerr << line << "\n";
  lines_.push_back(std::move(line));
  return true;
}

void WarnMissingReference(const cb::Component& component, std::string_view field) {
  component.scene().Service<AuthoringWarnings>().Warn(component, field);
}

}  // namespace cagebreak
