#include "engine/app/event_log.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/app/output_file.h"
#include "engine/core/scene.h"
#include "engine/platform/browser_console.h"

namespace cb {

struct EventLog::File {
  explicit File(const std::filesystem::path& path) : out(path, "event log") {}
  OutputFile out;
};

EventLog::EventLog(Scene& scene) : SceneService(scene) {}

EventLog::~EventLog() {
  if (!file_) return;
  try {
    file_->out.Commit();
  } catch (const std::exception&) {
    // Nobody is left to tell; a run reports through Close.
  }
}

void EventLog::Open(const std::filesystem::path& path) { file_ = std::make_unique<File>(path); }

void EventLog::Close() {
  if (!file_) return;
  std::unique_ptr<File> file = std::move(file_);
  file->out.Commit();
}

std::filesystem::path EventLog::writingTo() const { return file_ ? file_->out.writingTo() : std::filesystem::path(); }

bool EventLog::open() const { return file_ != nullptr; }

void EventLog::Write(std::string_view event, std::initializer_list<EventField> fields) {
  if (!file_ && !listener_) return;
  // ordered_json keeps the fields in the order the game gave them, so lines read naturally.
  nlohmann::ordered_json line;
  line["frame"] = scene().time().frameCount();
  line["t"] = scene().time().time();
  line["event"] = std::string(event);
  for (const EventField& f : fields) {
    nlohmann::ordered_json& v = line[std::string(f.name)];
    std::visit(
        [&v](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, Vec3>)
            v = {value.x, value.y, value.z};
          else if constexpr (std::is_same_v<T, std::string_view>)
            v = std::string(value);
          else
            v = value;
        },
        f.value);
  }
  const std::string text = line.dump();
  if (file_) {
    file_->out.Write(text + '\n');
    file_->out.Flush();
    // The browser's page hands no files back; a test reads the events from its console.
    EchoToBrowserConsole("cagebreak-event ", text);
  }
  if (listener_) listener_(text);
}

}  // namespace cb
