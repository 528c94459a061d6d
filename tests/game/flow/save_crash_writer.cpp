// Plays the shipped game into its first level on the save folder argv[1] and saves it there,
// generation after generation, forever, for the save crash test to kill. Generation g is the
// game's own save (SaveGame, then the store's Save) with coins, the player's damage and the
// gang timer all g, and the first g % (n + 1) of the n enemies in play in the enemy list.
//
// Prints "ready <generation> <n> <spawn keys with 0 enemies> ... <with n enemies>" once the
// level is in play, then each generation's number after its save has committed, unbuffered.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "game/combat/currency_manager.h"
#include "game/flow/game_managers.h"
#include "tests/engine/store/writer_process.h"
#include "tests/game/flow/complete_save.h"
#include "tests/game/levels/shipped_scene.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: save_crash_writer SAVE_FOLDER\n");
    return 2;
  }
  try {
    cagebreak::testing::ShippedScene game(argv[1]);
    // Every run lays out the whole section again, whatever the last generation kept alive.
    game.store->SetInt("SpawnEnemiesOverride", 1);
    const float frame = 1.0f / 60.0f;
    game.scene->RunFrame(frame);  // the hub starts and loads the save
    auto* hub = game.scene->Find("GameManagers")->GetComponent<cagebreak::GameManagers>();
    cagebreak::CurrencyManager& currency = *hub->currencyManager;
    int g = currency.coins;
    hub->StartLevel(true, false);
    for (int i = 0; i < 3; ++i) game.scene->RunFrame(frame);  // the fighters join the lists

    const std::vector<cb::Ref<cb::SceneObject>> inPlay = hub->enemies;
    std::string ready = "ready " + std::to_string(g) + " " + std::to_string(inPlay.size());
    for (size_t n = 0; n <= inPlay.size(); ++n) {
      hub->enemies.assign(inPlay.begin(), inPlay.begin() + static_cast<long>(n));
      hub->SaveGame();  // into memory only: the count its spawn state makes
      ready += " " + std::to_string(cagebreak::testing::SpawnEnemyKeyCount(*game.store));
    }
    cb::testing::Say(ready);
    for (;;) {
      ++g;
      currency.coins = g;
      hub->playerCurrentDamage = static_cast<float>(g);
      hub->gangCoinGenerationTimer = static_cast<float>(g);
      hub->enemies.assign(inPlay.begin(), inPlay.begin() + static_cast<long>(g % (inPlay.size() + 1)));
      hub->SaveGame();
      game.store->Save();
      cb::testing::Say(std::to_string(g));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "save_crash_writer: %s\n", e.what());
    return 1;
  }
}
