// Files that are not a readable store are set aside whole and reported once; folders that
// cannot hold a store give one error naming them.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/prefs_store.h"
#include "engine/store/set_aside.h"
#include "engine/store/store_error.h"
#include "tests/engine/store/temp_folder.h"

namespace cb {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Reads the file byte for byte, NULs and line breaks included. A missing file gives an empty
// string, so comparing with non-empty expected bytes also catches a file that was lost.
std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file's whole content. The stream is a temporary that closes at the end of the
// statement, so the bytes are in the file when the function returns.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs one or more statements separated by semicolons on a connection of its own. SQLite creates
// the file if it is absent, which the cases for another program's database rely on.
void RunSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Matches any name containing "corrupt", so a log set aside with its file would count too. The
// directory order is unspecified, so callers use only the number of entries.
std::vector<fs::path> CorruptFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find("corrupt") != std::string::npos) found.push_back(entry.path());
  return found;
}

// A real store of ours with enough values to span several pages.
void WriteGoodStore(const fs::path& folder) {
  // The values alone take 400 times 40, or 16,000 bytes, so there is content beyond the first 4096
  // bytes for the cases that cut or damage the file there. The store is closed on return, leaving
  // the file free to be edited.
  PrefsStore store = PrefsStore::Open(folder);
  for (int i = 0; i < 400; ++i) store.SetString("Key" + std::to_string(i), std::string(40, 'v'));
  store.Save();
}

// One way to get an unusable file: make is given an empty folder and must leave a prefs.sqlite in
// it, and name labels the failures of that case.
struct UnreadableCase {
  const char* name;
  std::function<void(const fs::path& folder)> make;
};

const std::vector<UnreadableCase> kUnreadableFiles = {
    {"garbage bytes",
     [](const fs::path& folder) {
       std::string bytes;
       // A fixed pattern, so each run tests the same bytes. It starts 0, 138, 25, which is not the
       // text that opens an SQLite file.
       for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>((i * 7919) % 251));
       WriteBytes(folder / "prefs.sqlite", bytes);
     }},
    {"a short text file", [](const fs::path& folder) { WriteBytes(folder / "prefs.sqlite", "Coins=5\n"); }},
    {"a store cut off after its first page",
     [](const fs::path& folder) {
       WriteGoodStore(folder);
       fs::resize_file(folder / "prefs.sqlite", 4096);
     }},
    {"a store cut off in its header",
     [](const fs::path& folder) {
       WriteGoodStore(folder);
       // SQLite's file header is 100 bytes long, so 60 leaves the opening text in place but not
       // the whole header.
       fs::resize_file(folder / "prefs.sqlite", 60);
     }},
    {"a store with a damaged page",
     [](const fs::path& folder) {
       WriteGoodStore(folder);
       std::string bytes = FileBytes(folder / "prefs.sqlite");
       // Overwrites bytes 4104 to 4295, inside the second page. The first page stays whole, so the
       // header still looks right and the damage shows only when the later page is examined.
       for (std::size_t i = 4096 + 8; i < 4096 + 200 && i < bytes.size(); ++i) bytes[i] = '\xff';
       WriteBytes(folder / "prefs.sqlite", bytes);
     }},
    {"another program's database",
     [](const fs::path& folder) {
       RunSql(folder / "prefs.sqlite", "CREATE TABLE players (name TEXT, score INTEGER); "
                                       "INSERT INTO players VALUES ('ann', 3)");
     }},
    {"another program's table named prefs",
     [](const fs::path& folder) {
       // The table has the name and the column names of a real store, and SQLite reads it without
       // error. Those alone must not get the file accepted and later overwritten.
       RunSql(folder / "prefs.sqlite",
              "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
              "WITHOUT ROWID; INSERT INTO prefs VALUES ('Coins', 0, 5)");
     }},
    {"a store of a later schema version",
     [](const fs::path& folder) {
       WriteGoodStore(folder);
       // The rows are intact and only the version number differs, so that number alone must be
       // enough for the file to be refused.
       RunSql(folder / "prefs.sqlite", "PRAGMA user_version = 2");
     }},
    {"a store with an extra table",
     [](const fs::path& folder) {
       WriteGoodStore(folder);
       RunSql(folder / "prefs.sqlite", "CREATE TABLE extra (x)");
     }},
    {"a store whose row does not match its kind",
     [](const fs::path& folder) {
       WriteGoodStore(folder);
       RunSql(folder / "prefs.sqlite", "UPDATE prefs SET kind = 0 WHERE key = 'Key7'");
     }},
    {"a store with an int out of range",
     [](const fs::path& folder) {
       WriteGoodStore(folder);
       // 4294967296 is 2 to the power 32: it fits SQLite's 64-bit integer but not a 32-bit int.
       // Cutting it to 32 bits would quietly read it as 0.
       RunSql(folder / "prefs.sqlite", "UPDATE prefs SET kind = 0, value = 4294967296 WHERE key = 'Key7'");
     }},
    // The reason quotes the key: a line break or NUL in it must not break the one-line notice.
    {"a store whose odd key does not match its kind",
     [](const fs::path& folder) {
       WriteGoodStore(folder);
       // The key becomes "Key", a line break, "Seven", a NUL and "x". char() builds the two odd
       // characters inside SQLite, because a real NUL in the statement would end the C string
       // passed to sqlite3_exec.
       RunSql(folder / "prefs.sqlite",
              "UPDATE prefs SET kind = 0, key = 'Key' || char(10) || 'Seven' || char(0) || 'x' WHERE key = 'Key7'");
     }},
    {"a store with a float out of range",
     [](const fs::path& folder) {
       WriteGoodStore(folder);
       // 1e300 is a valid double but far above the largest float, about 3.4e38. Narrowed, it would
       // become infinity, which is a legal stored value, so the check has to come before the
       // conversion.
       RunSql(folder / "prefs.sqlite", "UPDATE prefs SET kind = 1, value = 1e300 WHERE key = 'Key7'");
     }},
};

TEST(PrefsStoreUnreadable, IsSetAsideWholeReportedOnceAndAFreshStoreWorks) {
  for (const UnreadableCase& c : kUnreadableFiles) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    c.make(folder.path());
    const fs::path file = folder.path() / "prefs.sqlite";
    // Taken before Open, which moves the file away. It is the reference for the check that the
    // set-aside copy is unchanged.
    const std::string original = FileBytes(file);

    std::vector<std::string> notices;
    const auto collect = [&](const std::string& message) { notices.push_back(message); };
    {
      PrefsStore store = PrefsStore::Open(folder.path(), collect);
      ASSERT_EQ(notices.size(), 1u);
      ASSERT_TRUE(store.SetAsideFile());
      const fs::path aside = *store.SetAsideFile();
      EXPECT_NE(notices[0].find(file.string()), std::string::npos) << notices[0];
      EXPECT_NE(notices[0].find(aside.string()), std::string::npos) << notices[0];
      // The explicit length 3 puts the NUL into the set of characters searched for. Built from the
      // literal alone, the string would end before it.
      EXPECT_EQ(notices[0].find_first_of(std::string("\n\r\0", 3)), std::string::npos) << "one line: " << notices[0];
      EXPECT_EQ(aside.parent_path(), folder.path());
      EXPECT_NE(aside.filename().string().find("corrupt"), std::string::npos);
      EXPECT_EQ(FileBytes(aside), original) << "the set-aside file must be the old file, unchanged";
      EXPECT_EQ(CorruptFiles(folder.path()).size(), 1u);

      EXPECT_EQ(store.KeyCount(), 0u);
      store.SetInt("CurrentLevel", 3);
      store.Save();
    }
    // The same collector is passed again, so a count still at 1 shows that the second opening
    // reported nothing.
    PrefsStore again = PrefsStore::Open(folder.path(), collect);
    EXPECT_EQ(notices.size(), 1u) << "a fresh store is no news";
    EXPECT_FALSE(again.SetAsideFile());
    EXPECT_EQ(again.GetInt("CurrentLevel"), 3);
  }
}

// A file SQLite reads whose values the game cannot use is set aside on request, the same way.
TEST(PrefsStoreUnreadable, ASaveTheGameCannotUseIsSetAsideOnRequestAndTheStoreGoesOnFresh) {
  TempFolder folder;
  std::vector<std::string> notices;
  PrefsStore store = PrefsStore::Open(folder.path(), [&](const std::string& m) { notices.push_back(m); });
  store.SetInt("CurrentLevel", 2);
  store.Save();
  // The file as of the last Save. The set-aside copy must equal these bytes, so the later change
  // to "Coins" may not be written on the way out.
  const std::string saved = FileBytes(folder.path() / "prefs.sqlite");
  store.SetInt("Coins", 5);  // unsaved: goes with the rest

  store.SetAsideAndStartFresh("no \"Coins\"");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("no \"Coins\""), std::string::npos) << notices[0];
  ASSERT_TRUE(store.SetAsideFile());
  EXPECT_NE(notices[0].find(store.SetAsideFile()->string()), std::string::npos) << notices[0];
  EXPECT_EQ(FileBytes(*store.SetAsideFile()), saved);
  EXPECT_EQ(store.KeyCount(), 0u);

  store.SetInt("CurrentLevel", 7);
  store.Save();
  PrefsStore again = PrefsStore::Open(folder.path(), [&](const std::string& m) { notices.push_back(m); });
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_EQ(again.GetInt("CurrentLevel"), 7);
  // One key means that neither the old save nor the unsaved "Coins" found its way into the fresh
  // store.
  EXPECT_EQ(again.KeyCount(), 1u);
}

TEST(PrefsStoreUnreadable, EachSetAsideKeepsEveryEarlierOne) {
  TempFolder folder;
  const fs::path file = folder.path() / "prefs.sqlite";
  std::vector<std::string> contents;
  std::vector<fs::path> asides;
  // The rounds can easily fall within the same second, so the time in the name is not enough to
  // keep the three files apart. Each round writes its own text, and the returned paths tie each
  // text to its file.
  for (int i = 0; i < 3; ++i) {
    contents.push_back("not a store, number " + std::to_string(i));
    WriteBytes(file, contents.back());
    PrefsStore store = PrefsStore::Open(folder.path(), [](const std::string&) {});
    asides.push_back(*store.SetAsideFile());
  }
  ASSERT_EQ(CorruptFiles(folder.path()).size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FileBytes(asides[i]), contents[i]);
}

TEST(PrefsStoreUnreadable, SetAsideNameCarriesTimeAndTheFirstFreeSequence) {
  TempFolder folder;
  const fs::path file = folder.path() / "prefs.sqlite";
  // 2024-01-15 12:00:00 UTC
  const auto at = std::chrono::system_clock::time_point(std::chrono::seconds(1705320000));
  // Takes sequence 1 for this very second, so the next free name ends in -2. Moving the file onto
  // the taken name would destroy the earlier copy.
  WriteBytes(folder.path() / "prefs-corrupt-20240115T120000Z-1.sqlite", "earlier");
  WriteBytes(file, "newer");
  WriteBytes(folder.path() / "prefs.sqlite-wal", "its log");

  const fs::path aside = SetAsideUnreadableFile(file, at);
  EXPECT_EQ(aside, folder.path() / "prefs-corrupt-20240115T120000Z-2.sqlite");
  EXPECT_EQ(FileBytes(folder.path() / "prefs-corrupt-20240115T120000Z-1.sqlite"), "earlier");
  EXPECT_EQ(FileBytes(aside), "newer");
  EXPECT_FALSE(fs::exists(file));
  // A log left beside the old file belongs to it; beside a fresh file SQLite would read it.
  EXPECT_FALSE(fs::exists(folder.path() / "prefs.sqlite-wal"));
  EXPECT_EQ(FileBytes(aside.string() + "-wal"), "its log");
}

// A regular file stands where a parent folder is needed, so creating the folder fails even for
// root, whom permissions would not stop.
TEST(PrefsStoreUnreadable, AFolderThatCannotBeCreatedIsNamedInTheError) {
  TempFolder folder;
  WriteBytes(folder.path() / "a-file", "x");
  const fs::path wanted = folder.path() / "a-file" / "saves";
  try {
    PrefsStore::Open(wanted);
    FAIL() << "opening should fail";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find(wanted.string()), std::string::npos) << e.what();
    EXPECT_EQ(e.path(), wanted);
  }
}

// Opens the store in a child process that runs as "nobody" when the tests run as root (who
// may write anywhere), so the folder's permissions bite. Exit 0: a StoreError that names
// the folder; 1: no error; 2: another error; 3: could not drop root.
int OpenWithoutWriteAccess(const fs::path& folder) {
  // Dropping root cannot be undone, so it happens in a child and the test process keeps its
  // rights. The child leaves through _exit, which skips the exit handlers and the buffered output
  // it inherited from the test program.
  const pid_t pid = fork();
  if (pid == 0) {
    // The group goes first: once setuid has given up root, the process may no longer change its
    // group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    try {
      PrefsStore::Open(folder);
      _exit(1);
    } catch (const StoreError& e) {
      std::fprintf(stderr, "the error reads: %s\n", e.what());
      _exit(std::string(e.what()).find(folder.string()) != std::string::npos ? 0 : 2);
    } catch (...) {
      _exit(2);
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal has no exit code. It gives -1, which cannot be mistaken for one of
  // the four results.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PrefsStoreUnreadable, AFolderWithoutWriteAccessIsNamedInTheError) {
  TempFolder root;
  const fs::path folder = root.path() / "saves";
  WriteGoodStore(folder);
  const std::string before = FileBytes(folder / "prefs.sqlite");
  // Reading and entering are allowed for everyone, since the child may run as a user who is
  // neither owner nor in the group. Only writing is denied, so the store can be reached but
  // nothing can be created or renamed beside it.
  const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(root.path(), readOnly);
  fs::permissions(folder, readOnly);
  EXPECT_EQ(OpenWithoutWriteAccess(folder), 0);
  // Write access comes back before the remaining checks so that the tree can be removed again. The
  // check above is an EXPECT, which does not return on failure, so these lines run either way.
  fs::permissions(root.path(), fs::perms::owner_all);
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_TRUE(CorruptFiles(folder).empty()) << "a good file is never set aside";
  EXPECT_EQ(FileBytes(folder / "prefs.sqlite"), before);
}

TEST(PrefsStoreUnreadable, AStoreFileThatCannotBeOpenedIsAnErrorNotSetAside) {
  TempFolder folder;
  // A directory under the store's name makes the opening itself fail. That says nothing about
  // damaged content, so the result must be an error naming the path, with the entry left where it
  // is.
  fs::create_directory(folder.path() / "prefs.sqlite");
  try {
    PrefsStore::Open(folder.path());
    FAIL() << "opening should fail";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find((folder.path() / "prefs.sqlite").string()), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(fs::is_directory(folder.path() / "prefs.sqlite"));
  EXPECT_TRUE(CorruptFiles(folder.path()).empty());
}

}  // namespace
}  // namespace cb
