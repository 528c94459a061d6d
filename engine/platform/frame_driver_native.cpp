/*
 * Drops both callbacks unrun; false tells the caller to loop itself.
 */
#include "engine/platform/frame_driver.h"

namespace cb {

bool HandFramesToBrowser(std::function<bool(double)>, std::function<void()>) { return false; }

}  // namespace cb
