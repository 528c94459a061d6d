// The shipped scene played for a few seconds: the level starts, the fighters of the first
// section come to life as their kinds, the player walks by the joystick's direction, is safe in
// its base and shot at in the arena, frees a caged prisoner, opens and leaves a shop, and no
// reference the player, the fighters or the hub need is missing.
#include <gtest/gtest.h>

#include "engine/anim/animation_controller.h"
#include "engine/input/input.h"
#include "engine/ui/ui_group.h"
#include "game/ai/ai_controller.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/flow/game_managers.h"
#include "game/levels/cage.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_manager.h"
#include "game/player/autoplay_bot.h"
#include "game/player/controller_manager.h"
#include "game/player/player_controller.h"
#include "game/player/sumo_anim_controller.h"
#include "game/ui/ui_fade_out.h"
#include "game/ui/ui_manager.h"
#include "tests/game/levels/shipped_scene.h"

namespace cagebreak {
namespace {

constexpr float kFrame = 1 / 60.0f;

TEST(ShippedPlayer, TheFirstSectionComesToLifeAndThePlayerWalks) {
  testing::ShippedScene s;
  cb::Scene& scene = *s.scene;
  GameManagers* hub = s.StartFirstLevel(60);
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(hub->player);
  PlayerController* player = hub->player->GetComponent<PlayerController>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(hub->gameInProgress);
  EXPECT_FALSE(hub->enemies.empty());
  for (const auto& entry : hub->enemies) {
    ASSERT_TRUE(entry);
    AIController* ai = entry->GetComponent<AIController>();
    ASSERT_NE(ai, nullptr);
    EXPECT_NE(entry->name(), "AllyDeactivated");
    EXPECT_TRUE(ai->character->active);
  }
  for (const auto& entry : hub->allies) ASSERT_TRUE(entry && entry->GetComponent<AIController>());

  // The test's thumb: the joystick's own pointer reading is off, its direction is set.
  player->controllerManager->SetEnabled(false);
  player->controllerManager->inputDirection = {0, 1, 0};
  player->moving = true;
  EXPECT_TRUE(player->inBase) << "the level starts in the player's base";
  cb::Vec3 before = player->transform().position();
  for (int i = 0; i < 60; ++i) scene.RunFrame(kFrame);
  cb::Vec3 after = player->transform().position();
  EXPECT_LT(after.z - before.z, -0.5f) << "walked up the screen, away from the camera (down -z)";
  EXPECT_TRUE(player->weapon->activeSelf());

  // Out in the arena, in sight of the first enemies, the player is no longer safe.
  player->controllerManager->inputDirection = {0, 0, 0};
  player->moving = false;
  player->transform().SetPosition({0, 0.51f, -22});
  const float full = player->character->health;
  for (int i = 0; i < 240; ++i) scene.RunFrame(kFrame);
  EXPECT_FALSE(player->inBase);
  EXPECT_LT(player->character->health, full) << "the enemies fight back";
  for (const std::string& line : scene.Service<AuthoringWarnings>().lines()) ADD_FAILURE() << line;
}

// The first section's cage holds a waiting prisoner; the player's touch frees it, and it walks
// after the player as an ally.
TEST(ShippedPlayer, ThePlayerFreesTheFirstCagesPrisonerWhoFollows) {
  testing::ShippedScene s;
  cb::Scene& scene = *s.scene;
  GameManagers* hub = s.StartFirstLevel(30);
  ASSERT_NE(hub, nullptr);
  LevelController* section = hub->levelManager->spawnedLevels.at(0).get();
  ASSERT_TRUE(section && section->cageSpawnHolder && section->cageSpawnHolder->childCount() > 0);
  cb::SceneObject* cageObject = section->cageSpawnHolder->child(0)->child(0);
  ASSERT_NE(cageObject, nullptr);
  Cage* cage = cageObject->GetComponent<Cage>();
  ASSERT_NE(cage, nullptr);
  AIController* prisoner = cage->prisonerAIController.get();
  ASSERT_NE(prisoner, nullptr);
  EXPECT_EQ(prisoner->sceneObject().name(), "AllyDeactivated");
  EXPECT_FALSE(prisoner->character->active) << "caged: it stands still until freed";

  PlayerController* player = hub->player->GetComponent<PlayerController>();
  const cb::Vec3 front = cage->aiSpawnPosition->transform().position();
  player->transform().SetPosition({front.x, 0.51f, front.z - 0.5f});  // touching the opening volume
  for (int i = 0; i < 5; ++i) scene.RunFrame(kFrame);
  EXPECT_TRUE(prisoner->character->active);
  EXPECT_EQ(prisoner->sceneObject().name(), "Ally");
  EXPECT_TRUE(cage->cageAnimator->GetBool("Opened"));

  // It comes to the player and takes a follow point beside it.
  for (int i = 0; i < 120; ++i) scene.RunFrame(kFrame);
  const float squaredApart =
      GameManagers::Distance(prisoner->transform().position(), player->transform().position());
  EXPECT_LT(squaredApart, 5.0f * 5.0f) << "the freed prisoner comes to the player's side";
  EXPECT_TRUE(prisoner->currentAllyFollowPoint) << "holding one of the player's follow points";
  for (const std::string& line : scene.Service<AuthoringWarnings>().lines()) ADD_FAILURE() << line;
}

// Walking out of a shop's volume closes its panel, also while the panel is still fading in
// (leaving during the fade-in used to leave it open outside the shop).
TEST(ShippedPlayer, LeavingAShopClosesItsPanelOpenOrStillOpening) {
  for (int framesInside : {2, 90}) {
    SCOPED_TRACE(framesInside);
    testing::ShippedScene s;
    cb::Scene& scene = *s.scene;
    GameManagers* hub = s.StartFirstLevel(30);
    ASSERT_NE(hub, nullptr);
    PlayerController* player = hub->player->GetComponent<PlayerController>();
    cb::SceneObject* shopVolume = scene.FindWithTag("BaseShop");
    ASSERT_NE(shopVolume, nullptr);
    cb::UIGroup* panel = hub->uiManager->shop->sceneObject().GetComponent<cb::UIGroup>();
    ASSERT_NE(panel, nullptr);
    const cb::Vec3 away = player->transform().position();

    const cb::Vec3 inside = shopVolume->transform().position();
    player->transform().SetPosition({inside.x, 0.51f, inside.z});
    for (int i = 0; i < framesInside; ++i) scene.RunFrame(kFrame);
    EXPECT_GT(panel->alpha, 0) << "the panel opens";

    player->transform().SetPosition(away);
    for (int i = 0; i < 90; ++i) scene.RunFrame(kFrame);
    EXPECT_EQ(panel->alpha, 0) << "closed once the player left";
    EXPECT_FALSE(panel->blocksRaycasts);
  }
}

// A hit the player takes itself fades the screen blood in and throbs it through the hub's blood
// animator; a hit an ally soaks up leaves the screen clear.
TEST(ShippedPlayer, AHitOnThePlayerBleedsOnTheScreen) {
  testing::ShippedScene s;
  GameManagers* hub = s.StartFirstLevel(30);
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(hub->cameraBlood && hub->cameraBloodAnimator);
  cb::UIGroup* blood = hub->cameraBlood->uiGroup.get();
  ASSERT_NE(blood, nullptr);
  Character& player = *hub->player->GetComponent<PlayerController>()->character;
  player.DamagePlayerAllies(4, nullptr);
  for (int i = 0; i < 6; ++i) s.scene->RunFrame(kFrame);
  EXPECT_GT(blood->alpha, 0.5f);
  EXPECT_EQ(hub->cameraBloodAnimator->currentStateName(), "Pulse");
  for (int i = 0; i < 120; ++i) s.scene->RunFrame(kFrame);
  EXPECT_EQ(blood->alpha, 0) << "gone again";
  EXPECT_EQ(hub->cameraBloodAnimator->currentStateName(), "Still");
  for (const std::string& line : s.scene->Service<AuthoringWarnings>().lines()) ADD_FAILURE() << line;
}

// The player's death reads as one: its body stays and falls over where it stood, the overhead
// health bar goes with the canvas, and the bot's thumb lets go of the joystick, which fades.
// Standing up again at the next level start, the body is upright.
TEST(ShippedPlayer, ThePlayersDeathReadsAsOneAndTheThumbLetsGo) {
  testing::ShippedScene s;
  GameManagers* hub = s.StartFirstLevel(5);
  ASSERT_NE(hub, nullptr);
  PlayerController& player = *hub->player->GetComponent<PlayerController>();
  Character& character = *player.character;
  AutoplayBot bot(*s.scene);
  cb::Input& input = s.scene->Service<cb::Input>();
  long long frame = s.scene->time().frameCount();
  auto play = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      ++frame;
      bot.Feed(input, {frame, frame * static_cast<double>(kFrame)});
      s.scene->RunFrame(kFrame);
    }
  };
  play(60);  // the bot walks the player towards the field
  ASSERT_TRUE(input.PointerHeld()) << "the bot is steering";
  character.UpdateHealth(character.health, nullptr, false);
  ASSERT_FALSE(character.active);
  const cb::Vec3 diedAt = player.transform().position();
  play(60);

  EXPECT_LT(cb::Distance(player.transform().position(), diedAt), 0.05f) << "the body is not steered";
  EXPECT_FALSE(input.PointerHeld()) << "the thumb let go";
  EXPECT_EQ(player.controllerManager->touchControllors->uiGroup->alpha, 0) << "the joystick faded";
  EXPECT_EQ(character.characterCanvas->uiGroup->alpha, 0) << "the health bar went with its canvas";
  int shown = 0;
  for (const auto& r : character.meshRenderers) shown += r && r->isActiveAndEnabled();
  EXPECT_EQ(shown, static_cast<int>(character.meshRenderers.size())) << "the body stays to be seen";
  cb::Transform& model = character.sumoAnimController->transform();
  EXPECT_LT(model.up().y, 0.3f) << "lying on the floor";

  hub->StartLevel(false, true);  // Restart
  EXPECT_GT(model.up().y, 0.99f) << "upright again";
}

}  // namespace
}  // namespace cagebreak
