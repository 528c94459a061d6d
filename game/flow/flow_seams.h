#pragma once
// Where the level start and end call into other parts of the game: the UI manager's screens,
// and the AI movement part's follow-point reservation (which arrives later; the function names
// what fills it).
#include <string_view>

namespace cb {
class SceneObject;
}

namespace cagebreak {

class GameManagers;

// The screens the level cycle switches to; the UI manager declares the full `Screen` list.
enum class FlowScreen { WinScreen, LoseScreen, Hud };

// UIManager.SwitchScreen(screen, false) on the hub's `uiManager`.
void SwitchScreen(GameManagers& gameManagers, FlowScreen screen);

// GameManagers.FollowPointNotTaken(point, none): the point is free again.
void ReleaseFollowPoint(GameManagers& gameManagers, cb::SceneObject* point);

}  // namespace cagebreak
