// Saves generation after generation into the store in argv[1], forever, for the crash test
// to kill. Prints "ready <generation>" once the store is open, then each generation's number
// after its save has committed, one line each, unbuffered.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "engine/store/prefs_store.h"
#include "tests/engine/store/crash_generation.h"
#include "tests/engine/store/writer_process.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: store_crash_writer SAVE_FOLDER\n");
    return 2;
  }
  try {
    cb::PrefsStore store = cb::PrefsStore::Open(argv[1]);
    int g = store.GetInt("generation");
    cb::testing::Say("ready " + std::to_string(g));
    for (;;) {
      ++g;
      cb::testing::WriteGeneration(store, g);
      store.Save();
      cb::testing::Say(std::to_string(g));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "store_crash_writer: %s\n", e.what());
    return 1;
  }
}
