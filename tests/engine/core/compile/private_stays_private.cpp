// expect-error: 'secret' is a private member of 'Boss'
// The macro opens no public section: a class's members after it stay private.
#include "engine/core/component.h"

class Boss : public cb::Component {
  CB_COMPONENT(Boss, cb::Component)
  int secret = 0;
};
int ReadSecret(Boss& b) { return b.secret; }
