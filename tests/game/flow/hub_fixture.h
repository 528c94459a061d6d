#pragma once
// A scene with the hub on its "GameManagers" object and a player, run at a fixed frame time.
// The player is only its object and the hub's link to it: its controller stays switched off.
#include <memory>

#include "engine/core/scene.h"
#include "game/flow/game_managers.h"
#include "game/player/player_controller.h"

namespace cagebreak::testing {

inline constexpr float kFrame = 1.0f / 64.0f;  // exact in binary, so sums of frames are exact

struct HubScene {
  std::unique_ptr<cb::Scene> scene = std::make_unique<cb::Scene>();
  GameManagers* hub = nullptr;
  cb::SceneObject* player = nullptr;

  HubScene() {
    cb::SceneObject& o = scene->CreateObject("GameManagers");
    o.SetTag("GameManagers");
    hub = &o.AddComponent<GameManagers>();
    player = &scene->CreateObject("Player");
    auto& controller = player->AddComponent<PlayerController>();
    controller.SetEnabled(false);
    hub->player = &controller;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->RunFrame(kFrame);
  }
};

}  // namespace cagebreak::testing
