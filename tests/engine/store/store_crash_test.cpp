// Kills store_crash_writer with SIGKILL at random moments, then opens its store: it must
// hold exactly one whole generation, the last one the writer reported committed or the one
// after it (committed, killed before it could say so), and must never be set aside.
//
// CAGEBREAK_STORE_CRASH_KILLS sets the number of kills (default 100),
// CAGEBREAK_STORE_CRASH_SEED the seed of the kill moments (default 1).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/prefs_store.h"
#include "tests/engine/store/crash_generation.h"
#include "tests/engine/store/temp_folder.h"
#include "tests/engine/store/writer_process.h"

namespace cb {
namespace {

namespace fs = std::filesystem;

bool HasSetAsideFiles(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find("corrupt") != std::string::npos) return true;
  return false;
}

TEST(StoreCrash, EveryKillLeavesOneWholeGeneration) {
  const long kills = testing::EnvNumber("CAGEBREAK_STORE_CRASH_KILLS", 100);
  std::mt19937 random(static_cast<unsigned>(testing::EnvNumber("CAGEBREAK_STORE_CRASH_SEED", 1)));
  // Most kills come a random while after the writer opened the store, so they fall into
  // saves; some come at once, so they fall into the start-up and its write transaction.
  std::uniform_int_distribution<int> afterReadyMicros(0, 20000);
  std::uniform_int_distribution<int> atOnceMicros(0, 3000);
  std::bernoulli_distribution killAtOnce(0.1);

  testing::TempFolder folder;
  const fs::path journal = folder.path() / "prefs.sqlite-journal";
  int committed = 0;  // the newest generation known to be in the store
  int failures = 0, midTransaction = 0, unreported = 0;
  const auto start = std::chrono::steady_clock::now();

  long kill = 0;
  for (; kill < kills && failures < 5; ++kill) {
    testing::WriterProcess writer = testing::StartWriter(STORE_CRASH_WRITER, {folder.path().string()});
    ASSERT_GT(writer.pid, 0) << "cannot start " << STORE_CRASH_WRITER;
    std::string line;
    if (killAtOnce(random)) {
      std::this_thread::sleep_for(std::chrono::microseconds(atOnceMicros(random)));
    } else {
      ASSERT_TRUE(testing::ReadLine(writer.output, line)) << "the writer did not start";
      std::this_thread::sleep_for(std::chrono::microseconds(afterReadyMicros(random)));
    }
    ::kill(writer.pid, SIGKILL);
    int status = 0;
    waitpid(writer.pid, &status, 0);
    while (testing::ReadLine(writer.output, line))
      if (line.rfind("ready", 0) != 0) committed = std::stoi(line);
    close(writer.output);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself (status " << status << ") before kill " << kill;
    if (fs::exists(journal)) ++midTransaction;

    std::vector<std::string> notices;
    PrefsStore store = PrefsStore::Open(folder.path(), [&](const std::string& m) { notices.push_back(m); });
    const int found = store.GetInt("generation");
    std::string problem;
    if (!notices.empty() || store.SetAsideFile() || HasSetAsideFiles(folder.path()))
      problem = "the store was set aside: " + (notices.empty() ? std::string() : notices[0]);
    else if (found != committed && found != committed + 1)
      problem = "generation " + std::to_string(found) + " after last committed " + std::to_string(committed);
    else
      problem = testing::CheckGeneration(store, found);
    if (!problem.empty()) {
      ++failures;
      ADD_FAILURE() << "kill " << kill << ": " << problem;
    }
    if (found == committed + 1) ++unreported;
    committed = found;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%ld kills, %d failures, %d inside a transaction (journal left), %d after an "
              "unreported commit, %d generations, %.1f s\n",
              kill, failures, midTransaction, unreported, committed, seconds);
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace cb
