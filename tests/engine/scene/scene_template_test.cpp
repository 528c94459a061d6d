// Template files: loaded once into a dormant scene, copied into live scenes with the keys
// beside "template" applied, references inside the copy pointing at the copy.
#include "engine/core/template_asset.h"
#include "tests/engine/scene/scene_fixture.h"

namespace cb::test {
namespace {

TEST_F(SceneFileTest, InstanceTakesOverridesAndItsReferencesPointAtTheCopy) {
  Load(R"({"objects": [
    {"name": "Base", "position": [10, 0, 0], "children": [
      {"template": "templates/turret.json", "name": "T1", "id": "t1", "tag": "Boss", "layer": 4,
       "position": [4, 0, 10], "scale": [2, 2, 2]}]},
    {"template": "templates/turret.json"},
    {"name": "Watcher", "components": [{"type": "Probe", "fields": {"other": "@t1", "target": "@t1"}}]}]})");
  ASSERT_EQ(scene.roots().size(), 3u);
  SceneObject& t1 = *scene.roots()[0]->child(0);
  SceneObject& plain = *scene.roots()[1];

  EXPECT_EQ(t1.name(), "T1");
  EXPECT_EQ(t1.tag(), "Boss");
  EXPECT_EQ(t1.layer(), 4);
  EXPECT_EQ(t1.transform().localPosition(), (Vec3{4, 0, 10}));
  EXPECT_EQ(t1.transform().position(), (Vec3{14, 0, 10}));
  EXPECT_EQ(t1.transform().localScale(), (Vec3{2, 2, 2}));
  // Keys not overridden come from the template's root.
  EXPECT_EQ(plain.name(), "Turret");
  EXPECT_EQ(plain.tag(), "Enemy");
  EXPECT_EQ(plain.layer(), 9);
  EXPECT_EQ(plain.transform().localPosition(), (Vec3{0, 0, 5}));

  for (SceneObject* copy : {&t1, &plain}) {
    SCOPED_TRACE(copy->name());
    auto* p = copy->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(copy->childCount(), 1);
    EXPECT_EQ(p->other.get(), copy->child(0));  // the copy's own barrel
    EXPECT_EQ(p->target.get(), copy->GetComponent<ProbeTarget>());
    EXPECT_EQ(p->friends[0].get(), copy->child(0));
    EXPECT_EQ(p->friends[1].get(), copy);
    EXPECT_EQ(p->onClick.target.get(), copy->GetComponent<ProbeTarget>());
    EXPECT_EQ(copy->GetComponent<ProbeTarget>()->level, 2);
  }
  // The scene's own references to an instance use the instance's id.
  auto* watcher = scene.roots()[2]->GetComponent<Probe>();
  EXPECT_EQ(watcher->other.get(), &t1);
  EXPECT_EQ(watcher->target.get(), t1.GetComponent<ProbeTarget>());

  // Binding in the copy reaches the copy.
  EXPECT_TRUE(t1.GetComponent<Probe>()->onClick.Invoke());
  EXPECT_EQ(t1.GetComponent<ProbeTarget>()->heard, (std::vector<std::string>{"SetLevel 4"}));
  EXPECT_TRUE(plain.GetComponent<ProbeTarget>()->heard.empty());
}

TEST_F(SceneFileTest, InstancesWakeWithTheFileAfterTheirOverrides) {
  Load(R"({"objects": [{"template": "templates/turret.json", "name": "T1"},
                       {"template": "templates/turret.json", "name": "Sleeping", "active": false}]})");
  // Created sees the override name: the copy woke only when the whole file was in place.
  EXPECT_EQ(calls(), (std::vector<std::string>{"T1:created", "T1:enable"}));
  calls().clear();
  scene.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(calls(), (std::vector<std::string>{"T1:start", "T1:update"}));
}

TEST_F(SceneFileTest, TemplateLoadsOnceAndStaysDormant) {
  Load(R"({"objects": [{"template": "templates/turret.json"}, {"template": "templates/./turret.json"}]})");
  auto t = library.Load<TemplateAsset>("templates/turret.json");
  EXPECT_TRUE(t->content().dormant());
  EXPECT_EQ(t->content().FindService<CallLog>(), nullptr);  // no callback ever ran in it
  EXPECT_EQ(t->root().name(), "Turret");
  // The template's own references stay inside the template.
  EXPECT_EQ(t->root().GetComponent<Probe>()->other.get(), t->root().child(0));
}

TEST_F(SceneFileTest, RespelledAssetPathsAreOneAsset) {
  Load(R"({"objects": [{"name": "A", "components": [
    {"type": "Probe", "fields": {"spawn": "templates/turret.json"}},
    {"type": "Probe", "fields": {"spawn": "templates/./x/../turret.json"}}]}]})");
  auto probes = scene.roots()[0]->GetComponents<Probe>();
  EXPECT_EQ(probes[0]->spawn.get(), probes[1]->spawn.get());
  EXPECT_EQ(probes[1]->spawn->path(), "templates/turret.json");
}

TEST_F(SceneFileTest, TemplatesInsideTemplatesAreCopiedWhole) {
  Load(R"({"objects": [{"template": "templates/turret_pair.json", "name": "P", "position": [0, 0, 1]}]})");
  SceneObject& pair = *scene.roots()[0];
  ASSERT_EQ(pair.childCount(), 2);
  for (SceneObject* side : pair.children()) {
    SCOPED_TRACE(side->name());
    EXPECT_EQ(side->GetComponent<Probe>()->other.get(), side->child(0));
  }
  EXPECT_EQ(pair.child(0)->name(), "Left");
  EXPECT_EQ(pair.child(1)->transform().position(), (Vec3{1, 0, 1}));
  EXPECT_EQ(scene.objectCount(), 5u);
}

TEST_F(SceneFileTest, TemplateAssetFieldInstantiatesAtRunTime) {
  Load(R"({"objects": [{"name": "Spawner", "components": [{"type": "Probe", "fields": {"spawn": "templates/turret.json"}}]}]})");
  auto* spawner = scene.roots()[0]->GetComponent<Probe>();
  calls().clear();
  SceneObject& copy = scene.Instantiate(*spawner->spawn, Vec3{1, 2, 3}, Quat::Identity());
  EXPECT_EQ(copy.transform().position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(copy.GetComponent<Probe>()->other.get(), copy.child(0));
  EXPECT_EQ(calls(), (std::vector<std::string>{"Turret:created", "Turret:enable"}));
}

}  // namespace
}  // namespace cb::test

namespace cb::test {
namespace {

TEST_F(SceneFileTest, InstanceOverridesChangeComponentsAndChildrenInPlaceOrAddThem) {
  Load(R"({"objects": [
    {"name": "Hub", "id": "hub"},
    {"template": "templates/turret.json", "name": "T",
     "components": [{"type": "Probe", "fields": {"label": "overridden", "other": "@hub"}},
                    {"type": "ProbeBoss", "fields": {"rage": 3}}],
     "children": [{"name": "Barrel", "id": "barrel2", "position": [0, 2, 0],
                   "components": [{"type": "ProbeTarget", "fields": {"level": 7}}]},
                  {"name": "Sight"}]},
    {"name": "Watcher", "components": [{"type": "Probe", "fields": {"other": "@barrel2"}}]}]})");
  SceneObject& t = *scene.roots()[1];
  auto* probe = t.GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  // Listed fields change; the rest keep the template's values, references included.
  EXPECT_EQ(probe->label, "overridden");
  EXPECT_EQ(probe->count, 3);
  EXPECT_EQ(probe->other.get(), scene.roots()[0]);
  EXPECT_EQ(probe->friends[0].get(), t.child(0));
  // A type the copy lacks is added; an existing child is changed, a new one appended.
  EXPECT_EQ(t.GetComponents<Probe>().size(), 1u);
  ASSERT_NE(t.GetComponent<ProbeBoss>(), nullptr);
  EXPECT_EQ(t.GetComponent<ProbeBoss>()->rage, 3);
  ASSERT_EQ(t.childCount(), 2);
  EXPECT_EQ(t.child(0)->transform().localPosition(), (Vec3{0, 2, 0}));
  EXPECT_EQ(t.child(0)->GetComponent<ProbeTarget>()->level, 7);
  EXPECT_EQ(t.child(1)->name(), "Sight");
  // Ids given inside an instance name its parts for the rest of the file.
  EXPECT_EQ(scene.roots()[2]->GetComponent<Probe>()->other.get(), t.child(0));
}

}  // namespace
}  // namespace cb::test
