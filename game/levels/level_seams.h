#pragma once
// Where the levels part reaches the fighters and the components around them: the AI
// controller and the UI manager (later parts of the game; each function names what fills it)
// and the fighters' and the player's Character.
//
// A fighter is the object carrying its AIController: the AI root's third child, with its
// Character and navigation agent beside it. Until the AI controller exists, the few of its
// fields that the sections read and write (aiType, canCirclePlayer, navigationAgent, weapon,
// meleeWeapon, rocketLauncher) are reached by name through reflection on the fighter's
// components, as combat does; the AI part replaces these lookups with typed calls.
#include <optional>
#include <string_view>

#include "engine/core/scene.h"
#include "engine/mesh/material.h"
#include "engine/nav/nav_agent.h"
#include "engine/store/prefs_store.h"
#include "game/ai/ai_type.h"

namespace cagebreak {

class GameManagers;
class UIFadeOut;

// The saved progress; nullptr when the scene runs without a store (nothing is saved then).
cb::PrefsStore* PrefsOf(cb::Scene& scene);

// AI controller ---------------------------------------------------------------------------
std::optional<AIType> FighterType(const cb::SceneObject& fighter);
void SetFighterType(cb::SceneObject& fighter, AIType type);
void SetCanCirclePlayer(cb::SceneObject& fighter, bool canCirclePlayer);
// `navigationAgent`, or the agent on the fighter's own object when the field is not there.
cb::NavAgent* FighterNavigationAgent(cb::SceneObject& fighter);
// `weapon`, `meleeWeapon`, `rocketLauncher`: the objects shown per type; nullptr when unset.
cb::SceneObject* FighterPart(cb::SceneObject& fighter, std::string_view field);

// UI manager --------------------------------------------------------------------------------
// UIManager: winScreenButton deactivated, winScreenLoadingText activated, while a finished
// chapter makes way for the next.
void ShowWinScreenLoading(GameManagers& gameManagers);

// Character ---------------------------------------------------------------------------------
// The fighter's Character beside its AI controller: `active` (alive and in combat), the body
// renderers `meshRenderers` shown or hidden, the animator's bool "Stopped", ApplyMaterial, and
// its overhead display `characterCanvas`. A fighter without a Character skips these.
void SetFighterActive(cb::SceneObject& fighter, bool active);
// Not dead: it still exists and has not gone to the dead fighters' layer.
bool FighterAlive(const cb::SceneObject& fighter);
void ShowFighterBody(cb::SceneObject& fighter, bool shown);
void SetFighterStopped(cb::SceneObject& fighter, bool stopped);
void ApplyFighterMaterial(cb::SceneObject& fighter, const cb::AssetRef<cb::Material>& material);
UIFadeOut* FighterCanvas(cb::SceneObject& fighter);

// Player character --------------------------------------------------------------------------
// The player's Character.UpdateDisplayedHealthRelatedInformation().
void RefreshPlayerOverhead(GameManagers& gameManagers);

}  // namespace cagebreak
