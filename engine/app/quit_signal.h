#pragma once
// SIGINT, SIGTERM and SIGHUP ask the app to quit: the handler only sets a flag (all a signal handler
// may safely do), and the main loop quits at the next frame boundary through the same path
// as the end of a timed run, so the quit callbacks run and the store is saved.
namespace cb {

// Installs the handlers for its lifetime and restores the previous ones afterwards. A second
// signal of the same kind gets the default action (a stuck game can still be stopped).
class QuitSignalHandlers {
 public:
  QuitSignalHandlers();
  ~QuitSignalHandlers();
  QuitSignalHandlers(const QuitSignalHandlers&) = delete;
  QuitSignalHandlers& operator=(const QuitSignalHandlers&) = delete;

  // A quit signal arrived since the handlers were installed.
  static bool Received();
};

}  // namespace cb
