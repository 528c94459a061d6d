// Building the frame's draw list without GL: batching by mesh and material, what is left out,
// tints and transforms, the light and the camera.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/fx/particle_effect.h"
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

struct DrawListFixture : ::testing::Test {
  Scene scene;
  DrawListBuilder builder;
  DrawList list;
  std::shared_ptr<Mesh> box = MakeBox(), sphere = MakeSphere();
  std::shared_ptr<Material> red = std::make_shared<Material>(), glass = std::make_shared<Material>();

  // The two materials differ only in this flag, which is enough to test the ordering of
  // transparent batches.
  DrawListFixture() { glass->transparent = true; }
  // R picks the renderer type, and mesh may be null for the test of renderers without one. The
  // returned reference lets a test change flags such as castShadows after the object is set up but
  // before Build.
  template <class R = MeshRenderer>
  R& Add(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vec3 at = {}) {
    SceneObject& o = scene.CreateObject("Thing");
    o.transform().SetPosition(at);
    R& r = o.template AddComponent<R>();
    r.mesh = AssetRef<Mesh>(mesh);
    r.SetMaterial(AssetRef<Material>(material));
    return r;
  }
  void Build() { builder.Build(scene, {540, 960}, list); }
};

TEST_F(DrawListFixture, SharedMeshAndMaterialMakeOneBatchInFirstSeenOrder) {
  Add(box, red);
  Add(sphere, red);
  Add<BodyRenderer>(box, red, {1, 2, 3});
  Add(box, glass);
  Add(box, red).castShadows = false;
  Build();
  // Five objects fall into four batches: box and red with two instances, the sphere, the box that
  // casts no shadow, and the glass box. The shadow flag is thus part of what separates batches,
  // and glass moves behind the non-caster although it was added earlier.
  ASSERT_EQ(list.batches.size(), 4u);
  EXPECT_EQ(list.batches[0].mesh, box);
  EXPECT_EQ(list.batches[0].instances.size(), 2u) << "mesh and body renderers batch together";
  EXPECT_EQ(list.batches[1].mesh, sphere);
  EXPECT_FALSE(list.batches[2].castShadows);
  EXPECT_EQ(list.batches[3].material, glass) << "transparent batches come last";
  // glm matrices are column-major, so m[3] is the translation column. Instance 1 is the body
  // renderer, the second object added to this batch.
  const glm::mat4& m = list.batches[0].instances[1].model;
  EXPECT_EQ(m[3], glm::vec4(1, 2, 3, 1));
}

TEST_F(DrawListFixture, HiddenObjectsAndRenderersWithoutMeshAreLeftOut) {
  MeshRenderer& disabled = Add(box, red);
  disabled.SetEnabled(false);
  Add(box, red).sceneObject().SetActive(false);
  Add(nullptr, red);
  MeshRenderer& shown = Add(box, red);
  shown.tint = {1, 0, 0, 1};
  SceneObject& parent = scene.CreateObject("Parent");
  parent.transform().SetLocalScale({2, 2, 2});
  // Passing false lets the parent's transform act on the child, so the child's own scale of 1
  // becomes 2 in the model matrix checked below.
  Add(box, red).sceneObject().SetParent(&parent, false);
  Build();
  ASSERT_EQ(list.batches.size(), 1u);
  ASSERT_EQ(list.batches[0].instances.size(), 2u);
  EXPECT_EQ(list.batches[0].instances[0].tint, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(list.batches[0].instances[1].model[0][0], 2) << "the parent's scale applies";
}

TEST_F(DrawListFixture, CameraAndFirstLightAreTaken) {
  Build();
  EXPECT_FALSE(list.hasCamera);
  EXPECT_FALSE(list.hasLight);
  Camera& cam = scene.CreateObject("Cam").AddComponent<Camera>();
  cam.backgroundColor = Color::Black();
  DirectionalLight& sun = scene.CreateObject("Sun").AddComponent<DirectionalLight>();
  // The direction has length sqrt(2), so once normalized its y is -1 / 1.4142 = -0.7071.
  sun.transform().SetRotation(Quat::LookRotation({0, -1, 1}));
  sun.intensity = 2;
  sun.color = {0.5f, 0.5f, 0.5f, 1};
  scene.CreateObject("Moon").AddComponent<DirectionalLight>().intensity = 9;
  Build();
  EXPECT_TRUE(list.hasCamera);
  EXPECT_EQ(list.clearColor, Color::Black());
  EXPECT_TRUE(list.shadows);
  EXPECT_NEAR(list.lightDirection.y, -0.7071f, 1e-4f);
  // Intensity multiplies all four channels: 0.5 x 2 = 1 for the colour and 1 x 2 = 2 for alpha.
  // The later light with intensity 9 must leave no trace here.
  EXPECT_EQ(list.lightColor, (Color{1, 1, 1, 2}));
}

TEST_F(DrawListFixture, ObjectsOutsideTheViewAreLeftOut) {
  Camera& cam = scene.CreateObject("Cam").AddComponent<Camera>();
  cam.transform().SetPosition({0, 0, -10});  // looking along +z, 60 degrees tall
  // This is the one object so far that casts shadows, so it gets batch 0 to itself. The others
  // turn casting off, which puts the visible ones in batch 1 and keeps shadow casting from being a
  // reason to retain the hidden ones.
  Add(box, red, {0, 0, 0});
  Add(box, red, {0, 0, -20}).castShadows = false;  // behind the camera
  Add(box, red, {40, 0, 0}).castShadows = false;   // far off to the right
  // At depth 10 the half height is 5.77 and the half width 5.77 x 540 / 960 = 3.25. The box spans
  // x from 3.3 to 4.3, and at its back face, depth 10.5, the view is 3.41 wide to each side, so a
  // sliver is visible.
  MeshRenderer& edge = Add(box, red, {3.8f, 0, 0});  // half a unit past the right edge: still shows
  edge.castShadows = false;
  MeshRenderer& big = Add(box, red, {30, 0, 0});
  big.castShadows = false;
  big.transform().SetLocalScale({50, 1, 1});  // reaches into view
  Add(sphere, red, {0, 0, -30}).castShadows = false;  // a batch whose only object is unseen
  Build();
  ASSERT_EQ(list.batches.size(), 2u) << "the unseen sphere makes no batch";
  EXPECT_EQ(list.batches[0].instances.size(), 1u);
  EXPECT_EQ(list.batches[1].instances.size(), 2u);

  DirectionalLight& sun = scene.CreateObject("Sun").AddComponent<DirectionalLight>();
  sun.transform().SetRotation(Quat::LookRotation({0, -1, 0.2f}));
  // This box is 6 units behind the camera and could never be seen itself. It joins batch 0 because
  // it casts shadows and a light now exists, raising the count from 1 to 2.
  Add(box, red, {0, 0, -16});  // a caster just behind the camera may shade what it sees
  Build();
  EXPECT_EQ(list.batches[0].instances.size(), 2u);

  // Overhead bars: world-space canvases off screen are left out too.
  for (float z : {0.0f, -20.0f}) {
    SceneObject& o = scene.CreateObject("Overhead");
    // With the camera at z = -10 looking along +z, the canvas at z = 0 is in front and the one at
    // -20 is behind. One plain image is two triangles, hence 6 vertices.
    o.transform().SetPosition({0, 1, z});
    o.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    UICanvas& c = o.AddComponent<UICanvas>();
    c.renderMode = CanvasRenderMode::WorldSpace;
    SceneObject& bar = scene.CreateObject("Bar", &o);
    bar.AddComponent<UIRect>();
    bar.AddComponent<UIImage>();
  }
  Build();
  EXPECT_EQ(list.ui.vertices.size(), 6u) << "only the bar in front of the camera";
}

TEST_F(DrawListFixture, ParticlesBecomeQuadsFacingTheCamera) {
  Camera& cam = scene.CreateObject("Cam").AddComponent<Camera>();
  cam.transform().SetPositionAndRotation({0, 5, -5}, Quat::LookRotation({0, -1, 1}));
  ParticleEffect& fx = scene.CreateObject("Sparks").AddComponent<ParticleEffect>();
  fx.bursts.push_back({0, 5});
  fx.startSpeed = {0, 0};
  fx.startSize = {0.5f, 0.5f};
  fx.additive = false;
  // The burst may need a frame or two to appear, so this steps until particles exist, with a limit
  // of three frames so that a broken emitter fails the next check instead of hanging.
  for (int i = 0; i < 3 && fx.particleCount() == 0; ++i) scene.RunFrame(1.0f / 60);
  ASSERT_EQ(fx.particleCount(), 5);
  Build();
  ASSERT_EQ(list.particleBatches.size(), 1u);
  EXPECT_FALSE(list.particleBatches[0].additive);
  ASSERT_EQ(list.particleVertices.size(), 30u);
  // Each particle is two triangles, so 5 particles give 30 vertices. Vertex 0 is a corner, vertex
  // 1 its neighbour along the camera's right, and vertex 5, the last of the second triangle, its
  // neighbour along the camera's up. Changing the vertex order in the builder breaks these
  // indices.
  Vec3 a = list.particleVertices[0].position, b = list.particleVertices[1].position,
       d = list.particleVertices[5].position;
  EXPECT_NEAR(Distance(a, b), 0.5f, 1e-4f);
  EXPECT_NEAR(Dot((b - a).Normalized(), cam.right()), 1, 1e-4f);
  EXPECT_NEAR(Dot((d - a).Normalized(), cam.up()), 1, 1e-4f);
  EXPECT_EQ(list.drawCalls(), 1u);
  fx.SetEnabled(false);
  Build();
  EXPECT_TRUE(list.particleBatches.empty());
}

}  // namespace
}  // namespace cb
