/*
 * Keeps both callbacks but hooks no events; only Hidden and Shown run them.
 */
#include "engine/platform/page_lifecycle.h"

namespace cb {

PageLifecycle::PageLifecycle(std::function<void()> onHidden, std::function<void()> onShown)
    : onHidden_(std::move(onHidden)), onShown_(std::move(onShown)) {}
PageLifecycle::~PageLifecycle() = default;

}  // namespace cb
