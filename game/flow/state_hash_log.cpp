/*
 * Once per second of game time, folds the fighters, coins and balance into one 64-bit number and
 * logs it as hex. AfterLateUpdate decides when, Hash walks the scene and Fnv mixes the bytes,
 * where order counts: the same values visited in another order give another hash.
 */
#include "game/flow/state_hash_log.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/app/event_log.h"
#include "engine/core/scene.h"
#include "game/combat/character.h"
#include "game/combat/coin.h"
#include "game/combat/currency_manager.h"

namespace cagebreak {

namespace {

// FNV-1a over the bytes of each value: floats by their bits, so a drift of one ulp shows.
class Fnv {
 public:
  template <class T>
  void Add(const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) h_ = (h_ ^ b) * 0x100000001B3ull;
  }
  // Overload resolution prefers this to the template, so just the three floats enter the hash,
  // whatever the layout of Vec3.
  void Add(cb::Vec3 v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xCBF29CE484222325ull;
};

}  // namespace

uint64_t StateHashLog::Hash() const {
  Fnv h;
  for (const Character* c : scene().FindComponents<Character>(true)) {
    h.Add(c->active);
    h.Add(c->transform().position());
    h.Add(c->health);
  }
  for (const Coin* coin : scene().FindComponents<Coin>(true)) h.Add(coin->transform().position());
  for (const CurrencyManager* money : scene().FindComponents<CurrencyManager>(true)) h.Add(money->coins);
  return h.value();
}

void StateHashLog::AfterLateUpdate() {
  const long long second = static_cast<long long>(std::floor(scene().time().time()));
  // Second 0 is not logged, and a jump from 3.9 to 6.1 gives one entry, for second 6.
  if (second <= lastSecond_) return;
  lastSecond_ = second;
  cb::EventLog* log = scene().FindService<cb::EventLog>();
  if (!log || !log->open()) return;
  // 16 hex digits and the terminating zero.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Hash()));
  log->Write("state_hash", {{"hash", std::string_view(hex)},
                            {"fighters", static_cast<long long>(scene().FindComponents<Character>(true).size())}});
}

}  // namespace cagebreak
