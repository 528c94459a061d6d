/*
 * Writes and stores one line for each scene setting reported as missing or odd, with a scene-wide
 * record that keeps a per-frame step from repeating it.
 */
#include "game/authoring_warning.h"

#include <iostream>

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace cagebreak {

bool AuthoringWarnings::Warn(const cb::Component& component, std::string_view field, std::string_view problem) {
  const cb::SceneObject& owner = component.sceneObject();
  // The key holds no component type, so two components on one object with a same-named field share
  // a single warning.
  if (!given_.emplace(owner.id(), std::string(field)).second) return false;
  std::string line = "scene: object \"" + owner.path() + "\": component \"" +
                     component.type().name + "\": field \"" + std::string(field) + "\" " +
                     std::string(problem);
  std::cerr << line << "\n";
  lines_.push_back(std::move(line));
  return true;
}

void WarnMissingReference(const cb::Component& component, std::string_view field) {
  component.scene().Service<AuthoringWarnings>().Warn(component, field);
}

}  // namespace cagebreak
