#pragma once
// One "generation" of values for the crash test: a counter and keys of every kind whose
// values and number all follow from it, so a store holding anything but one whole
// generation is told apart from one that does.
#include <string>

#include "engine/store/prefs_store.h"

namespace cb::testing {

inline constexpr int kBatchSize = 60;    // keys of each kind in every generation
inline constexpr int kExtraFamily = 40;  // "extra" keys: generation % 40 of them exist

// Sets generation `g` over whatever the store holds: keys are overwritten, extras beyond
// this generation's count deleted, and every 25th generation starts from an empty map.
inline void WriteGeneration(PrefsStore& store, int g) {
  if (g % 25 == 0) store.DeleteAll();
  store.SetInt("generation", g);
  for (int i = 0; i < kBatchSize; ++i) {
    const std::string n = std::to_string(i);
    store.SetInt("int" + n, g * 3 + i);
    store.SetFloat("float" + n, static_cast<float>(g) + 0.25f * static_cast<float>(i));
    store.SetString("string" + n, "generation " + std::to_string(g) + " key '" + n + "'");
  }
  for (int i = 0; i < kExtraFamily; ++i) {
    if (i < g % kExtraFamily)
      store.SetInt("extra" + std::to_string(i), g);
    else
      store.DeleteKey("extra" + std::to_string(i));
  }
}

// Empty when the store holds exactly generation `g` (0: never saved, so empty);
// otherwise the first difference found.
inline std::string CheckGeneration(const PrefsStore& store, int g) {
  if (g == 0) return store.KeyCount() == 0 ? "" : "keys without a generation";
  if (store.GetInt("generation") != g) return "generation is not " + std::to_string(g);
  const std::string tag = "generation " + std::to_string(g) + ": ";
  for (int i = 0; i < kBatchSize; ++i) {
    const std::string n = std::to_string(i);
    if (store.GetInt("int" + n, -1) != g * 3 + i) return tag + "int" + n;
    if (store.GetFloat("float" + n, -1) != static_cast<float>(g) + 0.25f * static_cast<float>(i))
      return tag + "float" + n;
    if (store.GetString("string" + n) != "generation " + std::to_string(g) + " key '" + n + "'")
      return tag + "string" + n;
  }
  const int extras = g % kExtraFamily;
  for (int i = 0; i < kExtraFamily; ++i) {
    const std::string key = "extra" + std::to_string(i);
    if (i < extras ? store.GetInt(key, -1) != g : store.HasKey(key)) return tag + key;
  }
  const std::size_t expectedKeys = 1 + 3 * kBatchSize + static_cast<std::size_t>(extras);
  if (store.KeyCount() != expectedKeys)
    return tag + std::to_string(store.KeyCount()) + " keys, expected " + std::to_string(expectedKeys);
  return "";
}

}  // namespace cb::testing
