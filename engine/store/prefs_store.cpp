#include "engine/store/prefs_store.h"

#include <sqlite3.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <map>
#include <variant>

#include "engine/store/save_folder.h"
#include "engine/store/set_aside.h"
#include "engine/store/store_error.h"

namespace cb {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite";
// Marks the file as ours in the SQLite header ("CGBR"), so another program's database that
// happens to have a table of the same name is not taken for a save.
constexpr std::int32_t kApplicationId = 0x43474252;
constexpr int kSchemaVersion = 1;
// The whole schema. Open accepts a file only when this is its one object, text for text.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

// Column `kind` holds the variant index; `value` holds INTEGER, REAL or TEXT to match,
// and NULL for a float NaN, which SQLite cannot store as REAL.
using Value = std::variant<std::int32_t, float, std::string>;
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

using ValueMap = std::map<std::string, Value, std::less<>>;

// Thrown while opening when the file is not a readable store, to have it set aside.
struct Unreadable {
  // The reason goes into a one-line notice: SQLite's integrity check answers a line per
  // problem, and keys read from a damaged file may hold any byte.
  explicit Unreadable(const std::string& text) {
    for (char c : text) {
      if (c == '\n') reason += "; ";
      else if (c == '\r') continue;
      else if (c == '\0') reason += "\\u0000";
      else reason += c;
    }
  }
  std::string reason;
};

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// What went wrong with SQLite, sorted into the two outcomes that matter: a damaged or
// foreign file (set aside while opening) and everything else (disk, permissions, locks),
// which must never cost the player a good save.
[[noreturn]] void Fail(sqlite3* db, int rc, const fs::path& file, const char* doing) {
  const std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const int primary = rc & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) throw Unreadable{detail};
  throw StoreError("cannot " + std::string(doing) + " the preferences file '" + file.string() +
                       "': " + detail + "; check that the save folder '" +
                       file.parent_path().string() +
                       "' is writable and has free space, or pass --save-dir with another folder",
                   file);
}

Statement Prepare(sqlite3* db, const char* sql, const fs::path& file, const char* doing) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) Fail(db, rc, file, doing);
  return statement;
}

// Runs a statement that returns no rows, or whose rows do not matter.
void Run(sqlite3* db, const char* sql, const fs::path& file, const char* doing) {
  Statement statement = Prepare(db, sql, file, doing);
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) Fail(db, rc, file, doing);
}

std::int64_t ReadInteger(sqlite3* db, const char* sql, const fs::path& file) {
  Statement statement = Prepare(db, sql, file, "read");
  const int rc = sqlite3_step(statement.get());
  if (rc != SQLITE_ROW) Fail(db, rc, file, "read");
  return sqlite3_column_int64(statement.get(), 0);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return std::string(text != nullptr ? text : "",
                     static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

void CheckIntegrity(sqlite3* db, const fs::path& file) {
  Statement statement = Prepare(db, "PRAGMA quick_check", file, "read");
  const int rc = sqlite3_step(statement.get());
  if (rc != SQLITE_ROW) Fail(db, rc, file, "read");
  std::string verdict = ColumnText(statement.get(), 0);
  if (verdict != "ok") throw Unreadable{"damaged: " + verdict};
}

// Makes an empty database a store, accepts one of ours, and rejects anything else.
void CheckOrCreateSchema(sqlite3* db, const fs::path& file) {
  const std::int64_t applicationId = ReadInteger(db, "PRAGMA application_id", file);
  const std::int64_t version = ReadInteger(db, "PRAGMA user_version", file);
  const std::int64_t objects = ReadInteger(db, "SELECT count(*) FROM sqlite_schema", file);
  if (applicationId == 0 && version == 0 && objects == 0) {
    Run(db, kCreateTable, file, "create");
    Run(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str(), file, "create");
    return;
  }
  if (applicationId != kApplicationId) throw Unreadable{"not a Cagebreak preferences file"};
  if (version != kSchemaVersion)
    throw Unreadable{"schema version " + std::to_string(version) + ", expected " +
                     std::to_string(kSchemaVersion)};
  Statement statement = Prepare(db, "SELECT type, name, sql FROM sqlite_schema", file, "read");
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (ColumnText(statement.get(), 0) != "table" || ColumnText(statement.get(), 1) != "prefs" ||
        ColumnText(statement.get(), 2) != kCreateTable)
      throw Unreadable{"unexpected schema object '" + ColumnText(statement.get(), 1) + "'"};
  }
  if (rc != SQLITE_DONE) Fail(db, rc, file, "read");
  if (objects != 1) throw Unreadable{"the table of preferences is missing"};
}

ValueMap LoadValues(sqlite3* db, const fs::path& file) {
  ValueMap values;
  Statement statement = Prepare(db, "SELECT key, kind, value FROM prefs", file, "read");
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = statement.get();
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER)
      throw Unreadable{"a row without a text key and an integer kind"};
    std::string key = ColumnText(row, 0);
    const std::int64_t kind = sqlite3_column_int64(row, 1);
    const int type = sqlite3_column_type(row, 2);
    if (kind == kInt && type == SQLITE_INTEGER) {
      const std::int64_t v = sqlite3_column_int64(row, 2);
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        throw Unreadable{"the int under key '" + key + "' is out of range"};
      values.emplace(std::move(key), static_cast<std::int32_t>(v));
    } else if (kind == kFloat && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
      const double v = type == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                           : sqlite3_column_double(row, 2);
      // Converting a finite double beyond the float range is undefined behaviour.
      if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
        throw Unreadable{"the float under key '" + key + "' is out of range"};
      values.emplace(std::move(key), static_cast<float>(v));
    } else if (kind == kString && type == SQLITE_TEXT) {
      values.emplace(std::move(key), ColumnText(row, 2));
    } else {
      throw Unreadable{"the value under key '" + key + "' does not match its kind"};
    }
  }
  if (rc != SQLITE_DONE) Fail(db, rc, file, "read");
  return values;
}

void RollBackIfOpen(sqlite3* db) {
  if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Opens the file, checks it, and reads it whole. Throws Unreadable or StoreError.
Database OpenAndLoad(const fs::path& file, ValueMap& values) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
  Database db(raw);
  if (rc != SQLITE_OK) Fail(db.get(), rc, file, "open");
  sqlite3_busy_timeout(db.get(), 2000);
  // A rollback journal with a full sync at each commit: the file is whole on disk after
  // every commit, and a commit cut short by a kill or a power cut is rolled back from the
  // journal the next time the file is opened. secure_delete zeroes what a save removes, so
  // values deleted by DeleteAll do not linger in free pages.
  Run(db.get(), "PRAGMA journal_mode = DELETE", file, "open");
  Run(db.get(), "PRAGMA synchronous = FULL", file, "open");
  Run(db.get(), "PRAGMA secure_delete = ON", file, "open");
  // One write transaction, also when nothing changes: setting user_version writes the
  // header, which proves now, not at quit, that the file and its folder take writes.
  Run(db.get(), "BEGIN IMMEDIATE", file, "open");
  try {
    CheckIntegrity(db.get(), file);
    CheckOrCreateSchema(db.get(), file);
    Run(db.get(), ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str(), file,
        "write");
    values = LoadValues(db.get(), file);
    Run(db.get(), "COMMIT", file, "write");
  } catch (...) {
    RollBackIfOpen(db.get());
    throw;
  }
  return db;
}

void BindValue(sqlite3_stmt* insert, const Value& value) {
  sqlite3_bind_int(insert, 2, static_cast<int>(value.index()));
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    sqlite3_bind_int(insert, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    if (std::isnan(*f))
      sqlite3_bind_null(insert, 3);
    else
      sqlite3_bind_double(insert, 3, *f);
  } else {
    const auto& s = std::get<std::string>(value);
    sqlite3_bind_text64(insert, 3, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
}

}  // namespace

struct PrefsStore::Impl {
  fs::path file;
  Database db;
  ValueMap values;
  std::optional<fs::path> setAside;
  Notice notice;

  void SetAsideAndReopen(const std::string& reason);

  template <typename T>
  const T* Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
  }

  void Set(std::string_view key, Value value) {
    auto it = values.find(key);
    if (it == values.end())
      values.emplace(std::string(key), std::move(value));
    else
      it->second = std::move(value);
  }
};

// Moves the unreadable file aside, says so once, and opens a fresh file in its place.
void PrefsStore::Impl::SetAsideAndReopen(const std::string& reason) {
  db.reset();
  values.clear();
  setAside = SetAsideUnreadableFile(file, std::chrono::system_clock::now());
  const std::string message = "preferences file '" + file.string() + "' could not be read (" + reason +
                              "); moved it to '" + setAside->string() + "' and started with empty preferences";
  if (notice)
    notice(message);
  else
    std::cerr << message << '\n';
  try {
    db = OpenAndLoad(file, values);
  } catch (const Unreadable& again) {
    throw StoreError("cannot start a fresh preferences file '" + file.string() + "': " + again.reason +
                         "; pass --save-dir with another folder",
                     file);
  }
}

PrefsStore PrefsStore::Open(const fs::path& folder, const Notice& notice) {
  CreateSaveFolder(folder);
  auto impl = std::make_unique<Impl>();
  impl->file = folder / kFileName;
  impl->notice = notice;
  try {
    impl->db = OpenAndLoad(impl->file, impl->values);
  } catch (const Unreadable& unreadable) {
    impl->SetAsideAndReopen(unreadable.reason);
  }
  return PrefsStore(std::move(impl));
}

void PrefsStore::SetAsideAndStartFresh(const std::string& reason) { impl_->SetAsideAndReopen(reason); }

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefsStore::PrefsStore(PrefsStore&&) noexcept = default;
PrefsStore& PrefsStore::operator=(PrefsStore&&) noexcept = default;
PrefsStore::~PrefsStore() = default;

void PrefsStore::SetInt(std::string_view key, std::int32_t value) { impl_->Set(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { impl_->Set(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) {
  impl_->Set(key, std::string(value));
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t fallback) const {
  const auto* v = impl_->Find<std::int32_t>(key);
  return v != nullptr ? *v : fallback;
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
  const auto* v = impl_->Find<float>(key);
  return v != nullptr ? *v : fallback;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
  const auto* v = impl_->Find<std::string>(key);
  return v != nullptr ? *v : std::string(fallback);
}

bool PrefsStore::HasKey(std::string_view key) const { return impl_->values.contains(key); }

std::optional<PrefsKind> PrefsStore::KindOf(std::string_view key) const {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return std::nullopt;
  switch (it->second.index()) {
    case kInt: return PrefsKind::Int;
    case kFloat: return PrefsKind::Float;
    default: return PrefsKind::String;
  }
}

std::size_t PrefsStore::KeyCount() const { return impl_->values.size(); }

std::vector<std::string> PrefsStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(impl_->values.size());
  for (const auto& entry : impl_->values) keys.push_back(entry.first);
  return keys;
}

void PrefsStore::DeleteKey(std::string_view key) {
  auto it = impl_->values.find(key);
  if (it != impl_->values.end()) impl_->values.erase(it);
}

void PrefsStore::DeleteAll() { impl_->values.clear(); }

void PrefsStore::Save() {
  sqlite3* db = impl_->db.get();
  const fs::path& file = impl_->file;
  try {
    Run(db, "BEGIN IMMEDIATE", file, "save");
    Run(db, "DELETE FROM prefs", file, "save");
    Statement insert =
        Prepare(db, "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", file, "save");
    for (const auto& [key, value] : impl_->values) {
      sqlite3_bind_text64(insert.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
      BindValue(insert.get(), value);
      const int rc = sqlite3_step(insert.get());
      if (rc != SQLITE_DONE) Fail(db, rc, file, "save");
      sqlite3_reset(insert.get());
    }
    Run(db, "COMMIT", file, "save");
  } catch (const Unreadable& unreadable) {
    // The file went bad under a running game; keep it and the values in memory intact.
    RollBackIfOpen(db);
    throw StoreError("cannot save the preferences file '" + file.string() + "': " +
                         unreadable.reason + "; the values stay unsaved",
                     file);
  } catch (...) {
    RollBackIfOpen(db);
    throw;
  }
}

const fs::path& PrefsStore::File() const { return impl_->file; }
const std::optional<fs::path>& PrefsStore::SetAsideFile() const { return impl_->setAside; }

}  // namespace cb
