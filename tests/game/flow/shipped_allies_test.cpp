// Allies of the shipped scene across a level change: the first section's prisoner, freed, is
// counted at once and once; it cheers at the win and walks into the next level as a full ally
// (counted, shielding the player). The next section's prisoner, caged through the win, neither
// cheers nor stays in the pose once it is freed.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animation_controller.h"
#include "engine/ui/ui_text.h"
#include "game/ai/ai_controller.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/flow/game_managers.h"
#include "game/levels/cage.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_manager.h"
#include "game/player/player_controller.h"
#include "tests/game/levels/shipped_scene.h"

namespace cagebreak {
namespace {

constexpr float kFrame = 1 / 60.0f;

struct ShippedLevels {
  testing::ShippedScene s;
  GameManagers* hub = nullptr;
  PlayerController* player = nullptr;

  ShippedLevels() {
    hub = s.StartFirstLevel(30);
    player = hub->player->GetComponent<PlayerController>();
  }
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) s.scene->RunFrame(kFrame);
  }
  LevelController& Section(int i) { return *hub->levelManager->spawnedLevels.at(static_cast<size_t>(i)); }
  Cage& FirstCage(int section) {
    return *Section(section).cageSpawnHolder->child(0)->child(0)->GetComponent<Cage>();
  }
  // The player steps into the cage's opening.
  void Free(Cage& cage) {
    const cb::Vec3 front = cage.aiSpawnPosition->transform().position();
    player->transform().SetPosition({front.x, 0.51f, front.z - 0.5f});
    Play(3);
  }
  // The player walks over the current section's finish line; the win screen follows 1.5 s on.
  void CrossFinishLine() {
    cb::SceneObject* line = nullptr;
    for (cb::SceneObject* o : s.scene->objects())
      if (o->CompareTag("WinTrigger") && o->IsChildOf(hub->levelManager->currentLevelController->sceneObject()))
        line = o;
    ASSERT_NE(line, nullptr);
    const cb::Vec3 at = line->transform().position();
    player->transform().SetPosition({at.x, 0.51f, at.z});
    Play(3);
  }
  std::string Badge() const { return player->character->playerAllyAmount->text; }
  int Listed(const AIController& ai) const {
    return static_cast<int>(std::count(hub->allies.begin(), hub->allies.end(), cb::Ref<cb::SceneObject>(&ai.sceneObject())));
  }
};

TEST(ShippedAllies, AFreedPrisonerIsListedOnceAndCountedAtOnce) {
  ShippedLevels l;
  AIController& prisoner = *l.FirstCage(0).prisonerAIController;
  ASSERT_EQ(l.Listed(prisoner), 1) << "listed at its start, caged";
  l.Free(l.FirstCage(0));
  EXPECT_EQ(l.Listed(prisoner), 1);
  EXPECT_EQ(l.Badge(), "1") << "the badge counts the freed ally before anything else recounts";
}

TEST(ShippedAllies, AnAllyWalksIntoTheNextLevelAsAFullAllyAndTheNextPrisonerDoesNotCheer) {
  ShippedLevels l;
  AIController& first = *l.FirstCage(0).prisonerAIController;
  AIController& next = *l.FirstCage(1).prisonerAIController;
  l.Free(l.FirstCage(0));
  l.Play(120);  // it has joined the player
  l.CrossFinishLine();
  EXPECT_TRUE(l.hub->levelManager->currentLevelController && !l.hub->gameInProgress);
  EXPECT_TRUE(first.character->animator()->GetBool("Victory")) << "the fighting ally cheers";
  EXPECT_FALSE(next.character->animator()->GetBool("Victory")) << "a caged prisoner does not";
  l.Play(100);  // the win screen is up
  l.hub->StartLevel(true, true);  // Next
  l.Play(2);

  EXPECT_EQ(first.sceneObject().name(), "Ally");
  EXPECT_TRUE(first.character->active);
  EXPECT_FALSE(first.character->animator()->GetBool("Victory"));
  EXPECT_EQ(l.Badge(), "1");
  // It takes the next hit meant for the player.
  const float playerHealth = l.player->character->health;
  const float allyHealth = first.character->health;
  l.player->character->DamagePlayerAllies(3, nullptr);
  EXPECT_EQ(l.player->character->health, playerHealth);
  EXPECT_EQ(first.character->health, allyHealth - 3);

  // The next section's prisoner, freed, walks and fights.
  l.Free(l.FirstCage(1));
  l.Play(60);
  EXPECT_EQ(next.sceneObject().name(), "Ally");
  EXPECT_FALSE(next.character->animator()->GetBool("Victory"));
  EXPECT_EQ(l.Badge(), "2");
  EXPECT_EQ(l.Listed(next), 1);
  for (const std::string& line : l.s.scene->Service<AuthoringWarnings>().lines()) ADD_FAILURE() << line;
}

// A player walking down the arena hugging a side wall: its allies march on the follow points
// beside it, but never into the wall (the points on the wall's side lie off the floor's mesh,
// and an ally drops out of the march for them). The walls' inner faces stand at x = +-8.
TEST(ShippedAllies, AlliesBesideAPlayerAtTheWallStayOutOfIt) {
  for (float side : {-1.0f, 1.0f}) {
    SCOPED_TRACE(side);
    ShippedLevels l;
    l.hub->enemyCurrentDamage = l.hub->enemyMeleeCurrentDamage = 0;  // nobody dies on the walk
    // The prisoner and the two allies waiting in the field: three allies fill the follow points
    // ahead of the player, two of them out to its sides.
    std::vector<AIController*> allies{l.FirstCage(0).prisonerAIController.get()};
    l.Free(l.FirstCage(0));
    for (cb::SceneObject* marker : l.Section(0).allySpawnHolder->children()) {
      AIController* waiting = marker->child(0)->child(2)->GetComponent<AIController>();
      const cb::Vec3 at = waiting->transform().position();
      l.player->transform().SetPosition({at.x, 0.51f, at.z + 0.5f});
      l.Play(3);
      allies.push_back(waiting);
    }
    l.Play(120);
    for (AIController* ally : allies) ASSERT_EQ(ally->sceneObject().name(), "Ally");
    // At walking pace (5 units a second): out to the wall, then down along it.
    float deepest = 0;
    const float step = 5 * kFrame;
    cb::Vec3 at{0, 0.51f, -14};
    while (at.z > -34) {
      if (std::abs(at.x) < 7.2f)
        at.x += side * step;
      else
        at.z -= step;
      l.player->transform().SetPosition(at);
      l.Play(1);
      for (AIController* ally : allies)
        deepest = std::max(deepest, std::abs(ally->transform().position().x) + 0.6f - 8.0f);
    }
    EXPECT_LE(deepest, 0.2f) << "how far an ally's body went into the wall";
  }
}

}  // namespace
}  // namespace cagebreak
