#pragma once
// The preference store: a persistent map from text keys to one value each, of three kinds
// (32-bit int, 32-bit float, string), kept in <save folder>/prefs.sqlite.
//
// Setters and getters work on memory only; Save() writes the whole map in one SQLite
// transaction, so the file holds either the previous save or this one, never a mix, even
// when the process is killed or the power fails during the write. Nothing is written
// without Save(), not even by the destructor.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cb {

enum class PrefsKind { Int, Float, String };

class PrefsStore {
 public:
  // Receives the one-line notice given when an unreadable file was set aside.
  using Notice = std::function<void(const std::string& message)>;

  // Opens <folder>/prefs.sqlite, creating the folder and the file when missing, and reads
  // every value into memory. A file that is not a readable store (not SQLite, damaged, or
  // another program's database) is renamed aside (see set_aside.h), reported once through
  // `notice` (stderr when empty) with both paths, and the store starts empty.
  // Throws StoreError naming the folder or file when it cannot be created, read or written
  // (Open proves the file writable, so a save at quit does not fail for that reason).
  static PrefsStore Open(const std::filesystem::path& folder, const Notice& notice = {});

  // A moved-from store may only be destroyed or assigned to.
  PrefsStore(PrefsStore&&) noexcept;
  PrefsStore& operator=(PrefsStore&&) noexcept;
  ~PrefsStore();

  // Setting a key replaces its value, whatever kind it held before.
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // An absent key, or one holding another kind, reads as `fallback`.
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;

  bool HasKey(std::string_view key) const;
  // The kind the key holds, or nothing when it is absent.
  std::optional<PrefsKind> KindOf(std::string_view key) const;
  std::size_t KeyCount() const;
  // Every key, in byte order.
  std::vector<std::string> Keys() const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the map as it is now, replacing the file's contents in one transaction.
  // Throws StoreError when the write fails; the file then keeps the previous save and memory
  // keeps the unsaved values, so a later Save() can try again.
  void Save();

  // For a file that SQLite reads but whose values make no sense to the game: renames it aside
  // exactly as Open does with an unreadable file, reports it once through Open's notice with
  // `reason`, and goes on as a fresh, empty store on a new file.
  // Throws StoreError when the file cannot be moved or the new one cannot be made.
  void SetAsideAndStartFresh(const std::string& reason);

  const std::filesystem::path& File() const;
  // Where Open moved an unreadable file, or nothing when it found none.
  const std::optional<std::filesystem::path>& SetAsideFile() const;

 private:
  struct Impl;
  explicit PrefsStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace cb
