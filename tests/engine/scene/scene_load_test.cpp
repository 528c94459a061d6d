// Good files: every field kind lands in the component, references resolve inside and across
// objects, and the lifecycle starts only once the whole file is in place.
#include <cmath>

#include "engine/scene/scene_dump.h"
#include "tests/engine/scene/scene_fixture.h"

namespace cb::test {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST_F(SceneFileTest, EveryFieldKindIsRead) {
  LoadSceneFile(scene, registry, "all_kinds.json");
  ASSERT_EQ(scene.roots().size(), 3u);
  SceneObject& hub = *scene.roots()[0];
  SceneObject& camera = *scene.roots()[1];
  SceneObject& boss = *scene.roots()[2];
  SceneObject& ui = *hub.child(0);

  EXPECT_EQ(hub.name(), "GameManagers");
  EXPECT_EQ(hub.tag(), "GameController");
  EXPECT_EQ(hub.layer(), 3);
  ExpectNear(hub.transform().localPosition(), {1, 2, 3});
  ExpectNear(hub.transform().forward(), {1, 0, 0});  // 90 degrees of yaw turn +z to +x
  ExpectNear(hub.transform().localScale(), {2, 2, 2});
  EXPECT_FALSE(ui.activeSelf());
  EXPECT_EQ(camera.tag(), "Untagged");

  auto* p = hub.GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, 42);
  EXPECT_EQ(p->speed, 3.0f);  // a float field takes an int
  EXPECT_EQ(p->label, "hub probe");
  EXPECT_EQ(p->size, (Vec2{0.5f, 0.25f}));
  EXPECT_EQ(p->offset, (Vec3{1.5f, -2, 0.125f}));
  EXPECT_EQ(p->turn, Quat::Identity());  // {"quat": [0, 0, 0, 2]} normalised
  EXPECT_EQ(p->tint, (Color{1, 128 / 255.0f, 0, 64 / 255.0f}));
  EXPECT_EQ(p->mask.bits, (1u << 8) | (1u << 9) | (1u << 31));
  EXPECT_EQ(p->kind, ProbeKind::Ranged);
  EXPECT_EQ(p->other.get(), &camera);
  EXPECT_EQ(p->target.get(), boss.GetComponent<ProbeBoss>());  // a ProbeBoss is a ProbeTarget
  ASSERT_TRUE(p->spawn);
  EXPECT_EQ(p->spawn->root().name(), "Turret");
  EXPECT_EQ(p->onClick.target.get(), ui.GetComponent<ProbeTarget>());
  EXPECT_EQ(p->onClick.operation, "Say");
  EXPECT_EQ(p->wave.count, 5);
  EXPECT_EQ(p->wave.kind, ProbeKind::Boss);
  EXPECT_EQ(p->wave.delays, (std::vector<float>{0.1f, 0.2f}));
  EXPECT_EQ(p->wave.spawnPoint.get(), &camera);
  ASSERT_EQ(p->waves.size(), 2u);
  EXPECT_EQ(p->waves[0].count, 1);
  EXPECT_EQ(p->waves[0].kind, ProbeKind::Melee);  // unset keys keep the record's defaults
  EXPECT_EQ(p->waves[1].spawnPoint.get(), &hub);
  ASSERT_EQ(p->friends.size(), 3u);
  EXPECT_EQ(p->friends[0].get(), &camera);
  EXPECT_FALSE(p->friends[1]);
  EXPECT_EQ(p->friends[2].get(), &hub);
  EXPECT_EQ(p->numbers, (std::vector<int32_t>{1, -2, 3}));  // 3.0 is a whole number
  EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(p->grid, (std::vector<std::vector<float>>{{1, 2}, {}, {3}}));

  EXPECT_FALSE(ui.GetComponent<ProbeTarget>()->enabled());
  EXPECT_EQ(boss.GetComponent<ProbeBoss>()->rage, 2.5f);
  EXPECT_EQ(boss.GetComponent<ProbeBoss>()->level, 9);  // a base type's field

  // The binding calls the bound operation with its argument.
  EXPECT_TRUE(p->onClick.Invoke());
  EXPECT_EQ(ui.GetComponent<ProbeTarget>()->heard, (std::vector<std::string>{"Say hello"}));
}

TEST_F(SceneFileTest, UnsetFieldsKeepTheirDefaults) {
  Load(R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
  auto* p = scene.roots()[0]->GetComponent<Probe>();
  EXPECT_EQ(p->count, 7);
  EXPECT_EQ(p->label, "probe");
  EXPECT_EQ(p->size, (Vec2{1, 2}));
  EXPECT_FALSE(p->other);
}

TEST_F(SceneFileTest, BindingArgumentsOfEveryKind) {
  Load(R"({"objects": [{"name": "T", "id": "t", "components": [{"type": "ProbeTarget"},
    {"type": "Probe", "fields": {"onClick": {"target": "@t", "operation": "Push"}}},
    {"type": "Probe", "fields": {"onClick": {"target": "@t", "operation": "SetLevel", "arg": 3}}},
    {"type": "Probe", "fields": {"onClick": {"target": "@t", "operation": "SetSpeed", "arg": 2}}},
    {"type": "Probe", "fields": {"onClick": {"target": "@t", "operation": "Toggle", "arg": true}}},
    {"type": "Probe", "fields": {"onClick": {"target": "@t", "operation": "Say", "arg": "hi"}}},
    {"type": "Probe", "fields": {"onClick": null}}]}]})");
  SceneObject& t = *scene.roots()[0];
  for (Probe* p : t.GetComponents<Probe>()) p->onClick.Invoke();
  EXPECT_EQ(t.GetComponent<ProbeTarget>()->heard,
            (std::vector<std::string>{"Push", "SetLevel 3", "SetSpeed 2.000000", "Toggle on", "Say hi"}));
}

TEST_F(SceneFileTest, ReferencesReachForwardBackwardAndIntoChildren) {
  Load(R"({"objects": [
    {"name": "A", "id": "a", "components": [{"type": "Probe", "fields": {"other": "@deep", "target": "@a"}},
                                            {"type": "ProbeTarget"}]},
    {"name": "B", "id": "b", "children": [{"name": "C", "children": [{"name": "D", "id": "deep",
      "components": [{"type": "Probe", "fields": {"other": "@a", "friends": ["@b", "@deep"]}}]}]}]}]})");
  SceneObject& a = *scene.roots()[0];
  SceneObject& d = *scene.roots()[1]->child(0)->child(0);
  EXPECT_EQ(a.GetComponent<Probe>()->other.get(), &d);
  // A component reference on its own object: the first component of the declared type.
  EXPECT_EQ(a.GetComponent<Probe>()->target.get(), a.GetComponent<ProbeTarget>());
  EXPECT_EQ(d.GetComponent<Probe>()->other.get(), &a);
  EXPECT_EQ(d.GetComponent<Probe>()->friends[0].get(), scene.roots()[1]);
  EXPECT_EQ(d.GetComponent<Probe>()->friends[1].get(), &d);
}

TEST_F(SceneFileTest, IdsArePerFile) {
  Load(R"({"objects": [{"name": "First", "id": "x"}]})", "one.json");
  // The same id in another file is another object; the first file's ids are not visible.
  Load(R"({"objects": [{"name": "Second", "id": "x", "components": [{"type": "Probe", "fields": {"other": "@x"}}]}]})",
       "two.json");
  EXPECT_EQ(scene.roots()[1]->GetComponent<Probe>()->other.get(), scene.roots()[1]);
}

TEST_F(SceneFileTest, CreatedRunsOnceEveryFieldIsSetAndStartBeforeTheFirstUpdate) {
  Load(R"({"objects": [
    {"name": "Early", "components": [{"type": "Probe", "fields": {"label": "early", "count": 1,
                                                                   "other": "@late", "target": "@late"}}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Probe"}]},
    {"name": "Off", "components": [{"type": "Probe", "enabled": false}]},
    {"name": "Late", "id": "late", "components": [{"type": "ProbeTarget"},
                                                  {"type": "Probe", "fields": {"label": "late"}}]}]})");
  // Every Created before any OnEnable; an inactive object sleeps, a disabled component is
  // created but not enabled; nothing starts before the first frame.
  EXPECT_EQ(calls(), (std::vector<std::string>{"Early:created", "Off:created", "Late:created",
                                               "Early:enable", "Late:enable"}));
  EXPECT_EQ(scene.roots()[0]->GetComponent<Probe>()->seenAtCreated,
            "early count=1 other=Late target=Late");
  calls().clear();
  scene.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(calls(), (std::vector<std::string>{"Early:start", "Late:start", "Early:update", "Late:update"}));
}

TEST_F(SceneFileTest, RotationFormsAgree) {
  Load(R"({"objects": [{"name": "E", "rotation": [30, 45, 60]},
                       {"name": "Q", "rotation": {"quat": [0, 0.38268343, 0, 0.92387953]}}]})");
  Quat e = scene.roots()[0]->transform().localRotation();
  Quat expected = Quat::Euler(30, 45, 60);
  EXPECT_NEAR(e.x, expected.x, 1e-6f);
  EXPECT_NEAR(e.w, expected.w, 1e-6f);
  // 45 degrees of yaw given as a quaternion.
  ExpectNear(scene.roots()[1]->transform().forward(), {std::sqrt(0.5f), 0, std::sqrt(0.5f)});
}

TEST_F(SceneFileTest, CommentsAreAllowed) {
  Load("// the hub\n{\"objects\": [ /* one */ {\"name\": \"A\"}]}");
  EXPECT_EQ(scene.objectCount(), 1u);
}

TEST_F(SceneFileTest, FilesLoadIntoAScenePerFileBatch) {
  // A second file adds to the scene; the first one's objects are untouched.
  LoadSceneFile(scene, registry, "all_kinds.json");
  std::string before = DumpScene(scene);
  EXPECT_THROW(Load(R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})"), SceneError);
  EXPECT_EQ(DumpScene(scene), before);
  Load(R"({"objects": [{"name": "X"}]})");
  EXPECT_EQ(scene.roots().size(), 4u);
}

}  // namespace
}  // namespace cb::test
