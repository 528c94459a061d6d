/*
 * Discards both strings, so shared code can call it unconditionally.
 */
#include "engine/platform/browser_console.h"

namespace cb {

void EchoToBrowserConsole(std::string_view, std::string_view) {}

}  // namespace cb
