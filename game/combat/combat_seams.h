#pragma once
// Where combat calls into components that arrive with later parts of the game: the AI
// controller, the player controller, the cage, the shop panels, the level end and the finish
// line (and, already typed, the currency and UI managers). Each function names what
// will fill it. Until the AI controller exists, the few of its fields that combat reads and
// writes are reached by name through reflection on the object the character's `aiController`
// names, so a scene (or a test) that carries any component with those fields already works;
// the AI part replaces these lookups with typed calls.
#include <optional>

#include "engine/core/component.h"
#include "game/ai/ai_type.h"

namespace cb {
class AnimationController;
}

namespace cagebreak {

class Character;
class GameManagers;

// AI controller (the AI part) ---------------------------------------------------------------
// The fighter's current type; empty when the character names no AI controller with one.
std::optional<AIType> AITypeOf(const Character& character);
// `characterToMeleeDamage`: the victim of the melee swing in progress.
Character* CharacterToMeleeDamage(const Character& character);
void SetCharacterToMeleeDamage(const Character& character, Character* victim);
// `meleeWeaponTrail`: played on a swing, stopped when the blow lands.
void PlayMeleeWeaponTrail(const Character& character);
void StopMeleeWeaponTrail(const Character& character);
// `navigationAgent`: switched off at death.
void DisableNavigationAgent(const Character& character);
// `currentAllyFollowPoint` handed back through GameManagers.FollowPointNotTaken.
void ReleaseAllyFollowPoint(const Character& character);

// Player controller (the player part) -------------------------------------------------------
// The player's Character: on the object the hub's `player` names.
Character* PlayerCharacter(const GameManagers& gameManagers);

// A fighter in the hub's lists is the object carrying its AI controller; its Character sits
// beside it. Nullptr for an entry whose fighter no longer exists.
Character* CharacterOfListEntry(const cb::Ref<cb::SceneObject>& entry);

// Coins and currency -------------------------------------------------------------------------
// CurrencyManager.AddCoins on the hub's currency manager.
void AddCoins(const GameManagers& gameManagers, int coins);
// Hands a dropped coin its hub: the `gameManagers` field of the coin's components.
void GiveCoinItsHub(cb::SceneObject& coin, GameManagers& gameManagers);

// Cages (the levels part) -------------------------------------------------------------------
// Cage.OpenCage on the cage whose opening volume the player entered.
void OpenCage(cb::SceneObject& cageTrigger);

// UI -----------------------------------------------------------------------------------------
// UIManager.UpdateStatTexts, and BaseShopPanelController.UpdateTexts (the shop part).
void UpdateStatTexts(const GameManagers& gameManagers);
void UpdateShopTexts(const GameManagers& gameManagers);

// Level flow (the level start and end part) -------------------------------------------------
// GameManagers.EndLevel(Lose, 0), once the player's death delay has passed.
void EndLevelLost(GameManagers& gameManagers);
// LevelController.ToggleFinishLine(false) on the current section, when the boss dies.
void OpenFinishLine(GameManagers& gameManagers);

// The hub's `cameraBloodAnimator`: the animation controller of the blood overlay, or nullptr.
cb::AnimationController* CameraBloodAnimator(const GameManagers& gameManagers);

}  // namespace cagebreak
