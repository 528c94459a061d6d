#pragma once
// Where the UI calls into the shop panel controllers, which are not in the game yet. Until
// their types exist, the one operation the UI needs is called by name through reflection, so a
// scene (or a test) that carries any component with it already works; the shop panels replace
// this with a typed call.
#include "engine/core/scene_object.h"

namespace cagebreak {

class GameManagers;

// BaseShopPanelController.UpdateTexts / GangShopPanelController.UpdateTexts: the first
// component of `panel` with an `UpdateTexts` operation; nothing while the panel has none.
void CallPanelUpdateTexts(cb::SceneObject& panel);

// The base shop panel's UpdateTexts, on the hub's UI manager's `baseShopPanelController`;
// nothing while either is unset.
void UpdateBaseShopPanelTexts(const GameManagers& gameManagers);

}  // namespace cagebreak
