/*
 * Forwards the browser's visibilitychange and pagehide events to the two callbacks. Both listeners
 * hold this object's raw address, so it must live until its destructor unhooks them.
 */
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/platform/page_lifecycle.h"

namespace cb {
namespace {

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* userData) {
  const auto* page = static_cast<const PageLifecycle*>(userData);
  if (event->hidden)
    page->Hidden();
  else
    page->Shown();
  return EM_FALSE;
}

// Called only from script, so it needs an unmangled name and KEEPALIVE to survive linking.
extern "C" EMSCRIPTEN_KEEPALIVE void cagebreak_page_hidden(const PageLifecycle* page) { page->Hidden(); }

}  // namespace

PageLifecycle::PageLifecycle(std::function<void()> onHidden, std::function<void()> onShown)
    : onHidden_(std::move(onHidden)), onShown_(std::move(onShown)) {
  // This callback and the Module entry below are single slots, so only one PageLifecycle may exist
  // at a time.
  emscripten_set_visibilitychange_callback(this, EM_FALSE, &OnVisibility);
  // html5.h has no pagehide; the listener is kept on Module so the destructor can remove it.
  EM_ASM(
      {
        Module.cagebreakPageHide = function() { Module._cagebreak_page_hidden($0); };
        window.addEventListener('pagehide', Module.cagebreakPageHide);
      },
      this);
}

PageLifecycle::~PageLifecycle() {
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  EM_ASM({
    window.removeEventListener('pagehide', Module.cagebreakPageHide);
    delete Module.cagebreakPageHide;
  });
}

}  // namespace cb
