// The level cycle through the real level manager and sections: first entry, a loss and a
// restart, a win and the next level, the chapter's last level, and the event log that records
// it. The screens are read from the event log, which the UI manager writes at every switch.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../levels/level_fixture.h"
#include "engine/anim/animation_controller.h"
#include "engine/app/event_log.h"
#include "engine/fx/particle_effect.h"
#include "engine/ui/ui_image.h"
#include "game/ai/ai_controller.h"
#include "game/combat/character.h"
#include "game/player/player_controller.h"
#include "game/ui/ui_manager.h"

namespace cagebreak {
namespace {

using testing::LevelScene;

// The level scene with a player that can die and be revived, a confetti effect, two follow
// points, and the event log open on a file in the save folder.
struct CycleScene : LevelScene {
  explicit CycleScene(std::vector<std::vector<std::string>> chapters) : LevelScene(std::move(chapters)) {
    logPath = saveFolder / "events.jsonl";
    scene->Service<cb::EventLog>().Open(logPath);
    controller = hub->player.get();
    controller->SetEnabled(true);  // this scene plays the player
    cb::SceneObject& p = controller->sceneObject();
    controller->gameManagers = hub;
    for (int i = 0; i < 2; ++i) controller->aiFollowPoints.push_back(&scene->CreateObject("Taken", &p));
    player = &p.AddComponent<Character>();
    player->playerController = controller;
    player->gameManagers = hub;
    player->health = 0;
    cb::SceneObject& barObject = scene->CreateObject("HealthBar", &p);
    player->characterHealthBar = &barObject.AddComponent<cb::UIImage>();
    hub->playerHealth = 100;
    hub->playerDeathDelay = 2;
    cb::SceneObject& confettiObject = scene->CreateObject("Confetti");
    hub->confetti = &confettiObject.AddComponent<cb::ParticleEffect>();
    // A UI manager without screens: its switches are logged, its fades skipped.
    UIManager& ui = scene->CreateObject("UI").AddComponent<UIManager>();
    ui.gameManagers = hub;
    hub->uiManager = &ui;
    hub->UpdateShopAndPlayerValues(true, false, false);  // the fresh game's values
  }

  std::vector<std::string> Events() const {
    std::ifstream in(scene->Service<cb::EventLog>().writingTo());
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // The events with this name, as lines.
  std::vector<std::string> Events(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& line : Events())
      if (line.find("\"event\":\"" + name + "\"") != std::string::npos) out.push_back(line);
    return out;
  }
  std::string LastScreen() const {
    auto switches = Events("screen_switched");
    return switches.empty() ? "" : switches.back();
  }
  cb::Vec3 SpawnPoint() const {
    return levels->currentLevelController->playerSpawnPoint->transform().position();
  }
  // Ally objects shaped like the AI fighters: a Character beside its AI controller (switched
  // off: nothing moves them here), on the object the hub lists.
  Character& AddAlly(bool active) {
    cb::SceneObject& o = scene->CreateObject(active ? "Ally" : "AllyDeactivated");
    Character& c = o.AddComponent<Character>();
    auto& ai = o.AddComponent<AIController>();
    ai.SetEnabled(false);
    ai.character = &c;
    c.aiController = &ai;
    c.gameManagers = hub;
    c.active = active;
    hub->allies.push_back(&o);
    return c;
  }

  std::filesystem::path logPath;
  PlayerController* controller = nullptr;
  Character* player = nullptr;
};

TEST(LevelCycle, FirstEntryLaysOutTheChapterAndPutsTheFreshPlayerIntoPlay) {
  CycleScene s({{"section", "section"}});
  // As a death leaves it: inactive, on the dead layer, a trigger.
  s.hub->player->sceneObject().SetLayer(11);
  s.player->active = false;
  s.hub->StartLevel(true, false);
  EXPECT_TRUE(s.hub->gameInProgress);
  EXPECT_TRUE(s.player->active);
  EXPECT_EQ(s.hub->player->sceneObject().layer(), 8);
  EXPECT_EQ(s.levels->spawnedLevels.size(), 2u);
  EXPECT_EQ(s.hud->text, "1");
  EXPECT_EQ(s.hub->player->transform().position(), GameManagers::kPlayerStartPosition);
  EXPECT_FLOAT_EQ(s.player->health, 100);
  EXPECT_FALSE(s.hub->confetti->sceneObject().activeSelf());
  for (const auto& point : s.controller->aiFollowPoints) EXPECT_EQ(point->name(), "AllyFollowPoint");
  EXPECT_NE(s.LastScreen().find("\"screen\":\"Hud\""), std::string::npos);
  ASSERT_EQ(s.Events("level_started").size(), 1u);
  EXPECT_NE(s.Events("level_started")[0].find("\"level\":1,\"how\":\"first\""), std::string::npos);
}

TEST(LevelCycle, DeathShowsTheLoseScreenAfterTheDelayAndRestartKeepsTheLevelAndItsDead) {
  CycleScene s({{"section", "section"}});
  s.hub->StartLevel(true, false);
  s.Frames(1);  // the current section loads its fighters
  LevelController& section = *s.levels->currentLevelController;
  std::vector<cb::SceneObject*> enemies = s.Fighters(section.enemySpawnHolder.get());
  ASSERT_EQ(enemies.size(), 3u);
  cb::Ref<cb::SceneObject> killed = enemies[0]->parent();
  s.scene->Destroy(killed.get());  // what an enemy's death does once its delay has passed
  s.hub->player->transform().SetPosition({5, 0.5f, 9});

  s.player->UpdateHealth(1000, nullptr, false);
  EXPECT_FALSE(s.player->active);
  EXPECT_EQ(s.hub->player->sceneObject().layer(), 11);
  EXPECT_TRUE(s.hub->gameInProgress) << "the death delay runs first";
  s.Frames(127);  // 2 s less one frame
  EXPECT_TRUE(s.hub->gameInProgress);
  EXPECT_TRUE(s.Events("level_lost").empty());
  s.Frames(1);  // 2 s: EndLevel(Lose, 0)
  EXPECT_FALSE(s.hub->gameInProgress);
  EXPECT_EQ(s.Events("level_lost").size(), 1u);
  EXPECT_EQ(s.LastScreen().find("LoseScreen"), std::string::npos) << "the lose screen waits one frame";
  s.Frames(1);
  EXPECT_NE(s.LastScreen().find("LoseScreen"), std::string::npos);

  s.hub->StartLevel(false, true);
  EXPECT_TRUE(s.hub->gameInProgress);
  EXPECT_TRUE(s.player->active);
  EXPECT_EQ(s.hub->player->sceneObject().layer(), 8);
  EXPECT_FLOAT_EQ(s.player->health, 100);
  EXPECT_EQ(s.hub->player->transform().position(), s.SpawnPoint());
  EXPECT_EQ(s.levels->currentLevel, 0);
  EXPECT_EQ(s.hud->text, "1");
  EXPECT_EQ(s.levels->currentLevelController.get(), &section) << "the section is not reloaded";
  EXPECT_FALSE(killed) << "a killed enemy stays dead";
  EXPECT_EQ(s.FighterCount(section.enemySpawnHolder.get()), 2);
  EXPECT_NE(s.Events("level_started").back().find("\"how\":\"restart\""), std::string::npos);
  EXPECT_NE(s.LastScreen().find("Hud"), std::string::npos);
}

TEST(LevelCycle, WinPosesAtOnceShowsTheWinScreenAfterItsWaitAndNextGoesOnWithAlliesBackInCombat) {
  CycleScene s({{"section", "section"}});
  s.hub->StartLevel(true, false);
  s.Frames(1);
  Character& freed = s.AddAlly(true);    // a prisoner freed from a cage follows the player
  Character& waiting = s.AddAlly(false);  // an ally of the section still waiting to be recruited
  const cb::Vec3 atFinish{1, 0.5f, 18};
  s.hub->player->transform().SetPosition(atFinish);

  s.hub->EndLevel(EndLevelCondition::Win, 1.5f);
  EXPECT_FALSE(s.hub->gameInProgress);
  EXPECT_FALSE(s.player->active);
  EXPECT_FALSE(freed.active);
  EXPECT_TRUE(s.hub->confetti->sceneObject().activeSelf());
  EXPECT_TRUE(s.hub->confetti->IsPlaying());
  EXPECT_EQ(s.Events("level_won").size(), 1u);
  s.Frames(95);  // 1.484 s
  EXPECT_EQ(s.LastScreen().find("WinScreen"), std::string::npos);
  s.Frames(1);  // 1.5 s
  EXPECT_NE(s.LastScreen().find("WinScreen"), std::string::npos);

  s.hub->StartLevel(true, true);
  EXPECT_EQ(s.levels->currentLevel, 1);
  EXPECT_EQ(s.hud->text, "2");
  EXPECT_TRUE(s.player->active);
  EXPECT_EQ(s.hub->player->transform().position(), atFinish) << "the player walks on";
  EXPECT_FALSE(s.hub->confetti->sceneObject().activeSelf());
  EXPECT_TRUE(freed.active) << "the allies stood still for the victory pose fight again";
  EXPECT_FALSE(waiting.active) << "a waiting ally still waits for the player";
  EXPECT_NE(s.Events("level_started").back().find("\"level\":2,\"how\":\"next\""), std::string::npos);
}

TEST(LevelCycle, AnAllyGoneFromTheListDuringTheWinIsNotRevived) {
  CycleScene s({{"section", "section"}});
  s.hub->StartLevel(true, false);
  Character& ally = s.AddAlly(true);
  s.hub->EndLevel(EndLevelCondition::Win, 0.5f);
  s.hub->allies.clear();  // hidden with its section
  s.Frames(40);
  s.hub->StartLevel(true, true);
  EXPECT_FALSE(ally.active);
}

TEST(LevelCycle, NextAfterAChaptersLastLevelLaysOutTheNextChapterAndAfterTheLastTheFirst) {
  CycleScene s({{"section"}, {"section", "section"}});
  s.hub->StartLevel(true, false);
  s.Frames(1);
  s.hub->enemyCurrentHealth = 999;  // grown over the chapter
  for (int expectedChapter : {1, 0}) {
    s.hub->EndLevel(EndLevelCondition::Win, 0);
    s.Frames(2);
    if (expectedChapter == 0) {  // chapter 1 has two levels: win the first of them too
      s.hub->StartLevel(true, true);
      s.hub->EndLevel(EndLevelCondition::Win, 0);
      s.Frames(2);
    }
    s.hub->StartLevel(true, true);
    EXPECT_EQ(s.levels->currentChapter, expectedChapter);
    EXPECT_EQ(s.levels->currentLevel, 0);
    s.Frames(10);  // the reset 0.15 s later
    EXPECT_EQ(s.levels->spawnedLevels.size(), expectedChapter == 1 ? 2u : 1u);
    EXPECT_EQ(s.hub->player->transform().position(), GameManagers::kPlayerStartPosition);
    EXPECT_FLOAT_EQ(s.hub->enemyCurrentHealth, s.hub->enemyHealth) << "progress reset";
    EXPECT_EQ(s.hud->text, "1");
  }
  auto changes = s.Events("chapter_changed");
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_NE(changes[0].find("\"from\":0,\"to\":1"), std::string::npos);
  EXPECT_NE(changes[1].find("\"from\":1,\"to\":0"), std::string::npos);
}

TEST(LevelCycle, EndLevelWithAnUnknownConditionOnlyStopsPlay) {
  CycleScene s({{"section"}});
  s.hub->StartLevel(true, false);
  s.hub->EndLevel(static_cast<EndLevelCondition>(7), 0);
  s.Frames(5);
  EXPECT_FALSE(s.hub->gameInProgress);
  EXPECT_TRUE(s.player->active);
  EXPECT_TRUE(s.Events("level_won").empty());
  EXPECT_TRUE(s.Events("level_lost").empty());
}

TEST(LevelCycle, HealPlayerFillsTheBarAtTheRaisedMaximum) {
  CycleScene s({{"section"}});
  s.player->health = 10;
  s.player->characterHealthBar->fillAmount = 0.1f;
  s.hub->playerCurrentHealth = 180;  // after a health purchase
  s.hub->HealPlayer();
  EXPECT_FLOAT_EQ(s.player->health, 180);
  EXPECT_FLOAT_EQ(s.player->characterHealthBar->fillAmount, 1);
}

}  // namespace
}  // namespace cagebreak
