#include "engine/scene/scene_loader.h"

namespace cb {
namespace {

std::string Format(const SceneError::Where& w, const std::string& problem) {
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on `":" + std::to_string(...)`.
  std::string s = w.file.empty() ? std::string("<scene text>") : w.file;
  if (w.line > 0) {
    s.append(":").append(std::to_string(w.line)).append(":").append(std::to_string(w.column));
  }
  s += ": ";
  if (!w.objectPath.empty()) s.append("object \"").append(w.objectPath).append("\": ");
  if (!w.component.empty()) s.append("component \"").append(w.component).append("\": ");
  // Outside a component the name is one of the object's own keys ("layer", "template").
  if (!w.field.empty())
    s.append(w.component.empty() ? "key \"" : "field \"").append(w.field).append("\": ");
  s += problem;
  // One line: a message that spans lines breaks log greps and test expectations.
  // A NUL (from a key or text in the file) would end the message where what() is read as C text.
  std::string line;
  line.reserve(s.size());
  for (char c : s) {
    if (c == '\n' || c == '\r') line += ' ';
    else if (c == '\0') line += "\\u0000";
    else line += c;
  }
  return line;
}

}  // namespace

SceneError::SceneError(Where where, std::string problem)
    : std::runtime_error(Format(where, problem)), where_(std::move(where)),
      problem_(std::move(problem)) {}

}  // namespace cb
