/*
 * An empty flush, so shared callers need no platform check.
 */
#include "engine/platform/persistent_files.h"

namespace cb {

void FlushPersistentFiles() {}

}  // namespace cb
