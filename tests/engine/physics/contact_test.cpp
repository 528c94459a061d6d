// Which pairs report what: the contact rules as a table, then the game's own situations.
#include "tests/engine/physics/physics_fixture.h"

namespace cb::test {
namespace {

// Places colliders so that they overlap or meet, steps the world and compares the logged contacts
// with the exact lines expected. The table runs its cases through one parameterised test that
// builds objects A and B from two sides; the later tests build their own situations with the
// fixture's helpers. Contacts are logged for objects that have a listener, and taking the log
// empties it, so each check covers only the steps since the one before.
struct Side {
  BodyKind body;
  bool trigger;
  int layer = 0;
};

// The name becomes part of the GoogleTest test name, so it must be unique and made of letters,
// digits or underscores.
struct ContactCase {
  const char* name;
  Side a, b;
  bool ignoreLayers;  // the matrix keeps the two layers apart
  Lines expected;     // A's and B's log over three steps, overlapping all along
};

class ContactTable : public PhysicsTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactTable, ReportsWhatTheRulesSay) {
  const ContactCase& c = GetParam();
  // Set before the first step, so an ignored pair never begins a contact and its expected log is
  // empty.
  if (c.ignoreLayers) Settings().IgnoreLayerCollision(c.a.layer, c.b.layer);
  auto make = [&](const char* name, Side s, Vec3 at) {
    SceneObject& o = Object(name, at, s.layer);
    // BodyKind::None adds no body at all, which leaves a static collider.
    if (s.body != BodyKind::None) Body(o, s.body);
    Sphere(o, 0.5f, s.trigger);
    Listen(o);
  };
  make("A", c.a, {0, 0, 0});
  make("B", c.b, {0.6f, 0, 0});  // overlapping by 0.4
  Steps(3);
  // Solid pairs push apart; only their first touch matters here.
  Lines got = TakeLog();
  EXPECT_EQ(got, c.expected);
}

// The first step gives the Enter pair, and the second and third a Stay pair each. Within a step
// A's line comes before B's.
const Lines kTriggerThreeSteps = {"A:Enter:B", "B:Enter:A", "A:Stay:B", "B:Stay:A", "A:Stay:B", "B:Stay:A"};
// Three steps run here too, but a solid pair logs only the beginning of its collision.
const Lines kCollisionOnce = {"A:Collision:B", "B:Collision:A"};

// A trigger pair reports once either side has a body, kinematic included, while a solid pair needs
// a dynamic body on one side. The last two rows differ only in the ignore flag, which shows that
// the matrix, not the layer numbers, silences the pair.
INSTANTIATE_TEST_SUITE_P(
    Rules, ContactTable,
    ::testing::Values(
        ContactCase{"TriggerVsDynamicSolid", {BodyKind::None, true}, {BodyKind::Dynamic, false}, false, kTriggerThreeSteps},
        ContactCase{"KinematicTriggerVsStaticSolid", {BodyKind::Kinematic, true}, {BodyKind::None, false}, false, kTriggerThreeSteps},
        ContactCase{"TriggerVsTriggerWithKinematic", {BodyKind::Kinematic, true}, {BodyKind::None, true}, false, kTriggerThreeSteps},
        ContactCase{"StaticTriggerVsStaticSolid", {BodyKind::None, true}, {BodyKind::None, false}, false, {}},
        ContactCase{"KinematicSolidVsStaticSolid", {BodyKind::Kinematic, false}, {BodyKind::None, false}, false, {}},
        ContactCase{"KinematicSolidVsKinematicSolid", {BodyKind::Kinematic, false}, {BodyKind::Kinematic, false}, false, {}},
        ContactCase{"DynamicVsStaticSolid", {BodyKind::Dynamic, false}, {BodyKind::None, false}, false, kCollisionOnce},
        ContactCase{"DynamicVsKinematicSolid", {BodyKind::Dynamic, false}, {BodyKind::Kinematic, false}, false, kCollisionOnce},
        ContactCase{"LayerMatrixOffForTrigger", {BodyKind::Kinematic, true, 3}, {BodyKind::Dynamic, false, 8}, true, {}},
        ContactCase{"LayerMatrixOffForSolids", {BodyKind::Dynamic, false, 3}, {BodyKind::None, false, 9}, true, {}},
        ContactCase{"LayerMatrixOffElsewhere", {BodyKind::Dynamic, false, 3}, {BodyKind::None, false, 9}, false, kCollisionOnce}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BulletTriggerPassesThroughFighterCapsule) {
  Fighter("Enemy", {0, 0, 0});
  SceneObject& bullet = Bullet("Player", {-2.05f, 1, 0});
  // 10 units a second: 0.2 per frame, through a capsule 1 wide; never exactly tangent.
  Lines events;
  // The bullet moves before the step, so after pass i its x is -2.05 + 0.2 * (i + 1). Pass 6 gives
  // -0.65, still outside 0.6; pass 7 gives -0.45, inside; pass 12 gives 0.55, the last one inside.
  for (int i = 0; i < 25; ++i) {
    bullet.transform().Translate({0.2f, 0, 0});
    Steps(1);
    for (auto& l : TakeLog()) events.push_back(std::to_string(i) + " " + l);
  }
  // The sphere (r 0.1) meets the capsule (r 0.5) while its centre is within 0.6 of x = 0.
  ASSERT_GE(events.size(), 6u);
  EXPECT_EQ(events.front(), "7 Enemy:Enter:Player");  // x = -0.45
  EXPECT_EQ(events[1], "7 Player:Enter:Enemy");
  EXPECT_EQ(events[events.size() - 2], "13 Enemy:Exit:Player");  // x = 0.75
  EXPECT_EQ(events.back(), "13 Player:Exit:Enemy");
  // Everything between the first two and last two lines must be a Stay. Writing i + 2 < size
  // avoids subtracting from an unsigned size.
  for (size_t i = 2; i + 2 < events.size(); ++i) EXPECT_NE(events[i].find("Stay"), std::string::npos) << events[i];
  // A trigger pushes nothing.
  EXPECT_NEAR(scene.Find("Enemy")->transform().position().x, 0, 1e-6);
}

TEST_F(PhysicsTest, CoinVolumeReportsThePlayerEveryStep) {
  SceneObject& coin = Object("Coin", {0, 0.5f, 0});
  Body(coin, BodyKind::Dynamic);
  // Too small to reach the fighter two units away, so the contacts come from the magnet's volume
  // of radius 3.
  Sphere(coin, 0.2f);
  SceneObject& magnet = Object("Magnet", {0, 0, 0});
  magnet.SetParent(&coin, false);
  Sphere(magnet, 3, true);
  Listen(coin);  // hears its child volume's contacts as the body's object
  Fighter("PlayerBody", {2, 0, 0});
  Steps(5);
  // The two sides use different names: the listener on the body's object logs as Coin, while the
  // fighter is told of the collider's own object, Magnet.
  Lines expected = {"Coin:Enter:PlayerBody", "PlayerBody:Enter:Magnet"};
  for (int i = 0; i < 4; ++i) {
    expected.push_back("Coin:Stay:PlayerBody");
    expected.push_back("PlayerBody:Stay:Magnet");
  }
  EXPECT_EQ(TakeLog(), expected);
}

TEST_F(PhysicsTest, RocketCollidesWithWallOnLayer9) {
  SceneObject& wall = Object("Wall", {5, 1, 0}, 9);
  Box(wall, {1, 4, 4});
  Listen(wall);
  SceneObject& rocket = Object("Rocket", {0, 1, 0});
  Body(rocket, BodyKind::Dynamic).SetVelocity({20, 0, 0});
  auto& log = Listen(rocket);
  Sphere(rocket, 0.2f);
  // At 20 units a second the rocket covers 0.4 per step. It touches the face at x = 4.5 when its
  // centre is at 4.3, during the eleventh step, so twenty are enough.
  Steps(20);
  ASSERT_EQ(log.collisions.size(), 1u);
  const Collision& hit = log.collisions[0];
  EXPECT_EQ(&hit.sceneObject(), &wall);
  EXPECT_EQ(hit.sceneObject().layer(), 9);
  // The wall has a collider but no body, so the collision carries a null one.
  EXPECT_EQ(hit.rigidBody, nullptr);
  EXPECT_NEAR(hit.point.x, 4.5f, 0.1f);  // the wall's near face
  EXPECT_NEAR(hit.normal.x, -1, 1e-3);   // from the wall towards the rocket
  EXPECT_EQ(TakeLog(), (Lines{"Wall:Collision:Rocket", "Rocket:Collision:Wall"}));
}

TEST_F(PhysicsTest, LayerChangeTakesEffectAtTheNextStep) {
  // Has no effect on this pair until the fighter moves to layer 11, so the first step still begins
  // a contact.
  Settings().IgnoreLayerCollision(11, 0);
  SceneObject& fighter = Fighter("Enemy", {0, 0, 0});
  SceneObject& bullet = Bullet("Player", {0, 1, 0});
  Steps(1);
  EXPECT_EQ(TakeLog(), (Lines{"Enemy:Enter:Player", "Player:Enter:Enemy"}));
  fighter.SetLayer(11);  // dead fighters: bullets pass through
  // No step has run since the change, yet the query already leaves the fighter out.
  EXPECT_TRUE(world().OverlapSphere({0, 1, 0}, 0.1f, LayerMask::Of(0)).size() == 1u);  // the bullet only
  Steps(2);
  EXPECT_EQ(TakeLog(), (Lines{"Enemy:Exit:Player", "Player:Exit:Enemy"}));
  // Moving the bullet while it still overlaps the fighter must not begin the contact again.
  bullet.transform().Translate({0.01f, 0, 0});
  Steps(1);
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(PhysicsTest, SwitchedToTriggerMidContactEndsTheCollisionAndBeginsATrigger) {
  SceneObject& ground = Ground();
  Listen(ground);
  // One unit high and centred at 0.5, the box has its underside at y = 0 and starts out resting on
  // the ground.
  SceneObject& box = Object("Box", {0, 0.5f, 0});
  Body(box, BodyKind::Dynamic, true);
  Box(box, {1, 1, 1});
  Listen(box);
  Steps(10);
  EXPECT_EQ(TakeLog(), (Lines{"Ground:Collision:Box", "Box:Collision:Ground"}));
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
  ground.GetComponent<BoxCollider>()->isTrigger = true;  // the floor gives way
  Steps(2);
  Lines got = TakeLog();
  ASSERT_GE(got.size(), 2u);
  // Only the first two lines are compared, because the second step can add Stay lines after them.
  EXPECT_EQ(Lines(got.begin(), got.begin() + 2), (Lines{"Ground:Enter:Box", "Box:Enter:Ground"}));
  Steps(40);
  EXPECT_LT(box.transform().position().y, -2.0f);  // it fell through
  got = TakeLog();
  ASSERT_GE(got.size(), 2u);
  // The exits come last, after the Stay lines logged while the box was sinking through the floor.
  EXPECT_EQ(got[got.size() - 2], "Ground:Exit:Box");
  EXPECT_EQ(got.back(), "Box:Exit:Ground");
}

}  // namespace
}  // namespace cb::test
