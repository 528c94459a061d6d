#include "engine/app/quit_signal.h"

#include <signal.h>

#include <csignal>
#include <iterator>

namespace cb {
namespace {

// The one piece of process-wide state in the app: a signal handler can reach nothing else.
volatile std::sig_atomic_t gQuitSignal = 0;

extern "C" void OnQuitSignal(int signal) { gQuitSignal = signal; }

// SIGHUP too: a closed terminal or a logged-out session ends the game the same way.
constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPrevious[std::size(kQuitSignals)];

}  // namespace

QuitSignalHandlers::QuitSignalHandlers() {
  gQuitSignal = 0;
  struct sigaction action {};
  action.sa_handler = &OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the handler runs once, a second Ctrl-C kills a game that does not stop.
  action.sa_flags = SA_RESETHAND;
  for (size_t i = 0; i < std::size(kQuitSignals); ++i) sigaction(kQuitSignals[i], &action, &gPrevious[i]);
}

QuitSignalHandlers::~QuitSignalHandlers() {
  for (size_t i = 0; i < std::size(kQuitSignals); ++i) sigaction(kQuitSignals[i], &gPrevious[i], nullptr);
}

bool QuitSignalHandlers::Received() { return gQuitSignal != 0; }

}  // namespace cb
