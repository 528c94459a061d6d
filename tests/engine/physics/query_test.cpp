// Ray casts and sphere overlaps: masks, triggers, default layers, order, scale, meshes.
#include <algorithm>

#include "engine/mesh/primitives.h"
#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace cb::test {
namespace {

// Along +x from the origin: a trigger volume at x 3 (layer 3), a fighter at x 6 (layer 8),
// a wall at x 10 (layer 9).
class QueryScene : public PhysicsTest {
 protected:
  Collider* volume = nullptr;
  Collider* fighter = nullptr;
  Collider* wall = nullptr;
  void SetUp() override {
    SceneObject& v = Object("Volume", {3, 0, 0}, 3);
    volume = &Sphere(v, 0.5f, true);
    SceneObject& f = Fighter("Fighter", {6, -1, 0}, 8);  // capsule centred on y = 0
    fighter = f.GetComponent<Collider>();
    SceneObject& w = Object("Wall", {10, 0, 0}, 9);
    wall = &Box(w, {1, 4, 4});
    world().SyncTransforms();  // sizes and flags set after AddComponent are taken in now
  }
};

TEST_F(QueryScene, RayFindsTheFirstHitAllowedByMaskAndTriggerRule) {
  struct Case {
    LayerMask mask;
    QueryTriggers triggers;
    Collider** expected;
    float distance;
  };
  Case cases[] = {
      {LayerMask::All(), QueryTriggers::UseSettings, &volume, 2.5f},  // triggers count by default
      {LayerMask::All(), QueryTriggers::Ignore, &fighter, 5.5f},
      {LayerMask::Of(9), QueryTriggers::Collide, &wall, 9.5f},
      {LayerMask::Of(8).With(9), QueryTriggers::Collide, &fighter, 5.5f},
      {LayerMask::Of(4), QueryTriggers::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    auto hit = world().Raycast({0, 0, 0}, {1, 0, 0}, 100, c.mask, c.triggers);
    if (!c.expected) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value()) << (*c.expected)->sceneObject().name();
    EXPECT_EQ(hit->collider, *c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4);
    EXPECT_NEAR(hit->point.x, c.distance, 1e-4);
    EXPECT_NEAR(hit->normal.x, -1, 1e-3);
  }
  EXPECT_FALSE(world().Raycast({0, 0, 0}, {1, 0, 0}, 2.4f, LayerMask::All()).has_value());  // too short
  EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 0}, 100, LayerMask::All()).has_value());
}

TEST_F(QueryScene, RaysMeetEachShapeWhereItsSurfaceIs) {
  struct Case {
    const char* what;
    Vec3 origin, direction;
    Collider** expected;
    float distance;
    Vec3 normal;
  };
  const float r2 = 0.70710678f;
  Case cases[] = {
      {"capsule cap, along its axis", {6, 5, 0}, {0, -1, 0}, &fighter, 4, {0, 1, 0}},
      {"capsule side, off centre", {6, 0.3f, -5}, {0, 0, 1}, &fighter, 4.5f, {0, 0, -1}},
      {"capsule cap rim, slanted", {6 - 3 * r2, 0.5f + 3 * r2, 0}, {r2, -r2, 0}, &fighter, 2.5f, {-r2, r2, 0}},
      {"box face from above", {10, 7, 1.5f}, {0, -1, 0}, &wall, 5, {0, 1, 0}},
      {"box from inside", {10, 0, 0}, {0, 1, 0}, nullptr, 0, {}},
      {"sphere from inside", {3, 0, 0}, {0, 0, 1}, nullptr, 0, {}},
      {"sphere grazed", {3, 0.49f, -5}, {0, 0, 1}, &volume, 5 - std::sqrt(0.5f * 0.5f - 0.49f * 0.49f), {0, 0.98f, -0.199f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto hit = world().Raycast(c.origin, c.direction, 20, LayerMask::All());
    if (!c.expected) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, *c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4);
    EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-3);
    EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-3);
    EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-3);
  }
}

TEST_F(QueryScene, SettingsGiveTheDefaultLayersAndTriggerRule) {
  EXPECT_EQ(world().Raycast({0, 0, 0}, {1, 0, 0})->collider, volume);
  PhysicsSettings& s = Settings();
  s.defaultQueryLayers = LayerMask::Of(9);
  Steps(1);
  EXPECT_EQ(world().Raycast({0, 0, 0}, {1, 0, 0})->collider, wall);
  s.defaultQueryLayers = LayerMask::All();
  s.queriesHitTriggers = false;
  Steps(1);
  EXPECT_EQ(world().Raycast({0, 0, 0}, {1, 0, 0})->collider, fighter);
  EXPECT_EQ(world().OverlapSphere({3, 0, 0}, 1), std::vector<Collider*>{});
  EXPECT_EQ(world().OverlapSphere({3, 0, 0}, 1, LayerMask::All(), QueryTriggers::Collide),
            std::vector<Collider*>{volume});
}

TEST_F(QueryScene, OverlapListsEveryTouchedColliderInCreationOrder) {
  // Created after the others but nearer the centre: the order is creation, not distance.
  SceneObject& late = Object("Late", {6, 0, 1}, 2);
  Collider* near = &Sphere(late, 0.2f);
  world().SyncTransforms();
  using List = std::vector<Collider*>;
  EXPECT_EQ(world().OverlapSphere({6, 0, 0}, 5), (List{volume, fighter, wall, near}));
  EXPECT_EQ(world().OverlapSphere({6, 0, 0}, 5, LayerMask::Of(8).With(2)), (List{fighter, near}));
  EXPECT_EQ(world().OverlapSphere({6, 0, 0}, 5, LayerMask::All(), QueryTriggers::Ignore),
            (List{fighter, wall, near}));
  // Exact shapes, not bounding boxes: the wall's face is at x 9.5; the corner of the
  // capsule's bounds (6.5, 1) is not part of it, its cap (top at y 1) is.
  EXPECT_EQ(world().OverlapSphere({8.4f, 0, 0}, 1), List{});
  EXPECT_EQ(world().OverlapSphere({8.6f, 0, 0}, 1), (List{wall}));
  EXPECT_EQ(world().OverlapSphere({6.45f, 0.95f, 0}, 0.05f), List{});
  EXPECT_EQ(world().OverlapSphere({6, 1.1f, 0}, 0.2f), (List{fighter}));
}

// A near sphere walks Bullet's tree when its layers hold many colliders (the fifty posts) and
// visits them one by one when they hold few; one spanning the world visits the colliders on
// its layers. All must find the same: here the posts along the road are the only colliders
// the near sphere leaves out, for every mask and trigger rule, also right after a layer
// change the broadphase has not seen.
TEST_F(PhysicsTest, NearAndWorldWideOverlapsFindTheSameColliders) {
  std::vector<Collider*> posts;
  for (int i = -25; i <= 25; ++i)
    if (i != 0) posts.push_back(&Box(Object("Post", {10.0f * static_cast<float>(i), 0, 0}, 9), {1, 1, 1}));
  SceneObject& fighter = Fighter("Fighter", {0, -1, 0}, 12);
  SceneObject& arm = Object("Arm", {0.5f, 0, 0}, 13);
  arm.SetParent(&fighter, true);
  Sphere(arm, 0.3f);
  Sphere(Object("Volume", {1, 0, 0}, 3), 0.5f, true);
  Bullet("Bullet", {-1, 0, 0});
  world().SyncTransforms();
  auto check = [&] {
    for (LayerMask mask : {LayerMask::All(), LayerMask::Of(12), LayerMask::Of(13).With(3), LayerMask::Of(9)})
      for (QueryTriggers triggers : {QueryTriggers::Collide, QueryTriggers::Ignore}) {
        SCOPED_TRACE(::testing::Message() << "mask " << mask.bits << " triggers " << static_cast<int>(triggers));
        std::vector<Collider*> far = world().OverlapSphere({0, 0, 0}, 300, mask, triggers);
        std::erase_if(far, [&](Collider* c) { return std::ranges::find(posts, c) != posts.end(); });
        EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 3, mask, triggers), far);
      }
  };
  check();
  EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 300, LayerMask::Of(12)).size(), 1u);
  arm.SetLayer(3);
  fighter.SetLayer(9);
  check();
  EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 300, LayerMask::Of(12)).size(), 0u);
  EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 300, LayerMask::Of(9)).size(), posts.size() + 1);
}

// Rays too: a short one walks the tree past the fifty posts' layer or visits the few
// colliders of its layers, one that could cross the world visits its layers' colliders. With
// the nearest posts beyond the short ray's reach, all hit the same first collider for every
// mask and trigger rule, also right after a layer change.
TEST_F(PhysicsTest, ShortAndWorldLongRaysHitTheSameFirstCollider) {
  for (int i = -25; i <= 25; ++i)
    if (i != 0) Box(Object("Post", {10.0f * static_cast<float>(i), 0, 0}, 9), {1, 1, 1});
  SceneObject& fighter = Fighter("Fighter", {2, -1, 0}, 12);
  SceneObject& arm = Object("Arm", {1.5f, 0, 0}, 13);
  arm.SetParent(&fighter, true);
  Sphere(arm, 0.3f);
  Sphere(Object("Volume", {3, 0, 0}, 3), 0.5f, true);
  Bullet("Bullet", {1, 0, 0});
  world().SyncTransforms();
  auto check = [&] {
    for (LayerMask mask : {LayerMask::All(), LayerMask::Of(12), LayerMask::Of(13).With(3), LayerMask::Of(9)})
      for (QueryTriggers triggers : {QueryTriggers::Collide, QueryTriggers::Ignore}) {
        SCOPED_TRACE(::testing::Message() << "mask " << mask.bits << " triggers " << static_cast<int>(triggers));
        std::optional<RaycastHit> near = world().Raycast({0, 0, 0}, {1, 0, 0}, 5, mask, triggers);
        std::optional<RaycastHit> far = world().Raycast({0, 0, 0}, {1, 0, 0}, 300, mask, triggers);
        if (near) {
          ASSERT_TRUE(far);
          EXPECT_EQ(near->collider, far->collider);
          EXPECT_EQ(near->distance, far->distance);
        } else if (far) {
          EXPECT_EQ(far->collider->sceneObject().name(), "Post");
        }
      }
  };
  check();
  EXPECT_EQ(world().Raycast({0, 0, 0}, {1, 0, 0}, 300, LayerMask::Of(12))->collider->sceneObject().name(), "Fighter");
  arm.SetLayer(9);
  fighter.SetLayer(3);
  check();
  EXPECT_FALSE(world().Raycast({0, 0, 0}, {1, 0, 0}, 300, LayerMask::Of(12)));
  EXPECT_EQ(world().Raycast({0, 0, 0}, {1, 0, 0}, 300, LayerMask::Of(9))->collider->sceneObject().name(), "Arm");
}

// Layers are read as they are at the query, both for a collider of its own and for the
// solid colliders of a body's compound, even when the broadphase knew them on another layer.
TEST_F(PhysicsTest, QueriesSeeLayerChangesOfThisFrameForBodiesAndStaticColliders) {
  SceneObject& fighter = Object("Fighter", {0, 0, 0}, 12);
  Body(fighter, BodyKind::Dynamic);
  Collider& capsule = Sphere(fighter, 0.5f);
  SceneObject& post = Object("Post", {1, 0, 0}, 12);
  Collider& box = Box(post, {0.5f, 0.5f, 0.5f});
  Steps(1);
  using List = std::vector<Collider*>;
  const LayerMask fighters = LayerMask::Of(12), dead = LayerMask::Of(11);
  ASSERT_EQ(world().OverlapSphere({0.5f, 0, 0}, 1, fighters), (List{&capsule, &box}));
  fighter.SetLayer(11);  // a fighter dies
  post.SetLayer(11);
  EXPECT_EQ(world().OverlapSphere({0.5f, 0, 0}, 1, fighters), List{});
  EXPECT_EQ(world().OverlapSphere({0.5f, 0, 0}, 1, dead), (List{&capsule, &box}));
  EXPECT_FALSE(world().Raycast({-5, 0, 0}, {1, 0, 0}, 20, fighters));
  EXPECT_EQ(world().Raycast({-5, 0, 0}, {1, 0, 0}, 20, dead)->collider, &capsule);
}

// Colliders that join or leave the world, and layers that change, between two queries of one
// frame: each query finds what is there at that moment, through few colliders on a layer and
// through many.
TEST_F(PhysicsTest, QueriesFollowCollidersThatComeAndGoBetweenThem) {
  using List = std::vector<Collider*>;
  const LayerMask shots = LayerMask::Of(5), spent = LayerMask::Of(6);
  for (int crowd : {1, 40}) {
    SCOPED_TRACE(::testing::Message() << crowd << " on the shots' layer");
    List fired;
    for (int i = 0; i < crowd; ++i)
      fired.push_back(&Sphere(Object("Shot", {static_cast<float>(i) * 0.01f, 0, 0}, 5), 0.2f));
    world().SyncTransforms();
    EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 1, shots), fired);
    Collider& late = Sphere(Object("Late", {0.5f, 0, 0}, 5), 0.2f);  // placed at once, no sync
    fired.front()->SetEnabled(false);
    List expected(fired.begin() + 1, fired.end());
    expected.push_back(&late);
    EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 1, shots), expected);
    late.sceneObject().SetLayer(6);
    fired.front()->SetEnabled(true);
    expected = fired;
    EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 1, shots), expected);
    EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 1, spent), List{&late});
    EXPECT_EQ(world().Raycast({-5, 0, 0}, {1, 0, 0}, 20, spent)->collider, &late);
    for (Collider* c : fired) c->sceneObject().SetLayer(6);
    late.SetEnabled(false);
    EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 1, shots), List{});
    EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 1, spent), fired);
    for (Collider* c : fired) scene.Destroy(&c->sceneObject());
    scene.Destroy(&late.sceneObject());
    Steps(1);
    EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 1, spent), List{});
  }
}

TEST_F(PhysicsTest, ShapesFollowScaleAndGameWrittenTransforms) {
  SceneObject& o = Object("Grown", {0, 0, 0});
  Sphere(o, 0.5f);
  o.transform().SetLocalScale({2, 2, 2});  // a health purchase makes the player bigger
  world().SyncTransforms();
  EXPECT_EQ(world().OverlapSphere({0.9f, 0, 0}, 0.01f).size(), 1u);
  o.transform().SetPosition({20, 0, 0});  // a teleport
  EXPECT_EQ(world().OverlapSphere({20, 0, 0}, 0.01f).size(), 0u);  // not yet taken in
  Steps(1);
  EXPECT_EQ(world().OverlapSphere({20.9f, 0, 0}, 0.01f).size(), 1u);
}

TEST_F(PhysicsTest, MeshColliderAnswersRaysAndOverlapsAndCarriesBodies) {
  SceneObject& floor = Object("Floor", {0, 0, 0}, 9);
  floor.transform().SetLocalScale({20, 1, 20});
  auto& mesh = floor.AddComponent<MeshCollider>();
  mesh.mesh = AssetRef<Mesh>(MakePlane({1, 1}, 4, 4));
  world().SyncTransforms();
  auto hit = world().Raycast({3, 5, 2}, {0, -1, 0}, 10, LayerMask::All());
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, &mesh);
  EXPECT_NEAR(hit->distance, 5, 1e-4);
  EXPECT_NEAR(hit->normal.y, 1, 1e-4);
  // From below the back face is hit too, its normal turned towards the ray.
  EXPECT_NEAR(world().Raycast({3, -5, 2}, {0, 1, 0}, 10, LayerMask::All())->normal.y, -1, 1e-4);
  EXPECT_EQ(world().OverlapSphere({9, 0.4f, 9}, 0.5f).size(), 1u);
  EXPECT_EQ(world().OverlapSphere({11, 0.4f, 9}, 0.5f).size(), 0u);  // beyond the scaled edge

  SceneObject& ball = Object("Ball", {0, 2, 0});
  Body(ball, BodyKind::Dynamic, true);
  Sphere(ball, 0.5f);
  Steps(150);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

}  // namespace

// The step, not the sync before it, refreshes the boxes of awake objects; one that is too
// short for Bullet to count leaves that to the sync. Either way queries after it must find
// every kind of object where the game moved it.
TEST_F(PhysicsTest, QueriesAfterAStepFindWhatTheGameMovedBeforeIt) {
  SceneObject& bullet = Bullet("Bullet", {0, 1, 0});
  SceneObject& fighter = Fighter("Fighter", {3, 0, 0});
  SceneObject& volume = Object("Volume", {0, 0, 0});
  volume.SetParent(&fighter, false);
  volume.transform().SetLocalPosition({0, 1, 0});
  Sphere(volume, 0.3f, true);
  SceneObject& post = Object("Post", {6, 0, 0});
  Box(post, {0.5f, 0.5f, 0.5f});
  Steps(1);
  for (float dt : {kStep, 1e-8f}) {
    SCOPED_TRACE(dt);
    const float z = dt == kStep ? 10.0f : 20.0f;
    bullet.transform().SetPosition({0, 1, z});
    fighter.transform().SetPosition({3, 0, z});
    post.transform().SetPosition({6, 0, z});
    world().FixedStep(dt);
    EXPECT_EQ(world().OverlapSphere({0, 1, z}, 0.05f).size(), 1u);
    EXPECT_EQ(world().OverlapSphere({3, 1, z}, 0.05f).size(), 2u);  // capsule and volume
    EXPECT_EQ(world().OverlapSphere({6, 0, z}, 0.05f).size(), 1u);
    EXPECT_EQ(world().OverlapSphere({0, 1, 0}, 0.5f).size(), 0u);
  }
}

}  // namespace cb::test
