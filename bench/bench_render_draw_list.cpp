// CPU cost of building one frame's draw list for a busy level: 300 fighters (capsule body and
// sphere head, three team colours), 1,000 bullets, 500 coins, and 300 overhead health bars
// (a world-space canvas each, background and fill). No GL: this is the work a phone's CPU does
// every frame before the GPU sees anything. Counters report the draw calls it comes to.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/scene.h"
#include "engine/mesh/primitives.h"
#include "engine/mesh/renderer.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_builder.h"
#include "engine/render/light.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

namespace cb {
namespace {

// Builds a level once, then times turning it into a draw list. The Level constructor fills the
// scene and keeps the meshes and materials, so objects of a kind share one mesh, and fighters
// cycle through three materials. BuildDrawList runs the timed loop over that unchanging scene and
// reads its counters from the last list built. Two benchmarks call it with and without health
// bars, so the difference between them is what the bars cost.
struct Level {
  Scene scene;
  std::shared_ptr<Mesh> capsule = MakeCapsule(), sphere = MakeSphere(0.5f, 12, 8), coin = MakeCylinder(0.5f, 0.1f, 16);
  std::shared_ptr<Material> teams[3], bullet = std::make_shared<Material>(), gold = std::make_shared<Material>();

  // The method's name hides the component class inside Level, hence the cb:: qualifiers. Both
  // branches are cast to the base because a conditional expression cannot settle on a common type
  // for two sibling classes.
  void Renderer(SceneObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, bool body) {
    cb::Renderer& r = body ? static_cast<cb::Renderer&>(o.AddComponent<BodyRenderer>())
                           : static_cast<cb::Renderer&>(o.AddComponent<MeshRenderer>());
    r.mesh = AssetRef<Mesh>(mesh);
    r.SetMaterial(AssetRef<Material>(material));
  }

  explicit Level(bool healthBars) {
    // The array has no initialiser in its declaration, so its pointers are null until this loop
    // gives each team a separate material.
    for (auto& t : teams) t = std::make_shared<Material>();
    Camera& cam = scene.CreateObject("Main Camera").AddComponent<Camera>();
    cam.transform().SetPositionAndRotation({0, 20, -25}, Quat::Euler(40, 0, 0));
    scene.CreateObject("Sun").AddComponent<DirectionalLight>();
    for (int i = 0; i < 300; ++i) {
      SceneObject& f = scene.CreateObject("Enemy");
      // Rows of 20, three units apart: fighter 299 has column 19 and row 14, so it stands at x 27,
      // z 22.
      f.transform().SetPosition({static_cast<float>(i % 20) * 3 - 30, 1, static_cast<float>(i / 20) * 3 - 20});
      SceneObject& body = scene.CreateObject("Body", &f);
      Renderer(body, capsule, teams[i % 3], true);
      SceneObject& head = scene.CreateObject("Head", &f);
      head.transform().SetLocalPosition({0, 1.3f, 0});
      Renderer(head, sphere, teams[i % 3], true);
      // Must stay below the body and head, which both benchmarks need; only the canvas and its two
      // bars are skipped.
      if (!healthBars) continue;
      SceneObject& canvas = scene.CreateObject("Canvas", &f);
      canvas.transform().SetLocalPosition({0, 2.2f, 0});
      // Scales the 120 by 16 canvas down to 1.2 by 0.16.
      canvas.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
      UICanvas& c = canvas.AddComponent<UICanvas>();
      c.renderMode = CanvasRenderMode::WorldSpace;
      c.worldSize = {120, 16};
      for (int layer = 0; layer < 2; ++layer) {
        SceneObject& bar = scene.CreateObject(layer ? "Fill" : "Background", &canvas);
        UIRect& r = bar.AddComponent<UIRect>();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        UIImage& img = bar.AddComponent<UIImage>();
        img.fillAmount = layer ? 0.7f : 1.0f;
      }
    }
    for (int i = 0; i < 1000; ++i) {
      SceneObject& b = scene.CreateObject("Player");
      b.transform().SetPosition({static_cast<float>(i % 40) - 20, 1, static_cast<float>(i / 40) - 12});
      b.transform().SetLocalScale({0.2f, 0.2f, 0.2f});
      Renderer(b, sphere, bullet, false);
    }
    for (int i = 0; i < 500; ++i) {
      SceneObject& c = scene.CreateObject("Coin");
      c.transform().SetPosition({static_cast<float>(i % 25) - 12, 0.3f, static_cast<float>(i / 25) - 10});
      Renderer(c, coin, gold, false);
    }
  }
};

void BuildDrawList(benchmark::State& state, bool healthBars) {
  Level level(healthBars);
  DrawListBuilder builder;
  DrawList list;
  // Level, builder and list are made before the loop, so their construction is not timed and any
  // storage they keep carries over between iterations.
  for (auto _ : state) {
    builder.Build(level.scene, {540, 960}, list);
    benchmark::DoNotOptimize(list.batches.data());
  }
  state.counters["drawCalls"] = static_cast<double>(list.drawCalls());
  state.counters["instances"] = static_cast<double>(list.instanceCount());
  state.counters["uiVertices"] = static_cast<double>(list.ui.vertices.size());
}

void BM_DrawList_FightersBulletsCoinsHealthBars(benchmark::State& state) { BuildDrawList(state, true); }
void BM_DrawList_FightersBulletsCoins(benchmark::State& state) { BuildDrawList(state, false); }
BENCHMARK(BM_DrawList_FightersBulletsCoinsHealthBars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawList_FightersBulletsCoins)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cb
