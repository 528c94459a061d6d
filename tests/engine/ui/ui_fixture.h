#pragma once
// A screen-space canvas on the default 540 x 960 screen, and helpers to hang UI under it.
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace cb {

struct UIFixture {
  Scene scene;
  Input& input = scene.Service<Input>();
  UISystem& ui = scene.Service<UISystem>();
  UICanvas& canvas = scene.CreateObject("Canvas").AddComponent<UICanvas>();

  // A rectangle anchored at the parent's bottom-left corner with its pivot there too, so
  // `min` is its bottom-left corner in canvas units.
  UIRect& Rect(const char* name, Vec2 min, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject(name, parent ? parent : &canvas.sceneObject());
    UIRect& r = o.AddComponent<UIRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.sizeDelta = size;
    o.transform().SetLocalPosition({min.x, min.y, 0});
    return r;
  }
  UIImage& Image(const char* name, Vec2 min, Vec2 size, SceneObject* parent = nullptr) {
    return Rect(name, min, size, parent).sceneObject().AddComponent<UIImage>();
  }
};

}  // namespace cb
