#include "engine/app/quit_signal.h"

#include <signal.h>

#include <csignal>

namespace cb {
namespace {

// The one piece of process-wide state in the app: a signal handler can reach nothing else.
volatile std::sig_atomic_t gQuitSignal = 0;

extern "C" void OnQuitSignal(int signal) { gQuitSignal = signal; }

struct sigaction gPreviousInt, gPreviousTerm;

}  // namespace

QuitSignalHandlers::QuitSignalHandlers() {
  gQuitSignal = 0;
  struct sigaction action {};
  action.sa_handler = &OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the handler runs once, a second Ctrl-C kills a game that does not stop.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, &gPreviousInt);
  sigaction(SIGTERM, &action, &gPreviousTerm);
}

QuitSignalHandlers::~QuitSignalHandlers() {
  sigaction(SIGINT, &gPreviousInt, nullptr);
  sigaction(SIGTERM, &gPreviousTerm, nullptr);
}

bool QuitSignalHandlers::Received() { return gQuitSignal != 0; }

}  // namespace cb
