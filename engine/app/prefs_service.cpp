/*
 * Holds two borrowed pointers that Attach sets together, so attached() can test the store alone;
 * both accessors need Attach to have run first.
 */
#include "engine/app/prefs_service.h"

#include <cassert>

namespace cb {

void PrefsService::Attach(PrefsStore& store, const Clock& clock) {
  store_ = &store;
  clock_ = &clock;
}

PrefsStore& PrefsService::store() const {
  assert(store_ && "no preference store: the app attaches one; a test calls PrefsService::Attach");
  return *store_;
}

const Clock& PrefsService::clock() const {
  assert(clock_ && "no clock: the app attaches one; a test calls PrefsService::Attach");
  return *clock_;
}

}  // namespace cb
