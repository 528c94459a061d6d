#pragma once
// A run's log of game events, one JSON object a line (JSON Lines), for bots, soak runs and
// tests that read what happened without looking inside the game:
//
//   {"frame":412,"t":6.4375,"event":"fighter_died","kind":"Enemy","position":[1,0.5,12]}
//
// The engine knows no game events: the game names them and their fields. Every line starts
// with the frame number and the game time (seconds) of the moment it was written. A log that
// was never opened takes every write and writes nothing, so the game logs unconditionally.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/service.h"
#include "engine/math/vector.h"

namespace cb {

struct EventField {
  std::string_view name;
  std::variant<long long, double, bool, std::string_view, Vec3> value;
};

class EventLog final : public SceneService {
 public:
  explicit EventLog(Scene& scene);
  ~EventLog() override;

  // Starts a new file, which replaces an existing one at Close (engine/app/output_file.h).
  // Throws std::runtime_error naming the path when it cannot be written.
  void Open(const std::filesystem::path& path);
  bool open() const;
  // One line, flushed at once: a run that stops in a bad frame keeps the events before it.
  void Write(std::string_view event, std::initializer_list<EventField> fields);
  // Puts the file in place. Throws std::runtime_error naming it when any line could not be
  // written. A log never closed is put in place when the scene goes, failures unreported.
  void Close();
  // The file the lines go to until Close (for readers during the run).
  std::filesystem::path writingTo() const;
  // Also hands every line (without its newline) to `listener`, file or not: the developer
  // overlay shows the log's tail.
  void SetListener(std::function<void(const std::string&)> listener) { listener_ = std::move(listener); }

 private:
  struct File;
  std::unique_ptr<File> file_;
  std::function<void(const std::string&)> listener_;
};

}  // namespace cb
