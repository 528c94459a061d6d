// Writes a preference store whose rows come from the input (each row: a key up to a zero
// byte, a kind byte, a value type byte and the value's bytes), then opens it. A store with a
// row it cannot read is set aside with a one-line notice and starts empty; rows it accepts
// must read back after a save. Anything else thrown, a crash or a sanitizer report is a finding.
#include <sqlite3.h>

#include <cstring>

#include "engine/store/prefs_store.h"
#include "engine/store/store_error.h"
#include "fuzz/fuzz_scratch.h"

namespace {

struct Bytes {
  const uint8_t* p;
  size_t left;
  bool empty() const { return left == 0; }
  uint8_t Byte() {
    if (!left) return 0;
    --left;
    return *p++;
  }
  std::string Until0(size_t max) {
    std::string s;
    while (left && s.size() < max) {
      uint8_t c = Byte();
      if (c == 0) break;
      s.push_back(static_cast<char>(c));
    }
    return s;
  }
  template <class T>
  T Value() {
    T v{};
    const size_t n = std::min(sizeof(T), left);
    std::memcpy(&v, p, n);
    p += n;
    left -= n;
    return v;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& scratch = cb::fuzz::ScratchFolder();
  const std::filesystem::path folder = scratch.path() / "store";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  { cb::PrefsStore::Open(folder).Save(); }  // a sound, empty store of ours

  sqlite3* db = nullptr;
  sqlite3_open((folder / "prefs.sqlite").c_str(), &db);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
  Bytes in{data, size};
  for (int row = 0; row < 16 && !in.empty(); ++row) {
    const std::string key = in.Until0(64);
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 2, static_cast<int8_t>(in.Byte()));
    switch (in.Byte() % 5) {
      case 0: sqlite3_bind_int64(insert, 3, in.Value<int64_t>()); break;
      case 1: sqlite3_bind_double(insert, 3, in.Value<double>()); break;
      case 2: {
        const std::string text = in.Until0(64);
        sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
      }
      case 3: sqlite3_bind_blob(insert, 3, in.p, static_cast<int>(std::min<size_t>(in.left, 8)), SQLITE_TRANSIENT); break;
      default: sqlite3_bind_null(insert, 3); break;
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);

  std::vector<std::string> notices;
  cb::PrefsStore store = cb::PrefsStore::Open(folder, [&](const std::string& n) { notices.push_back(n); });
  for (const std::string& n : notices) cb::fuzz::CheckMessage(n);
  if (!notices.empty()) {
    cb::fuzz::Check(store.KeyCount() == 0, "a set-aside store kept values");
    return 0;
  }
  const size_t keys = store.KeyCount();
  store.SetInt("fuzz-marker", 1);
  store.Save();
  cb::PrefsStore again = cb::PrefsStore::Open(folder);
  cb::fuzz::Check(again.KeyCount() == keys + 1 || again.KeyCount() == keys, "a save lost or made up rows");
  return 0;
}
