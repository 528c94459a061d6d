// The locomotion parameters on the shipped fighter's own controller: the player's "Speed"
// follows its ramp and, while it aims and walks, "directionX"/"directionY" give the walk seen
// from its body; an AI fighter's "Speed" is its agent's squared speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/anim/register.h"
#include "engine/core/scene.h"
#include "engine/core/template_asset.h"
#include "engine/fx/register.h"
#include "engine/mesh/primitives.h"
#include "engine/mesh/register.h"
#include "engine/mesh/renderer.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/scene/register.h"
#include "game/ai/ai_controller.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/player/directional_tracker.h"
#include "game/player/player_controller.h"
#include "game/player/sumo_anim_controller.h"
#include "game/player/track_fallower.h"

namespace cagebreak {
namespace {

constexpr float kFrame = 1 / 64.0f;

struct FighterScene {
  cb::TypeRegistry types;
  cb::AssetLibrary assets{"assets"};
  std::unique_ptr<cb::Scene> scene;

  FighterScene() {
    cb::RegisterAnimTypes(types);
    cb::RegisterFxTypes(types);
    cb::RegisterMeshTypes(types);
    cb::RegisterAnimAssets(assets);
    cb::RegisterMeshAssets(assets);
    cb::RegisterSceneAssets(assets, types);
    scene = std::make_unique<cb::Scene>(cb::Scene::Options{1, false, &assets});
  }
  cb::SceneObject& Fighter() { return scene->Instantiate(*assets.Load<cb::TemplateAsset>("templates/fighter.json")); }
  void Frame() { scene->RunFrame(kFrame); }
};

// The player faces world +z and walks world +x, which is to its right: (1, 0, 0) seen from
// its body. The tracker lands on its target every frame (speed 0), so the body direction is
// exact from the second frame on.
struct PlayerFrame {
  bool target;
  bool moving;
  float accelerate;
  float speed, directionX, directionY;
  bool targetted;
};

TEST(SumoAnimController, PlayerParametersFollowRampTargetAndBodyDirection) {
  FighterScene f;
  cb::SceneObject& fighter = f.Fighter();
  PlayerController& player = fighter.AddComponent<PlayerController>();
  // The player controller's own per-frame work is not under test here.
  player.SetEnabled(false);
  Character& character = fighter.AddComponent<Character>();
  SumoAnimController& anim = fighter.AddComponent<SumoAnimController>();
  cb::AnimationController* animator = fighter.GetComponent<cb::AnimationController>();
  ASSERT_NE(animator, nullptr);
  anim.animator = animator;
  anim.playerController = &player;
  player.character = &character;
  character.sumoAnimController = &anim;

  cb::SceneObject& follower = f.scene->CreateObject("TrackFallower", &fighter);
  cb::SceneObject& trackerObject = f.scene->CreateObject("DirectionalTracker");
  cb::SceneObject& point = f.scene->CreateObject("Tracker", &trackerObject);
  follower.AddComponent<TrackFallower>().tracker = &point;
  DirectionalTracker& tracker = trackerObject.AddComponent<DirectionalTracker>();
  tracker.playerController = &player;
  tracker.tracker = &point;
  tracker.trackFallower = &follower;
  tracker.speed = 0;
  player.tracker = &tracker;
  player.normilizedDirection = {1, 0, 0};
  cb::SceneObject& enemy = f.scene->CreateObject("Enemy");

  const std::vector<PlayerFrame> frames = {
      {false, true, 0.25f, 0.25f, 0, 0, false},  // walking, nothing to aim at: only Speed
      {true, true, 0.5f, 0.5f, 1, 0, true},      // aiming and walking: strafing right
      {true, true, 1.0f, 1.0f, 1, 0, true},
      {true, false, 0.75f, 0.75f, 0, 0, true},   // finger lifted: ramp runs down, no direction
      {false, false, 0.5f, 0.5f, 0, 0, false},   // target lost
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    const PlayerFrame& row = frames[i];
    character.currentTarget = row.target ? &enemy : nullptr;
    player.moving = row.moving;
    player.accelerate = row.accelerate;
    f.Frame();
    f.Frame();
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), row.speed) << "row " << i;
    EXPECT_EQ(animator->GetBool("Targetted"), row.targetted) << "row " << i;
    EXPECT_NEAR(animator->GetFloat("directionX"), row.directionX, 1e-4f) << "row " << i;
    EXPECT_NEAR(animator->GetFloat("directionY"), row.directionY, 1e-4f) << "row " << i;
  }
  EXPECT_TRUE(f.scene->Service<AuthoringWarnings>().lines().empty());
}

// Aiming turns the base layer to the strafing blend, losing the target turns it back.
TEST(SumoAnimController, AimingSwitchesTheShippedFighterToStrafing) {
  FighterScene f;
  cb::SceneObject& fighter = f.Fighter();
  PlayerController& player = fighter.AddComponent<PlayerController>();
  // The player controller's own per-frame work is not under test here.
  player.SetEnabled(false);
  Character& character = fighter.AddComponent<Character>();
  SumoAnimController& anim = fighter.AddComponent<SumoAnimController>();
  anim.animator = fighter.GetComponent<cb::AnimationController>();
  anim.playerController = &player;
  player.character = &character;
  character.sumoAnimController = &anim;
  cb::SceneObject& enemy = f.scene->CreateObject("Enemy");

  for (int i = 0; i < 32; ++i) f.Frame();
  EXPECT_EQ(anim.animator->currentStateName(0), "Lokomotion");
  character.currentTarget = &enemy;
  for (int i = 0; i < 32; ++i) f.Frame();
  EXPECT_EQ(anim.animator->currentStateName(0), "Strafe");
  f.scene->Destroy(&enemy);
  for (int i = 0; i < 32; ++i) f.Frame();
  EXPECT_EQ(anim.animator->currentStateName(0), "Lokomotion") << "a destroyed target counts as none";
}

// An AI fighter walking at 2 units per second sets "Speed" to 4; standing still, 0.
TEST(SumoAnimController, AIFighterSpeedIsItsAgentsSquaredSpeed) {
  FighterScene f;
  cb::SceneObject& ground = f.scene->CreateObject("Ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.transform().SetLocalScale({40, 1, 40});
  ground.AddComponent<cb::MeshRenderer>().mesh = cb::AssetRef<cb::Mesh>(cb::MakeBox());
  cb::NavigationSystem& nav = f.scene->Service<cb::NavigationSystem>();
  cb::Bounds box({-30, -10, -30}, {30, 10, 30});
  std::vector<cb::NavBuildSource> sources;
  nav.CollectSources(box, cb::LayerMask::All(), 0, {}, sources);
  ASSERT_TRUE(nav.AddNavMeshData(nav.BuildNavMeshData(nav.GetSettingsByID(0), sources, box)).valid());

  cb::SceneObject& fighter = f.Fighter();
  fighter.transform().SetPosition({0, 0, -10});
  cb::NavAgent& agent = fighter.AddComponent<cb::NavAgent>();
  agent.speed = 2;
  agent.acceleration = 100;
  AIController& ai = fighter.AddComponent<AIController>();
  ai.SetEnabled(false);  // only the animation's reading of its agent is under test
  ai.navigationAgent = &agent;
  SumoAnimController& anim = fighter.AddComponent<SumoAnimController>();
  anim.animator = fighter.GetComponent<cb::AnimationController>();
  anim.aiController = &ai;
  anim.animator->SetBool("Targetted", true);

  f.Frame();
  EXPECT_FLOAT_EQ(anim.animator->GetFloat("Speed"), 0) << "standing still";
  EXPECT_FALSE(anim.animator->GetBool("Targetted"));

  ASSERT_TRUE(agent.SetDestination({0, 0, 10}));
  for (int i = 0; i < 64; ++i) f.Frame();
  // The agent moves after the updates, so the parameter is one frame behind its velocity.
  f.Frame();
  float speed = agent.velocity().Length();
  ASSERT_NEAR(speed, 2, 0.02f) << "walking at full speed";
  EXPECT_NEAR(anim.animator->GetFloat("Speed"), 4, 0.1f);
}

// A player whose character is not set still gets its ramp; the missing field is named once.
TEST(SumoAnimController, PlayerWithoutCharacterWarnsAndKeepsTheRamp) {
  FighterScene f;
  cb::SceneObject& fighter = f.Fighter();
  PlayerController& player = fighter.AddComponent<PlayerController>();
  player.SetEnabled(false);  // only the animation's own warning is under test
  SumoAnimController& anim = fighter.AddComponent<SumoAnimController>();
  anim.animator = fighter.GetComponent<cb::AnimationController>();
  anim.playerController = &player;
  player.accelerate = 0.5f;
  f.Frame();
  f.Frame();
  EXPECT_FLOAT_EQ(anim.animator->GetFloat("Speed"), 0.5f);
  const auto& lines = f.scene->Service<AuthoringWarnings>().lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"character\""), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace cagebreak
