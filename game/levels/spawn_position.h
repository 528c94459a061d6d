#pragma once
// On every marker of an AI spawn holder: the fighter placed at this marker, written when the
// section places it and read when the section hides and shows its fighters.
#include "engine/core/component.h"

namespace cagebreak {

class AIController;

class SpawnPosition : public cb::Component {
  CB_COMPONENT(SpawnPosition, cb::Component)
 public:
  cb::Ref<AIController> aiController;  // on the AI root's third child
};

}  // namespace cagebreak
