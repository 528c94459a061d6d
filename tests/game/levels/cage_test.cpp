// A cage opened by the player's contact: the trigger goes off for good, the body turns solid,
// the prisoner is put at the spawn point, wakes, is renamed and joins the player.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/primitive_colliders.h"
#include "engine/physics/physics_world.h"
#include "game/levels/cage.h"
#include "tests/game/ai/ai_fixture.h"

namespace cagebreak {
namespace {

using testing::AIScene;

// Builds a cage the player can open by contact and checks what opening changes on the cage, the
// prisoner and the hub's ally list. The fixture places the player at the origin, the cage at z = 8
// with its opening and spawn point on the player's side, and hands these parts to the cage. One
// test moves the player into the opening and lets frames run the contact; the other calls OpenCage
// directly and then tries the contact. Both call Begin first, since the prisoner gets its waiting
// name and listing there.
struct CageScene {
  AIScene s;
  Cage* cage = nullptr;
  AIController* prisoner = nullptr;
  cb::BoxCollider* body = nullptr;
  cb::BoxCollider* opening = nullptr;
  cb::SceneObject* followPoint = nullptr;

  CageScene() {
    s.hub->allyShootDelay = 100;
    PlayerController& player = s.PlayerWithController({0, 0, 0});
    cb::SceneObject& points = s.scene->CreateObject("AllyFollowPoints");
    followPoint = &s.scene->CreateObject("Point", &points);
    followPoint->transform().SetLocalPosition({1, 0, -1});
    player.aiFollowPointParent = &points;
    player.aiFollowPoints = {followPoint};

    cb::SceneObject& cageObject = s.scene->CreateObject("Cage");
    cageObject.transform().SetPosition({0, 0, 8});
    cage = &cageObject.AddComponent<Cage>();
    body = &cageObject.AddComponent<cb::BoxCollider>();
    body->isTrigger = true;
    body->size = {2.4f, 2.4f, 2.4f};
    body->center = {0, 1.2f, 0};
    cb::SceneObject& trigger = s.scene->CreateObject("OpenTrigger", &cageObject);
    trigger.SetTag("Cage");
    // Relative to the cage at z = 8 this is z = 6, and with a depth of 1 the opening spans z 5.5
    // to 6.5. The body starts at 8 - 1.2 = 6.8, so the two volumes do not overlap.
    trigger.transform().SetLocalPosition({0, 1, -2});
    opening = &trigger.AddComponent<cb::BoxCollider>();
    opening->isTrigger = true;
    opening->size = {2, 2, 1};
    cb::SceneObject& spawn = s.scene->CreateObject("AISpawnPosition", &cageObject);
    // World z = 4, away from the prisoner's start at z = 8, so being put here shows in its
    // position.
    spawn.transform().SetLocalPosition({0, 0, -4});

    prisoner = &s.Fighter(AIType::Ally, {0, 0, 8}, false);
    cage->prisonerAIController = prisoner;
    cage->prisonerAnimator = prisoner->character->animator();
    cage->cageOpenTrigger = opening;
    cage->cageCollider = body;
    cage->aiSpawnPosition = &spawn;
  }
};

TEST(Cage, ThePlayersContactFreesThePrisonerWhoThenFollowsThePlayer) {
  CageScene c;
  c.s.Begin();
  EXPECT_EQ(c.prisoner->sceneObject().name(), "AllyDeactivated");
  EXPECT_TRUE(c.prisoner->character->animator()->GetBool("Stopped"));

  // The player steps into the opening volume.
  c.s.player->transform().SetPosition({0, 0, 6});
  c.s.Frames(2);
  EXPECT_FALSE(c.opening->enabled());
  EXPECT_FALSE(c.body->isTrigger) << "the cage body is solid once open";
  EXPECT_TRUE(c.prisoner->character->active);
  EXPECT_EQ(c.prisoner->sceneObject().name(), "Ally");
  // The tight tolerance also requires that the prisoner has not begun walking within these two
  // frames.
  EXPECT_NEAR(c.prisoner->transform().position().z, 4, 1e-3f) << "put at the spawn point";
  cb::Ref<cb::SceneObject> self(&c.prisoner->sceneObject());
  EXPECT_EQ(std::count(c.s.hub->allies.begin(), c.s.hub->allies.end(), self), 1)
      << "listed at its start, and not again when freed";
  EXPECT_EQ(c.s.PlayedCount("sounds/open_cage.wav"), 1);

  // Its own per-frame work brings it to life: it takes the follow point and walks to it.
  c.s.Frames(120);
  EXPECT_FALSE(c.prisoner->character->animator()->GetBool("Stopped"));
  EXPECT_EQ(c.prisoner->currentAllyFollowPoint.get(), c.followPoint);
  // Read after the run, so the distance is measured to where the point is now.
  cb::Vec3 point = c.followPoint->transform().position();
  EXPECT_LE(GameManagers::Distance(c.prisoner->transform().position(), point), 1.0f);
}

TEST(Cage, ASecondContactDoesNothingAndOtherNamesStay) {
  CageScene c;
  c.s.Begin();
  // Opened without any contact, which is why no opening sound is counted below.
  c.cage->OpenCage();
  size_t listed = c.s.hub->allies.size();
  c.s.player->transform().SetPosition({0, 0, 6});
  c.s.Frames(2);
  EXPECT_EQ(c.s.hub->allies.size(), listed) << "the opening volume is off";
  EXPECT_EQ(c.s.PlayedCount("sounds/open_cage.wav"), 0);

  // Renaming on opening: the three waiting names only.
  const std::pair<const char*, const char*> names[] = {{"EnemyDeactivated", "Enemy"},
                                                       {"AllyDeactivated", "Ally"},
                                                       {"CageGuardianDeactivated", "CageGuardian"},
                                                       {"Boss", "Boss"}};
  // The same cage is opened again for each name: OpenCage itself renames on every call, and only
  // the disabled opening stops repeats by contact.
  for (const auto& [before, after] : names) {
    c.prisoner->sceneObject().SetName(before);
    c.cage->OpenCage();
    EXPECT_EQ(c.prisoner->sceneObject().name(), after);
  }
}

}  // namespace
}  // namespace cagebreak
