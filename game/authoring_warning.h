#pragma once
// A reference that a scene must set but left empty is a scene-authoring error, not a crash:
// the step that needs it is skipped and one line on stderr names the object, the component
// and the field, so the designer knows what to set. Each object+field warns once per scene,
// because the same step usually runs every frame.
//
//   if (!uiManager) { WarnMissingReference(*this, "uiManager"); return; }
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/service.h"

namespace cb {
class Component;
}

namespace cagebreak {

// The warnings a scene has given, kept so that each is given once (and tests can read them).
class AuthoringWarnings final : public cb::SceneService {
 public:
  explicit AuthoringWarnings(cb::Scene& scene) : cb::SceneService(scene) {}

  // Writes the line unless this object+field has already warned; returns whether it wrote.
  // `problem` follows the field's name in the line.
  bool Warn(const cb::Component& component, std::string_view field,
            std::string_view problem = "is not set; the step that needs it was skipped (set it in the scene)");
  // Every line written so far, in order.
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::set<std::pair<cb::SlotId, std::string>> given_;
  std::vector<std::string> lines_;
};

void WarnMissingReference(const cb::Component& component, std::string_view field);

// The referenced component or object, or nullptr after the one warning naming the field:
//
//   if (UIManager* ui = NeedReference(*this, uiManager, "uiManager")) ui->UpdateStatTexts();
template <class T>
T* NeedReference(const cb::Component& component, const cb::Ref<T>& ref, std::string_view field) {
  if (T* p = ref.get()) return p;
  WarnMissingReference(component, field);
  return nullptr;
}

}  // namespace cagebreak
