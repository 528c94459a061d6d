/*
 * Writes game events as named records with typed fields to the scene's event log. Each function
 * first asks one shared helper for the log and does nothing when there is none or it is not open,
 * so game code can report events without checking whether logging is on. The event and field names
 * are a contract with the readers, so changing one here means changing them too.
 */
#include "game/flow/game_events.h"

#include "engine/app/event_log.h"
#include "engine/core/scene.h"

namespace cagebreak {

namespace {
// Looked up, not created: a scene without a log (every test that does not ask) gains no service.
cb::EventLog* Log(cb::Scene& scene) {
  // A log that exists but is not open counts as no log, so callers test just one pointer.
  cb::EventLog* log = scene.FindService<cb::EventLog>();
  return log && log->open() ? log : nullptr;
}
// Integers go into the log as 64-bit values.
long long Int(int v) { return v; }
}  // namespace

void LogLevelStarted(cb::Scene& scene, int chapter, int level, std::string_view how, int allies) {
  if (cb::EventLog* log = Log(scene))
    log->Write("level_started",
               {{"chapter", Int(chapter)}, {"level", Int(level)}, {"how", how}, {"allies", Int(allies)}});
}

void LogLevelWon(cb::Scene& scene, int chapter, int level) {
  if (cb::EventLog* log = Log(scene)) log->Write("level_won", {{"chapter", Int(chapter)}, {"level", Int(level)}});
}

void LogLevelLost(cb::Scene& scene, int chapter, int level) {
  if (cb::EventLog* log = Log(scene)) log->Write("level_lost", {{"chapter", Int(chapter)}, {"level", Int(level)}});
}

void LogFighterDied(cb::Scene& scene, std::string_view kind, cb::Vec3 position) {
  if (cb::EventLog* log = Log(scene))
    log->Write("fighter_died", {{"kind", kind}, {"position", position}});
}

void LogCoinCollected(cb::Scene& scene, cb::Vec3 position) {
  if (cb::EventLog* log = Log(scene)) log->Write("coin_collected", {{"position", position}});
}

void LogScreenSwitched(cb::Scene& scene, std::string_view screen) {
  if (cb::EventLog* log = Log(scene)) log->Write("screen_switched", {{"screen", screen}});
}

// The guns field is written only for a count of 0 or more: the default of -1 leaves it out, while
// 0 is logged as a real count of no guns.
void LogPurchase(cb::Scene& scene, std::string_view kind, int cost, int coins, float value, int guns) {
  cb::EventLog* log = Log(scene);
  if (!log) return;
  if (guns < 0)
    log->Write("purchase", {{"kind", kind}, {"cost", Int(cost)}, {"coins", Int(coins)}, {"value", static_cast<double>(value)}});
  else
    log->Write("purchase", {{"kind", kind}, {"cost", Int(cost)}, {"coins", Int(coins)}, {"value", static_cast<double>(value)},
                            {"guns", Int(guns)}});
}

void LogChapterChanged(cb::Scene& scene, int fromChapter, int toChapter) {
  if (cb::EventLog* log = Log(scene))
    log->Write("chapter_changed", {{"from", Int(fromChapter)}, {"to", Int(toChapter)}});
}

}  // namespace cagebreak
