/*
 * Checks that components described through reflection can be inspected by name and cloned
 * correctly. Fighter and Boss declare their fields in Describe; the reflection test reads that
 * table, and the clone tests compare a copy with its original. A described field is carried over,
 * and a reference into the cloned tree is redirected to the matching copy, while one that points
 * outside keeps its target. The last test clones out of a dormant template scene into a live one,
 * where the copy starts on the first frame.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/template_asset.h"
#include "recorder.h"

namespace cb::test {
namespace {

// Boss is 8, not 2, so a value here is not the same as its position in the table below.
enum class Kind { Ally = 0, Enemy = 1, Boss = 8 };
const EnumInfo& EnumInfoOf(Kind) {
  static const EnumInfo info{"Kind", {{"Ally", 0}, {"Enemy", 1}, {"Boss", 8}}};
  return info;
}

struct Waypoint {
  CB_RECORD(Waypoint)
  Vec3 position;
  Ref<SceneObject> marker;
};
// The marker sits inside a struct inside a vector, so a clone has to follow references through
// both levels to redirect it.
void Waypoint::Describe(TypeBuilder<Waypoint>& t) {
  t.Field("position", &Waypoint::position);
  t.Field("marker", &Waypoint::marker);
}

class Fighter : public Component {
  CB_COMPONENT(Fighter, Component)
 public:
  int32_t health = 100;
  float speed = 3.5f;
  std::string title = "fighter";
  Kind kind = Kind::Enemy;
  LayerMask targets = LayerMask::Of(8);
  Ref<SceneObject> weapon;        // inside the tree
  Ref<SceneObject> hub;           // outside the tree
  Ref<Fighter> buddy;             // component reference inside the tree
  std::vector<Waypoint> route;
  std::vector<Ref<SceneObject>> followPoints;
  OperationBinding onDeath;
  int hits = 0;                   // not described: a clone starts from the default

  void Hit(int32_t n) { hits += n; }
};
// The order of these calls is the order of the type's field list, and the reflection test depends
// on it. A member left out here, such as hits, is not copied by a clone.
void Fighter::Describe(TypeBuilder<Fighter>& t) {
  t.Field("health", &Fighter::health);
  t.Field("speed", &Fighter::speed);
  t.Field("title", &Fighter::title);
  t.Field("kind", &Fighter::kind);
  t.Field("targets", &Fighter::targets);
  t.Field("weapon", &Fighter::weapon);
  t.Field("hub", &Fighter::hub);
  t.Field("buddy", &Fighter::buddy);
  t.Field("route", &Fighter::route);
  t.Field("followPoints", &Fighter::followPoints);
  t.Field("onDeath", &Fighter::onDeath);
  t.Operation("Hit", &Fighter::Hit);
}

class Boss : public Fighter {
  CB_COMPONENT(Boss, Fighter)
 public:
  float rage = 1;
};
void Boss::Describe(TypeBuilder<Boss>& t) { t.Field("rage", &Boss::rage); }

TEST(Reflection, FieldsInDeclaredOrderWithBaseFirstAndLookupByName) {
  const TypeInfo& boss = TypeOf<Boss>();
  // Fighter describes 11 fields and Boss adds one, so a field added to either class changes this
  // count. Base fields come first, which puts health at the front and rage at the back.
  ASSERT_EQ(boss.fields.size(), 12u);
  EXPECT_EQ(boss.fields.front().name, "health");
  EXPECT_EQ(boss.fields.back().name, "rage");
  EXPECT_TRUE(boss.IsA(TypeOf<Fighter>()));
  EXPECT_FALSE(TypeOf<Fighter>().IsA(boss));
  EXPECT_EQ(boss.FindField("kind")->type->kind, FieldKind::Enum);
  EXPECT_EQ(boss.FindField("route")->type->element->kind, FieldKind::Struct);
  EXPECT_EQ(&boss.FindField("buddy")->type->refType(), &TypeOf<Fighter>());

  Scene scene;
  Boss& b = scene.CreateObject("b").AddComponent<Boss>();
  ASSERT_NE(FieldByName<float>(b, "speed"), nullptr);
  *FieldByName<float>(b, "speed") = 9;
  EXPECT_EQ(b.speed, 9);
  // A type mismatch gives null just as an unknown name does, so callers must check the result
  // before they write through it.
  EXPECT_EQ(FieldByName<int32_t>(b, "speed"), nullptr);  // wrong type
  EXPECT_EQ(FieldByName<float>(b, "nope"), nullptr);

  // The argument's stored type has to match the operation's parameter: int32_t 3 reaches Hit and
  // raises hits from 0 to 3, while the float 1.5 below makes Invoke return false.
  OperationBinding call{Ref<Component>(&b), "Hit", int32_t{3}};
  EXPECT_TRUE(call.Invoke());
  EXPECT_EQ(b.hits, 3);
  call.arg = 1.5f;  // wrong argument kind
  EXPECT_FALSE(call.Invoke());
}

TEST(Clone, CopiesTheTreeAndPointsInternalReferencesAtTheCopies) {
  Scene scene;
  SceneObject& hub = scene.CreateObject("hub");
  SceneObject& root = scene.CreateObject("enemy");
  root.SetTag("AI");
  root.SetLayer(3);
  SceneObject& gun = scene.CreateObject("gun", &root);
  SceneObject& point = scene.CreateObject("point", &root);
  point.SetActive(false);
  Fighter& f = root.AddComponent<Fighter>();
  Fighter& pal = gun.AddComponent<Fighter>();
  f.health = 42;
  f.kind = Kind::Boss;
  f.weapon = &gun;
  f.hub = &hub;
  f.buddy = &pal;
  // One waypoint points inside the tree and one outside, so the same vector covers both the
  // redirected and the kept reference.
  f.route = {{{1, 2, 3}, &point}, {{4, 5, 6}, &hub}};
  f.followPoints = {&point, &hub};
  f.onDeath = {Ref<Component>(&pal), "Hit", int32_t{1}};
  f.hits = 7;

  SceneObject& copy = scene.Clone(root, Vec3{9, 0, 0}, Quat::Identity());
  EXPECT_EQ(copy.name(), "enemy");
  EXPECT_EQ(copy.tag(), "AI");
  EXPECT_EQ(copy.layer(), 3);
  ASSERT_EQ(copy.childCount(), 2);
  EXPECT_FALSE(copy.child(1)->activeSelf());
  EXPECT_EQ(copy.transform().position(), (Vec3{9, 0, 0}));

  Fighter* c = copy.GetComponent<Fighter>();
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, &f);
  EXPECT_EQ(c->health, 42);
  EXPECT_EQ(c->kind, Kind::Boss);
  EXPECT_EQ(c->hits, 0);
  // Children keep their order in the copy: gun is child 0 and point is child 1, so the checks
  // below can find the copies by index.
  EXPECT_EQ(c->weapon.get(), copy.child(0));
  EXPECT_EQ(c->hub.get(), &hub);
  EXPECT_EQ(c->buddy.get(), copy.child(0)->GetComponent<Fighter>());
  EXPECT_EQ(c->route[0].marker.get(), copy.child(1));
  EXPECT_EQ(c->route[1].marker.get(), &hub);
  EXPECT_EQ(c->followPoints[0].get(), copy.child(1));
  EXPECT_EQ(c->onDeath.target.get(), copy.child(0)->GetComponent<Fighter>());
  // The original is untouched.
  EXPECT_EQ(f.weapon.get(), &gun);
}

TEST(Clone, TemplateCopiesWakeUpInTheLiveSceneOnly) {
  AssetLibrary assets;
  auto content = std::make_unique<Scene>(Scene::Options{.dormant = true, .assets = &assets});
  // Declared before the TemplateAsset, so it is destroyed after it: the template's Recorder holds
  // a pointer to this log.
  Log log;
  SceneObject& root = content->CreateObject("bullet");
  Recorder& r = root.AddComponent<Recorder>();
  r.log = &log;  // not described, so copies get no log; the template itself must stay silent
  r.label = "template";
  TemplateAsset bullet(std::move(content), Ref<SceneObject>(&root));
  EXPECT_TRUE(log.lines.empty());

  Scene scene(Scene::Options{.assets = &assets});
  SceneObject& a = scene.Instantiate(bullet, Vec3{1, 0, 0}, Quat::Identity());
  EXPECT_EQ(a.GetComponent<Recorder>()->label, "template");
  // Instantiate alone does not start the component; that happens in the first RunFrame.
  EXPECT_TRUE(a.GetComponent<Recorder>()->started() == false);
  scene.RunFrame(0.016f);
  EXPECT_TRUE(a.GetComponent<Recorder>()->started());
  // Only the template's Recorder points at this log, so a line here would mean the template itself
  // had woken.
  EXPECT_TRUE(log.lines.empty());
  // The template's root lives in its own scene and is not counted here.
  EXPECT_EQ(scene.objectCount(), 1u);
}

}  // namespace
}  // namespace cb::test
