#pragma once
// "Drag anywhere to move" over the HUD during play, for a new player, until the player first
// steers. That first steer is kept in the settings, which a chapter restart does
// not wipe, so the hint never comes back.
#include "engine/core/component.h"
#include "engine/ui/ui_group.h"

namespace cagebreak {

class GameManagers;

class MoveHint : public cb::Component {
  CB_COMPONENT(MoveHint, cb::Component)
 public:
  cb::Ref<GameManagers> gameManagers;
  cb::Ref<cb::UIGroup> hud;
  cb::Ref<cb::UIGroup> moveHint;

  void LateUpdate() override;
};

}  // namespace cagebreak
