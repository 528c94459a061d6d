#pragma once
// A chapter of small sections (tests/fixtures/game/levels/) laid out by the real level manager
// in a live scene with the hub, a navigation builder, a preference store in a fresh folder and
// a HUD text, run at a fixed frame time. The fighter template's AI controller is switched off
// (tests/fixtures/game/levels/fighter.json), so the tests read what a section asked of each
// fighter.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/store/clock.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/ui_text.h"
#include "game/ai/ai_type.h"
#include "game/flow/game_managers.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_manager.h"
#include "game/levels/nav_builder.h"

namespace cagebreak::testing {

inline constexpr float kFrame = 1.0f / 64.0f;

struct LevelScene;

struct LevelSceneOptions {
  std::function<void(cb::PrefsStore&)> save;     // written into the store before the scene starts
  std::function<void(LevelScene&)> beforeStart;  // after the objects are made, before the hub starts
  std::filesystem::path saveFolder;              // empty: a fresh folder, removed afterwards
};

struct LevelScene {
  // Sections per level of each chapter, by fixture template name ("section", "boss_section").
  explicit LevelScene(std::vector<std::vector<std::string>> chapters,
                      std::function<void(cb::PrefsStore&)> save = {});
  LevelScene(std::vector<std::vector<std::string>> chapters, LevelSceneOptions options);
  ~LevelScene();

  void Frames(int n);
  LevelController& Section(int j) const { return *levels->spawnedLevels.at(static_cast<size_t>(j)); }
  // The fighters placed on a holder's markers (nullptr where a marker has none).
  std::vector<cb::SceneObject*> Fighters(const cb::SceneObject* holder) const;
  int FighterCount(const cb::SceneObject* holder) const;
  cb::AssetRef<cb::TemplateAsset> Template(const std::string& name);

  std::filesystem::path saveFolder;
  bool ownsSaveFolder = true;
  cb::TypeRegistry registry;
  std::unique_ptr<cb::AssetLibrary> library;
  std::unique_ptr<cb::PrefsStore> store;
  std::unique_ptr<cb::FixedClock> clock;
  std::unique_ptr<cb::Scene> scene;
  GameManagers* hub = nullptr;
  LevelManager* levels = nullptr;
  NavBuilder* nav = nullptr;
  cb::UIText* hud = nullptr;
};

}  // namespace cagebreak::testing
