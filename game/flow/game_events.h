#pragma once
// The game's events, written to the run's event log (engine/app/event_log.h) when one was
// asked for with --events. One function per event, so every writer spells an event and its
// fields the same way; readers (the bot's soak script, the end-to-end tests) rely on them.
#include <string_view>

#include "engine/math/vector.h"

namespace cb {
class Scene;
}

namespace cagebreak {

// how: "first" (from the start screen), "next" (after a win) or "restart" (after a loss).
// level is the level number the HUD shows (1 for the first level of a chapter).
// `allies`: the allies fighting beside the player as the level starts.
void LogLevelStarted(cb::Scene& scene, int chapter, int level, std::string_view how, int allies);
void LogLevelWon(cb::Scene& scene, int chapter, int level);
void LogLevelLost(cb::Scene& scene, int chapter, int level);
// kind: the fighter's kind name ("Enemy", "Boss", ...), "Player" for the player.
void LogFighterDied(cb::Scene& scene, std::string_view kind, cb::Vec3 position);
void LogCoinCollected(cb::Scene& scene, cb::Vec3 position);
void LogScreenSwitched(cb::Scene& scene, std::string_view screen);
// kind: "damage", "health", "fireRate" or "gang"; cost: the coins charged (0 for a free shoulder
// gun); coins: the balance after; value: the upgraded value (damage, maximum health, shots per
// second as the shop shows them, gang size). Fire-rate purchases also give the guns mounted.
void LogPurchase(cb::Scene& scene, std::string_view kind, int cost, int coins, float value,
                 int guns = -1);
void LogChapterChanged(cb::Scene& scene, int fromChapter, int toChapter);

}  // namespace cagebreak
