#pragma once
// Holds the AI fighter template and a list of fighters for the scene's own use; the game's
// rules do not read them (the level sections clone their own fighter template).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/template_asset.h"
#include "game/ai/ai_type.h"

namespace cagebreak {

class AIController;

class AIManager : public cb::Component {
  CB_COMPONENT(AIManager, cb::Component)
 public:
  cb::AssetRef<cb::TemplateAsset> aiTemplate;
  std::vector<cb::Ref<AIController>> ais;
};

}  // namespace cagebreak
