// expect: compiles
// The forms the game uses: a chain of reflected classes, a helper class without a
// CB_COMPONENT inside it, public members of a struct after the macro, type() from outside.
#include "engine/core/component.h"

struct Fighter : cb::Component {
  CB_COMPONENT(Fighter, cb::Component)
  int health = 10;  // a struct's members stay public after the macro
};
struct Armoured : Fighter {
  int armour = 2;
};
class Boss final : public Armoured {
  CB_COMPONENT(Boss, Fighter)

 public:
  int phase = 1;
};
void Fighter::Describe(cb::TypeBuilder<Fighter>& t) { t.Field("health", &Fighter::health); }
void Boss::Describe(cb::TypeBuilder<Boss>& t) { t.Field("phase", &Boss::phase); }

static_assert(cb::OwnCbComponent<Boss> && !cb::OwnCbComponent<Armoured>);
int Read(Fighter& f, Boss& b) { return f.health + b.phase + static_cast<int>(b.type().fields.size()); }
