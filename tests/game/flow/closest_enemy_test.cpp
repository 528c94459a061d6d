// Squared distances and the closest target, measured from the hub's own position.
#include <gtest/gtest.h>

#include "hub_fixture.h"

namespace cagebreak {
namespace {

// Checks the hub's squared distance, with -1 standing for a missing object, and the search for the
// closest target built around the hub's position. Both treat a destroyed object as absent, and the
// search returns an empty reference when no candidate is left.
TEST(HubDistance, IsSquaredAndMinusOneForAMissingObject) {
  testing::HubScene s;
  cb::SceneObject& a = s.scene->CreateObject("a");
  cb::SceneObject& b = s.scene->CreateObject("b");
  a.transform().SetPosition({1, 2, 3});
  b.transform().SetPosition({4, 6, 3});
  // The difference is (3, 4, 0), so the result is 9 + 16 = 25 and not the length 5.
  EXPECT_EQ(GameManagers::Distance(cb::Vec3(1, 2, 3), cb::Vec3(4, 6, 3)), 25);
  EXPECT_EQ(GameManagers::Distance(&a, &b), 25);
  EXPECT_EQ(GameManagers::Distance(&a, nullptr), -1);
  s.scene->Destroy(&b);
  EXPECT_EQ(GameManagers::Distance(&a, &b), -1) << "a destroyed object counts as missing";
}

TEST(HubClosestEnemy, FromTheHubsPositionSkippingDestroyedAndTheCaller) {
  testing::HubScene s;
  s.hub->transform().SetPosition({10, 0, 0});
  auto at = [&](const char* name, cb::Vec3 p) {
    cb::SceneObject& o = s.scene->CreateObject(name);
    o.transform().SetPosition(p);
    return cb::Ref<cb::SceneObject>(o);
  };
  cb::Ref<cb::SceneObject> nearOrigin = at("nearOrigin", {0, 0, 0});
  cb::Ref<cb::SceneObject> nearHub = at("nearHub", {9, 0, 0});
  cb::Ref<cb::SceneObject> tieA = at("tieA", {10, 0, 3});
  cb::Ref<cb::SceneObject> tieB = at("tieB", {10, 3, 0});
  cb::Ref<cb::SceneObject> gone = at("gone", {10, 0, 0});
  s.scene->Destroy(gone);

  // From the hub at x = 10 the squared distances are 100, 0 and 1: the destroyed object would win
  // if it were not skipped. Measured from the world origin, nearOrigin would win instead.
  EXPECT_EQ(s.hub->GetClosestEnemy({nearOrigin, gone, nearHub}), nearHub);
  EXPECT_EQ(s.hub->GetClosestEnemy({nearOrigin, nearHub}, nearHub.get()), nearOrigin);
  // Both lie 3 units from the hub, squared 9, so list order alone decides; the next line swaps
  // them to prove it.
  EXPECT_EQ(s.hub->GetClosestEnemy({tieA, tieB}), tieA) << "the earlier of two equals";
  EXPECT_EQ(s.hub->GetClosestEnemy({tieB, tieA}), tieB);
  EXPECT_FALSE(s.hub->GetClosestEnemy({}));
  // One candidate is destroyed and the other is the excluded caller, so nothing remains.
  EXPECT_FALSE(s.hub->GetClosestEnemy({gone, nearHub}, nearHub.get()));
}

}  // namespace
}  // namespace cagebreak
