#pragma once
// A live scene with the probe types registered and templates found under
// tests/fixtures/scenes/ (tests run from the repository root).
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/scene/register.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/scene/probe_components.h"

namespace cb::test {

class SceneFileTest : public ::testing::Test {
 protected:
  SceneFileTest() {
    RegisterProbeTypes(registry);
    RegisterSceneAssets(library, registry);
  }

  void Load(const std::string& text, const std::string& file = "test.json") {
    LoadSceneText(scene, registry, text, file);
  }
  std::vector<std::string>& calls() { return scene.Service<CallLog>().lines; }
  SceneObject& Get(std::string_view name) {
    SceneObject* o = scene.Find(name);
    if (!o) {
      for (SceneObject* x : scene.objects())
        if (x->name() == name) o = x;  // inactive ones too
    }
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }

  TypeRegistry registry;
  AssetLibrary library{"tests/fixtures/scenes"};
  Scene scene{Scene::Options{.seed = 1, .assets = &library}};
};

}  // namespace cb::test
