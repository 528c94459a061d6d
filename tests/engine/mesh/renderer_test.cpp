/*
 * Covers the behaviour shared by the renderer components: how they are registered, how material
 * slots are filled, how a body part switches its attached details, and when a material is copied.
 * Materials are shared pointers, so many checks compare addresses to tell a shared asset from a
 * private copy. OwnMaterial is the call that separates the two; SetMaterial puts a shared one back
 * in the first slot.
 */
#include "engine/mesh/renderer.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/mesh/register.h"

namespace cb {
namespace {

// Each call makes a new material, so two of the same colour can still be told apart by address.
std::shared_ptr<Material> Colored(Color c) {
  auto m = std::make_shared<Material>();
  m->color = c;
  return m;
}

TEST(Renderer, RegisteredKindsAreDistinctAndShareOneDescription) {
  TypeRegistry types;
  RegisterMeshTypes(types);
  const std::vector<std::string> shared = {"mesh", "materials", "castShadows", "receiveShadows", "tint"};
  // The field lists are compared in order, so the body's own field has to come after the shared
  // ones.
  std::vector<std::string> body = shared;
  body.push_back("attachedParts");
  for (const auto& [name, fields] : {std::pair{"MeshRenderer", shared}, std::pair{"BodyRenderer", body}}) {
    const TypeInfo* t = types.Find(name);
    // Must be fatal, as t is dereferenced below.
    ASSERT_NE(t, nullptr) << name;
    ASSERT_TRUE(t->create) << name << " cannot be placed in a scene";
    std::vector<std::string> got;
    for (const FieldInfo& f : t->fields) got.push_back(f.name);
    EXPECT_EQ(got, fields) << name;
    EXPECT_TRUE(t->IsA(TypeOf<Renderer>()));
  }
  // The base can be asked for as a C++ type but not found by name, and it has no create function,
  // so a scene cannot place one.
  EXPECT_EQ(types.Find("Renderer"), nullptr);
  EXPECT_FALSE(TypeOf<Renderer>().create) << "the shared base is not a scene component";

  // Scene geometry queries for mesh renderers leave a fighter's body out.
  Scene scene;
  SceneObject& fighter = scene.CreateObject("Enemy");
  fighter.AddComponent<BodyRenderer>();
  // Lookup by type accepts derived components. A body is a Renderer but not a MeshRenderer, so
  // only the base query finds it.
  EXPECT_EQ(fighter.GetComponent<MeshRenderer>(), nullptr);
  EXPECT_NE(fighter.GetComponent<Renderer>(), nullptr);
}

TEST(Renderer, SetMaterialReplacesTheFirstSlotOnly) {
  Scene scene;
  auto& r = scene.CreateObject("body").AddComponent<BodyRenderer>();
  // With no slots at all the result is null, not a default material.
  EXPECT_EQ(r.material(), nullptr);
  auto red = Colored(Color::Red()), green = Colored(Color::Green()), blue = Colored({0, 0, 1});
  r.SetMaterial(red);
  ASSERT_EQ(r.materials.size(), 1u);
  r.materials.push_back(green);
  r.SetMaterial(blue);
  ASSERT_EQ(r.materials.size(), 2u);
  EXPECT_EQ(r.material(), blue.get());
  EXPECT_EQ(r.materials[1].get(), green.get());
}

TEST(Renderer, ABodyPartsAttachedDetailsAreShownAndHiddenWithItButKeepTheirMaterials) {
  Scene scene;
  SceneObject& head = scene.CreateObject("HeadMesh");
  auto& part = head.AddComponent<BodyRenderer>();
  auto& eye = scene.CreateObject("Eye", &head).AddComponent<MeshRenderer>();
  auto& hair = scene.CreateObject("Hair", &head).AddComponent<MeshRenderer>();
  part.attachedParts = {&eye, &hair, Ref<Renderer>()};  // an empty slot is skipped
  auto black = Colored({0, 0, 0});
  eye.SetMaterial(black);
  scene.RunFrame(1.0f / 60);

  part.SetEnabled(false);
  EXPECT_FALSE(eye.enabled());
  EXPECT_FALSE(hair.enabled());
  // The material is changed while the part is hidden, so neither this call nor the enabling after
  // it may pass the material on to the details.
  part.SetMaterial(Colored(Color::Red()));
  part.SetEnabled(true);
  EXPECT_TRUE(eye.enabled());
  EXPECT_TRUE(hair.enabled());
  EXPECT_EQ(eye.material(), black.get()) << "re-materialing the part leaves its details alone";
}

TEST(Renderer, OwnMaterialIsAPrivateCopyThatFollowsLaterMaterialChanges) {
  Scene scene;
  auto shared = Colored(Color::Red());
  shared->SetPath("materials/bullet.json");
  auto& a = scene.CreateObject("a").AddComponent<MeshRenderer>();
  auto& b = scene.CreateObject("b").AddComponent<MeshRenderer>();
  a.SetMaterial(shared);
  b.SetMaterial(shared);

  Material& mine = a.OwnMaterial();
  mine.color = {0.5f, 0.5f, 0.5f};
  EXPECT_EQ(shared->color, Color::Red()) << "the shared asset was recoloured";
  EXPECT_EQ(b.material(), shared.get());
  // The private copy takes over the first slot, so later readers of material() see the recoloured
  // one.
  EXPECT_EQ(a.material(), &mine);
  EXPECT_EQ(&a.OwnMaterial(), &mine) << "a second call reuses the copy";

  // A material given afterwards is the one the next private copy starts from.
  auto green = Colored(Color::Green());
  a.SetMaterial(green);
  EXPECT_EQ(a.OwnMaterial().color, Color::Green());
  // The copy made for the earlier material must not be reused here: the green one needs a fresh
  // copy, or recolouring would reach the shared asset.
  EXPECT_NE(a.material(), green.get());

  // With nothing to copy, the renderer gets a default material of its own.
  auto& c = scene.CreateObject("c").AddComponent<MeshRenderer>();
  EXPECT_EQ(c.OwnMaterial().color, Color::White());
  // The default material is put in a newly added slot, as the list was empty.
  EXPECT_EQ(c.materials.size(), 1u);
}

TEST(Renderer, ACloneSharesAssetsButNotThePrivateCopy) {
  Scene scene;
  auto shared = Colored(Color::Red());
  SceneObject& original = scene.CreateObject("bullet");
  auto& r = original.AddComponent<MeshRenderer>();
  r.SetMaterial(shared);
  r.tint = {1, 0, 0};
  r.castShadows = false;
  r.OwnMaterial().color = {0.5f, 0.5f, 0.5f};

  auto& copy = *scene.Clone(original).GetComponent<MeshRenderer>();
  EXPECT_EQ(copy.tint, r.tint);
  EXPECT_FALSE(copy.castShadows);
  // Right after cloning, both first slots point at the original's private copy, so the grey colour
  // is shared for the moment.
  EXPECT_EQ(copy.material(), r.material()) << "fields are copied as they are";
  // Recolouring the clone's own copy leaves the original's alone.
  copy.OwnMaterial().color = Color::Green();
  // The clone must not take the copy in its slot for its own: its first OwnMaterial call has to
  // copy again, or green would show on the original as well.
  EXPECT_EQ(r.material()->color, Color(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(shared->color, Color::Red());
}

}  // namespace
}  // namespace cb
