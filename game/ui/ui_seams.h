#pragma once
// Where the UI calls into the shop panel controllers, which arrive with the shop panels. Until
// their types exist, the one operation the UI needs is called by name through reflection, so a
// scene (or a test) that carries any component with it already works; the shop part replaces
// this with a typed call.
#include "engine/core/scene_object.h"

namespace cagebreak {

// BaseShopPanelController.UpdateTexts / GangShopPanelController.UpdateTexts: the first
// component of `panel` with an `UpdateTexts` operation; nothing while the panel has none.
void CallPanelUpdateTexts(cb::SceneObject& panel);

}  // namespace cagebreak
