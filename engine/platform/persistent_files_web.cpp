#include <emscripten.h>

#include "engine/platform/persistent_files.h"

namespace cb {

void FlushPersistentFiles() {
  // The page's shell (web/shell.html) owns the mount and the one message on failure.
  EM_ASM({
    if (Module.cagebreakFlushSaves) Module.cagebreakFlushSaves();
  });
}

}  // namespace cb
