// Bodies under gravity: coming to rest, compound bodies, teleports and determinism.
#include <sstream>
#include <string>

#include "tests/engine/physics/physics_fixture.h"

namespace cb::test {
namespace {

TEST_F(PhysicsTest, FallingBodyComesToRestOnBoxGround) {
  Ground();
  SceneObject& box = Object("Crate", {0, 3, 0});
  box.transform().SetRotation(Quat::Euler(0, 30, 0));
  RigidBody& rb = Body(box, BodyKind::Dynamic, true);
  Box(box, {1, 1, 1});
  Steps(150);  // 3 s
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
  EXPECT_LT(rb.velocity().Length(), 0.05f);
  EXPECT_NEAR(box.transform().eulerAngles().y, 30, 0.5f);  // it landed flat and did not turn
}

// A body under another body, both falling: the write-back puts the parent down first, then
// the child where the simulation put it, and neither write is read back as the game's. The
// child's body joins after it was stepped alone, under a parent that had none.
TEST_F(PhysicsTest, BodyUnderAFallingBodyLandsOnIt) {
  Ground();
  SceneObject& crate = Object("Crate", {0, 3, 0});
  Box(crate, {1, 1, 1});
  SceneObject& ball = Object("Ball", {0, 5, 0});
  ball.SetParent(&crate, true);
  RigidBody& ballBody = Body(ball, BodyKind::Dynamic, true);
  Sphere(ball, 0.5f);
  Steps(5);
  RigidBody& crateBody = Body(crate, BodyKind::Dynamic, true);
  Steps(250);  // 5 s
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball.transform().position().y, 1.5f, 0.03f);
  EXPECT_LT(crateBody.velocity().Length(), 0.05f);
  EXPECT_LT(ballBody.velocity().Length(), 0.05f);
}

TEST_F(PhysicsTest, ChildCollidersJoinTheNearestBody) {
  Ground();
  SceneObject& root = Object("Coin", {0, 2, 0});
  RigidBody& rb = Body(root, BodyKind::Dynamic, true);
  SceneObject& part = Object("Rim", {0, 0, 0});
  part.SetParent(&root, false);
  part.transform().SetLocalPosition({0, -0.25f, 0});
  Box(part, {1, 0.5f, 1});
  Steps(100);
  // The child box carries the body: it rests with the box's bottom on the ground.
  EXPECT_NEAR(root.transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(part.GetComponent<Collider>()->attachedRigidBody(), &rb);
  // Without its body the collider is static and stays where it was left.
  rb.SetEnabled(false);
  Steps(1);
  EXPECT_EQ(part.GetComponent<Collider>()->attachedRigidBody(), nullptr);
  EXPECT_EQ(world().OverlapSphere({0, 0.25f, 0}, 0.01f).size(), 1u);
}

// Bodies joining and leaving change the owners of the colliders below them only; a body
// anywhere else coming and going (a bullet) leaves every owner as it is.
TEST_F(PhysicsTest, BodiesJoiningAndLeavingUpTheChainHandTheirCollidersOver) {
  SceneObject& top = Object("Top", {0, 0, 0});
  RigidBody& topBody = Body(top, BodyKind::Kinematic);
  SceneObject& middle = Object("Middle", {0, 0, 0});
  middle.SetParent(&top, false);
  SceneObject& part = Object("Part", {0, 0, 0});
  part.SetParent(&middle, false);
  Collider& c = Sphere(part, 0.5f);
  Steps(1);
  ASSERT_EQ(c.attachedRigidBody(), &topBody);
  RigidBody& middleBody = Body(middle, BodyKind::Kinematic);
  EXPECT_EQ(c.attachedRigidBody(), &middleBody);  // at once, the nearest wins
  Bullet("Elsewhere", {10, 0, 0});
  Steps(1);
  EXPECT_EQ(c.attachedRigidBody(), &middleBody);
  middleBody.SetEnabled(false);
  Steps(1);
  EXPECT_EQ(c.attachedRigidBody(), &topBody);
  topBody.SetEnabled(false);
  Steps(1);
  EXPECT_EQ(c.attachedRigidBody(), nullptr);
  topBody.SetEnabled(true);
  Steps(1);
  EXPECT_EQ(c.attachedRigidBody(), &topBody);
}

// A fighter far down a level, moved and turned by the game at every step: its capsule sits on
// the body's own object and never moves against it, so the body is never built anew. (Taken
// the long way, through world poses, the capsule's place at z -110 under a turn that is not
// a pure yaw comes out 1.5e-5 off now and then.)
TEST_F(PhysicsTest, BodyFarFromTheOriginIsNotRebuiltByItsOwnMoves) {
  // As a section places one: the fighter under its marker's root, capsule centre above the feet.
  SceneObject& root = Object("AI", {-5, 0, -110.27f});
  SceneObject& fighter = Object("Fighter", {0, 0, 0});
  root.transform().SetRotation(Quat::Euler(0, 180, 0));
  fighter.SetParent(&root, false);
  fighter.transform().SetLocalScale({1.3f, 1.3f, 1.3f});
  Body(fighter, BodyKind::Dynamic).freezeRotationY = true;
  auto& capsule = fighter.AddComponent<CapsuleCollider>();
  capsule.radius = 0.6f;
  capsule.height = 2.15f;
  capsule.center = {0, 1.08f, 0};
  Steps(1);
  auto rebuilds = [this] {
    std::vector<std::pair<std::string, size_t>> counts;
    world().ReportCounts(counts);
    for (const auto& [name, n] : counts)
      if (name == "body rebuilds") return n;
    ADD_FAILURE() << "no body rebuilds count";
    return size_t{0};
  };
  const size_t before = rebuilds();
  for (int i = 0; i < 300; ++i) {
    const float t = static_cast<float>(i);
    fighter.transform().SetLocalPosition({0.00137f * t, 0, -0.00583f * t});
    fighter.transform().SetLocalRotation(Quat::Euler(0.3f, 7.3f * t, 0.2f));
    Steps(1);
  }
  EXPECT_EQ(rebuilds(), before);
}

// Moving a collider between bodies need not write any transform (same local pose under a
// parent at the same place): the changed chain alone must make it look for its owner again.
// A write far up the chain, above every body, must still move what hangs below.
TEST_F(PhysicsTest, CollidersFollowNewParentsAndAncestorsWithoutWritesOfTheirOwn) {
  SceneObject& first = Object("First", {0, 0, 0});
  RigidBody& firstBody = Body(first, BodyKind::Kinematic);
  SceneObject& second = Object("Second", {0, 0, 0});
  RigidBody& secondBody = Body(second, BodyKind::Kinematic);
  SceneObject& part = Object("Part", {0, 0, 0});
  part.SetParent(&first, false);
  Collider& c = Sphere(part, 0.5f);
  Steps(1);
  ASSERT_EQ(c.attachedRigidBody(), &firstBody);
  part.SetParent(&second, false);
  Steps(1);
  EXPECT_EQ(c.attachedRigidBody(), &secondBody);

  SceneObject& holder = Object("Holder", {0, 0, 0});
  second.SetParent(&holder, false);
  Steps(1);
  holder.transform().SetPosition({30, 0, 0});
  Steps(1);
  EXPECT_EQ(world().OverlapSphere({30, 0, 0}, 0.1f), std::vector<Collider*>{&c});
  EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 0.1f), std::vector<Collider*>{});
}

// A chain deeper than the links a stamp keeps in itself (the rest spill over): a write at the
// root and a new parent far down still move the collider at the bottom, and a chain that
// grows and shrinks again reads right.
TEST_F(PhysicsTest, CollidersDeepDownAChainFollowItsWritesAndParents) {
  SceneObject* parent = &Object("Root", {0, 0, 0});
  SceneObject& root = *parent;
  std::vector<SceneObject*> chain;
  for (int i = 0; i < 9; ++i) {
    SceneObject& link = Object("Link" + std::to_string(i), {0, 0, 0});
    link.SetParent(parent, false);
    chain.push_back(&link);
    parent = &link;
  }
  Collider& c = Sphere(*chain.back(), 0.5f);
  Steps(1);
  root.transform().SetPosition({20, 0, 0});
  Steps(1);
  EXPECT_EQ(world().OverlapSphere({20, 0, 0}, 0.1f), std::vector<Collider*>{&c});

  SceneObject& other = Object("Other", {-20, 0, 0});
  chain[7]->SetParent(&other, false);  // the bottom two links move under a short chain
  Steps(1);
  EXPECT_EQ(world().OverlapSphere({-20, 0, 0}, 0.1f), std::vector<Collider*>{&c});
  chain[7]->SetParent(chain[6], false);  // and back down the long one
  Steps(1);
  EXPECT_EQ(world().OverlapSphere({20, 0, 0}, 0.1f), std::vector<Collider*>{&c});
  chain[0]->transform().SetLocalPosition({0, 0, 5});
  Steps(1);
  EXPECT_EQ(world().OverlapSphere({20, 0, 5}, 0.1f), std::vector<Collider*>{&c});
}

// A moving body as deep down: each step's write-back hands the body's long chain on to its
// collider, and a write at the root after a step still carries both away.
TEST_F(PhysicsTest, BodiesDeepDownAChainMoveWithTheirColliders) {
  SceneObject* parent = &Object("Root", {0, 0, 0});
  SceneObject& root = *parent;
  for (int i = 0; i < 9; ++i) {
    SceneObject& link = Object("Link" + std::to_string(i), {0, 0, 0});
    link.SetParent(parent, false);
    parent = &link;
  }
  RigidBody& rb = Body(*parent, BodyKind::Dynamic);
  Collider& c = Sphere(*parent, 0.5f);
  rb.SetVelocity({1, 0, 0});
  Steps(50);
  const float x = parent->transform().position().x;
  ASSERT_GT(x, 0.9f);
  EXPECT_EQ(world().OverlapSphere({x, 0, 0}, 0.1f), std::vector<Collider*>{&c});
  rb.SetVelocity({0, 0, 0});
  root.transform().SetPosition({0, 0, 20});
  Steps(1);
  EXPECT_NEAR(parent->transform().position().z, 20, 1e-4f);
  EXPECT_EQ(world().OverlapSphere({x, 0, 20}, 0.1f), std::vector<Collider*>{&c});
}

// The step's own write of a moving body is not read back as a move of its colliders, but a
// game write to a collider below the body after that step still reshapes the body.
TEST_F(PhysicsTest, ChildColliderMovedByTheGameAfterAStepFollowsAtTheNext) {
  SceneObject& root = Object("Crate", {0, 0, 0});
  RigidBody& rb = Body(root, BodyKind::Dynamic);
  SceneObject& part = Object("Lid", {0, 0, 0});
  part.SetParent(&root, false);
  Box(part, {1, 1, 1});
  rb.SetVelocity({1, 0, 0});
  Steps(1);
  ASSERT_GT(root.transform().position().x, 0.01f);
  part.transform().SetLocalPosition({0, 5, 0});
  Steps(1);
  EXPECT_EQ(world().OverlapSphere({0, 5, 0}, 0.1f).size(), 1u);
  EXPECT_EQ(world().OverlapSphere({0, 0, 0}, 0.1f).size(), 0u);
}

TEST_F(PhysicsTest, RestingCoinKeepsStayingInAVolumeWhileItSleeps) {
  Ground();
  SceneObject& zone = Object("Zone", {0, 0, 0});
  Box(zone, {4, 2, 4}, true);
  SceneObject& coin = Object("Coin", {0, 0.2f, 0});
  RigidBody& rb = Body(coin, BodyKind::Dynamic, true);
  Sphere(coin, 0.2f);
  Listen(coin);
  Steps(250);  // 5 s: long enough for Bullet to put it to sleep
  ASSERT_EQ(rb.velocity(), Vec3{});  // exactly zero: Bullet has put it to sleep
  log.clear();
  Steps(10);
  Lines stays(10, "Coin:Stay:Zone");
  EXPECT_EQ(TakeLog(), stays);
  rb.AddForce({0, 0, 300}, ForceMode::Impulse);  // woken and thrown out
  Steps(30);
  Lines got = TakeLog();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), "Coin:Exit:Zone");
}

TEST_F(PhysicsTest, SleepingBodyFallsWhenItsGroundGoes) {
  SceneObject& ground = Ground();
  SceneObject& box = Object("Box", {0, 0.5f, 0});
  RigidBody& rb = Body(box, BodyKind::Dynamic, true);
  Box(box, {1, 1, 1});
  Steps(250);
  ASSERT_EQ(rb.velocity(), Vec3{});  // asleep
  ground.GetComponent<BoxCollider>()->isTrigger = true;
  Steps(30);
  EXPECT_LT(box.transform().position().y, 0);
}

TEST_F(PhysicsTest, KinematicBodyPushesDynamicOnesOutOfItsWay) {
  Ground();
  SceneObject& crate = Object("Crate", {0, 0.5f, 0});
  Body(crate, BodyKind::Dynamic, true);
  Box(crate, {1, 1, 1});
  SceneObject& door = Object("Door", {-2, 1, 0});
  Body(door, BodyKind::Kinematic);
  Box(door, {0.5f, 2, 3});
  Steps(10);  // a kinematic body made next to a resting one does not fling it
  EXPECT_NEAR(crate.transform().position().x, 0, 1e-3);
  for (int i = 0; i < 50; ++i) {
    door.transform().Translate({0.04f, 0, 0});  // 2 units a second
    Steps(1);
  }
  EXPECT_GT(crate.transform().position().x, door.transform().position().x + 0.7f);
  EXPECT_NEAR(door.transform().position().x, 0, 1e-3);  // the door went where it was sent
}

TEST_F(PhysicsTest, TeleportedDynamicBodyContinuesFromItsNewPlace) {
  SceneObject& o = Object("Player", {0, 0, 0});
  RigidBody& rb = Body(o, BodyKind::Dynamic);
  Sphere(o, 0.5f);
  rb.SetVelocity({1, 0, 0});
  Steps(1);
  o.transform().SetPosition({10, 0, 0});
  Steps(1);
  EXPECT_NEAR(o.transform().position().x, 10 + kStep, 1e-4);
}

TEST(PhysicsTeardown, SceneWithBodiesUnderNewerParentsEndsCleanly) {
  // Objects go newest first at scene end: here a parent goes before its older child.
  auto scene = std::make_unique<Scene>();
  SceneObject& child = scene->CreateObject("Child");
  child.AddComponent<SphereCollider>();
  SceneObject& parent = scene->CreateObject("Parent");
  parent.AddComponent<RigidBody>();
  child.SetParent(&parent);
  scene->RunFrame(0.02f);
  EXPECT_NE(child.GetComponent<Collider>()->attachedRigidBody(), nullptr);
  scene.reset();
}

// Thirty bodies tumbling onto the ground and through a trigger volume: positions and event
// order must match exactly between runs.
std::string RunPile() {
  Scene scene;
  scene.time().SetFixedDeltaTime(0.02f);
  std::vector<std::string> log;
  SceneObject& ground = scene.CreateObject("Ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().size = {40, 1, 40};
  SceneObject& zone = scene.CreateObject("Zone");
  zone.transform().SetPosition({0, 1, 0});
  auto& z = zone.AddComponent<BoxCollider>();
  z.size = {3, 2, 3};
  z.isTrigger = true;
  zone.AddComponent<ContactLog>().log = &log;
  std::vector<SceneObject*> bodies;
  for (int i = 0; i < 30; ++i) {
    SceneObject& b = scene.CreateObject("B" + std::to_string(i));
    b.transform().SetPosition({scene.random().Range(-2.0f, 2.0f), 2.0f + i * 0.6f, scene.random().Range(-2.0f, 2.0f)});
    b.transform().SetRotation(Quat::Euler(scene.random().Range(0.0f, 90.0f), 0, 0));
    b.AddComponent<RigidBody>();
    if (i % 2) b.AddComponent<BoxCollider>().size = {0.6f, 0.6f, 0.6f};
    else b.AddComponent<SphereCollider>().radius = 0.3f;
    bodies.push_back(&b);
  }
  for (int f = 0; f < 200; ++f) scene.RunFrame(0.02f);
  std::ostringstream out;
  out.precision(9);
  for (SceneObject* b : bodies) {
    Vec3 p = b->transform().position();
    Quat q = b->transform().rotation();
    out << p.x << ' ' << p.y << ' ' << p.z << ' ' << q.x << ' ' << q.y << ' ' << q.z << ' ' << q.w << '\n';
  }
  for (auto& l : log) out << l << '\n';
  return out.str();
}

TEST(PhysicsDeterminism, SameSceneAndSeedGiveTheSameRun) {
  std::string first = RunPile();
  EXPECT_NE(first.find("Zone:Enter:"), std::string::npos);
  EXPECT_EQ(first, RunPile());
}

}  // namespace
}  // namespace cb::test
