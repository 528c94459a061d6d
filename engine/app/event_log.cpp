#include "engine/app/event_log.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/platform/browser_console.h"

namespace cb {

struct EventLog::File {
  std::ofstream out;
};

EventLog::EventLog(Scene& scene) : SceneService(scene) {}
EventLog::~EventLog() = default;

void EventLog::Open(const std::filesystem::path& path) {
  auto file = std::make_unique<File>();
  file->out.open(path, std::ios::out | std::ios::trunc);
  if (!file->out)
    throw std::runtime_error("cannot write the event log " + path.string() +
                             ": check that its folder exists and is writable");
  file_ = std::move(file);
}

bool EventLog::open() const { return file_ != nullptr; }

void EventLog::Write(std::string_view event, std::initializer_list<EventField> fields) {
  if (!file_) return;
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
  file_->out << text << '\n';
  file_->out.flush();
  // The browser's page hands no files back; a test reads the events from its console.
  EchoToBrowserConsole("cagebreak-event ", text);
}

}  // namespace cb
