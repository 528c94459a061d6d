#include <emscripten.h>

#include <string>

#include "engine/platform/browser_console.h"

namespace cb {

void EchoToBrowserConsole(std::string_view prefix, std::string_view line) {
  const std::string text = std::string(prefix) + std::string(line);
  // Through the page's print hook (Module.print), which writes to the console.
  EM_ASM({ out(UTF8ToString($0)); }, text.c_str());
}

}  // namespace cb
