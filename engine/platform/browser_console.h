#pragma once
// Lines for the browser's console, where a test driving the page reads them (the page has no
// files to hand back). On the desktop: nothing.
#include <string_view>

namespace cb {

// Writes `prefix` and `line` as one console line.
void EchoToBrowserConsole(std::string_view prefix, std::string_view line);

}  // namespace cb
