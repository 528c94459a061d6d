// Kills the game's own save (save_crash_writer) with SIGKILL at random moments, then opens its
// store as the next start would. Every time it must hold one whole save: the last generation
// the writer reported committed, or the one after it (committed, killed before it could say
// so), with every global key, a readable time stamp and that generation's spawn state; and it
// is never set aside. Counts of each outcome are printed; "other" must stay 0.
//
// CAGEBREAK_SAVE_CRASH_KILLS sets the number of kills (default 10; tests/game/flow/save_crash
// runs 1000), CAGEBREAK_SAVE_CRASH_SEED the seed of the kill moments (default 1).
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/prefs_store.h"
#include "engine/store/time_stamp.h"
#include "tests/engine/store/temp_folder.h"
#include "tests/engine/store/writer_process.h"
#include "tests/game/flow/complete_save.h"

namespace cagebreak {
namespace {

namespace fs = std::filesystem;

// Spawn keys a generation writes, by its enemy count: the "ready" line of the run that wrote it.
struct RunTable {
  std::vector<int> spawnKeys;  // by number of enemies listed, 0..n
};

// "ready <generation> <n> <keys with 0 enemies> ... <keys with n>".
RunTable ParseReady(const std::string& line) {
  std::istringstream words(line.substr(6));
  int generation = 0, n = 0;
  words >> generation >> n;
  RunTable table;
  table.spawnKeys.resize(static_cast<size_t>(n) + 1);
  for (int& k : table.spawnKeys) words >> k;
  return table;
}

// Empty when the store holds exactly generation g as written under `table`.
std::string CheckSave(const cb::PrefsStore& store, int g, const RunTable& table) {
  for (const auto& k : testing::GlobalSaveKeys())
    if (store.KindOf(k.key) != k.kind) return "global key " + k.key + " missing or retyped";
  if (store.GetFloat("PlayerCurrentDamage") != static_cast<float>(g) ||
      store.GetFloat("GangCoinGenerationTimer") != static_cast<float>(g))
    return "values of two generations mixed";
  if (!cb::ParseTimeStamp(store.GetString("CurrentTime"))) return "no readable time stamp";
  const int n = static_cast<int>(table.spawnKeys.size()) - 1;
  const int expected = table.spawnKeys[static_cast<size_t>(g % (n + 1))];
  if (testing::SpawnEnemyKeyCount(store) != expected)
    return std::to_string(testing::SpawnEnemyKeyCount(store)) + " spawn keys, expected " + std::to_string(expected);
  return "";
}

TEST(SaveCrash, EveryKillLeavesThePreviousSaveOrTheNewOneWhole) {
  const long kills = cb::testing::EnvNumber("CAGEBREAK_SAVE_CRASH_KILLS", 10);
  std::mt19937 random(static_cast<unsigned>(cb::testing::EnvNumber("CAGEBREAK_SAVE_CRASH_SEED", 1)));
  // A save takes a few milliseconds: most kills fall into one; some come during the start-up.
  std::uniform_int_distribution<int> afterReadyMicros(0, 100000);
  std::uniform_int_distribution<int> atOnceMicros(0, 200000);
  std::bernoulli_distribution killAtOnce(0.1);

  cb::testing::TempFolder folder;
  int committed = 0;
  std::map<int, RunTable> tableOf;  // generation -> the table of the run that wrote it
  int previous = 0, next = 0, other = 0, neverSaved = 0;
  const auto start = std::chrono::steady_clock::now();
  long kill = 0;
  for (; kill < kills && other < 5; ++kill) {
    cb::testing::WriterProcess writer = cb::testing::StartWriter(SAVE_CRASH_WRITER, {folder.path().string()});
    ASSERT_GT(writer.pid, 0) << "cannot start " << SAVE_CRASH_WRITER;
    std::string line;
    RunTable table;
    bool ready = false;
    if (killAtOnce(random)) {
      std::this_thread::sleep_for(std::chrono::microseconds(atOnceMicros(random)));
    } else {
      ASSERT_TRUE(cb::testing::ReadLine(writer.output, line)) << "the writer did not start";
      ready = true;
      table = ParseReady(line);
      std::this_thread::sleep_for(std::chrono::microseconds(afterReadyMicros(random)));
    }
    ::kill(writer.pid, SIGKILL);
    int status = 0;
    waitpid(writer.pid, &status, 0);
    while (cb::testing::ReadLine(writer.output, line)) {
      if (line.rfind("ready", 0) == 0) {
        ready = true;
        table = ParseReady(line);
      } else {
        committed = std::stoi(line);
        tableOf[committed] = table;
      }
    }
    close(writer.output);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself (status " << status << ") before kill " << kill;

    std::vector<std::string> notices;
    const cb::PrefsStore store = cb::PrefsStore::Open(folder.path(), [&](const std::string& m) { notices.push_back(m); });
    std::string problem;
    int found = 0;
    if (!notices.empty() || store.SetAsideFile()) {
      problem = "the store was set aside: " + (notices.empty() ? std::string() : notices[0]);
    } else if (store.KeyCount() == 0) {
      if (committed != 0) problem = "an empty store after generation " + std::to_string(committed);
      ++neverSaved;
    } else {
      found = store.GetInt("Coins");
      if (found == committed + 1 && ready) tableOf[found] = table;
      if (found != committed && found != committed + 1)
        problem = "generation " + std::to_string(found) + " after last committed " + std::to_string(committed);
      else
        problem = CheckSave(store, found, tableOf[found]);
      if (problem.empty()) ++(found == committed ? previous : next);
    }
    if (!problem.empty()) {
      ++other;
      ADD_FAILURE() << "kill " << kill << ": " << problem;
    }
    if (found > committed) committed = found;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%ld kills: %d found the previous save, %d the new one, %d before any save, %d anything else; "
              "%d generations, %.1f s\n",
              kill, previous, next, neverSaved, other, committed, seconds);
  EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace cagebreak
