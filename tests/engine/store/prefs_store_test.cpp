// Values, kinds and persistence of the preference store, through the real SQLite file.
#include "engine/store/prefs_store.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/store_error.h"
#include "tests/engine/store/temp_folder.h"

namespace cb {
namespace {

using testing::TempFolder;

// Keys are outside input: they must reach SQLite as bound text, never as SQL.
const std::vector<std::string> kAwkwardKeys = {
    "CurrentLevel",
    "",
    "it's",
    "say \"hi\"",
    "x'); DROP TABLE prefs; --",
    "%_*?[]\\",
    "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAE",
    std::string("nul\0inside", 10),
    std::string(2000, 'k'),
};

// Returns the file's raw bytes. The stream-buffer iterators skip no whitespace and stop at no NUL,
// so the result can be searched for text that lies between binary fields. A file that cannot be
// opened reads as an empty string.
std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each awkward string serves as a prefix: the suffix gives the kind and the index, as in "it'si0"
// or "it'sf3". Without the kind letter, the float loop would replace the ints just set, because a
// key holds one value of one kind.
TEST(PrefsStore, EveryKindRoundTripsThroughTheFileUnderAwkwardKeys) {
  TempFolder folder;
  const std::vector<std::int32_t> ints = {0, -1, 1, std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max()};
  const std::vector<float> floats = {0.0f,
                                     -0.0f,
                                     1.52f,
                                     -12.5f,
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN()};
  const std::vector<std::string> strings = {
      "", "-8584890238118281440", "\xE2\x82\xAC 100 \xF0\x9F\x92\xB0", "'; DELETE FROM prefs; --",
      std::string("a\0b", 3), std::string(100000, 's')};
  {
    // The inner scope destroys this store before the folder is opened again, so everything read
    // below has come from the file and not from memory.
    PrefsStore store = PrefsStore::Open(folder.path());
    for (const std::string& key : kAwkwardKeys) {
      for (std::size_t i = 0; i < ints.size(); ++i) store.SetInt(key + "i" + std::to_string(i), ints[i]);
      for (std::size_t i = 0; i < floats.size(); ++i) store.SetFloat(key + "f" + std::to_string(i), floats[i]);
      for (std::size_t i = 0; i < strings.size(); ++i) store.SetString(key + "s" + std::to_string(i), strings[i]);
    }
    store.SetString("plain", "kept as it is");  // the last key set must not be special
    store.Save();
  }
  PrefsStore store = PrefsStore::Open(folder.path());
  EXPECT_FALSE(store.SetAsideFile());
  // 9 prefixes times 5 ints, 9 floats and 6 strings make 180 keys, and "plain" makes 181. A
  // smaller count would mean that two awkward keys had collapsed into one, for instance by being
  // cut at a NUL.
  EXPECT_EQ(store.KeyCount(), kAwkwardKeys.size() * (ints.size() + floats.size() + strings.size()) + 1);
  for (const std::string& key : kAwkwardKeys) {
    SCOPED_TRACE("key " + key.substr(0, 40));
    // The fallbacks 99, 99.0f and "absent" are not among the stored values, so a lost key shows up
    // as a mismatch instead of passing for a value.
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store.GetInt(key + "i" + std::to_string(i), 99), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) {
      // Bit for bit: -0 stays negative, the smallest denormal stays itself.
      const float read = store.GetFloat(key + "f" + std::to_string(i), 99.0f);
      // NaN compares unequal even to itself, and its payload bits are not part of the promise, so
      // only being NaN is checked. The other floats must match in every bit, since == would accept
      // 0.0f for -0.0f.
      if (std::isnan(floats[i]))
        EXPECT_TRUE(std::isnan(read));
      else
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(floats[i])) << i;
    }
    for (std::size_t i = 0; i < strings.size(); ++i)
      EXPECT_EQ(store.GetString(key + "s" + std::to_string(i), "absent"), strings[i]) << i;
  }
  EXPECT_EQ(store.GetString("plain"), "kept as it is");
}

TEST(PrefsStore, AbsentKeysAndKeysOfAnotherKindReadAsTheFallback) {
  TempFolder folder;
  PrefsStore store = PrefsStore::Open(folder.path());
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_EQ(store.GetInt("missing", -7), -7);
  EXPECT_EQ(store.GetString("missing", "none"), "none");
  EXPECT_FALSE(store.HasKey("missing"));

  // Reading under another kind does not convert: the int 250 read as a float gives the fallback
  // 1.5, not 250.0, and the string "250" is not parsed as an int. Setting another kind replaces
  // the value, so the key count is still 1 at the end.
  store.SetInt("Coins", 250);
  EXPECT_EQ(store.GetFloat("Coins", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("Coins", "x"), "x");
  store.SetString("Coins", "250");
  EXPECT_EQ(store.GetInt("Coins", -1), -1);
  EXPECT_EQ(store.GetString("Coins"), "250");
  store.SetFloat("Coins", 2.5f);
  EXPECT_EQ(store.GetString("Coins", "x"), "x");
  EXPECT_EQ(store.GetFloat("Coins"), 2.5f);
  EXPECT_EQ(store.KeyCount(), 1u);
}

// The first save puts a string row in the file, so the second has to change the kind of an
// existing row. Reading the key as a string afterwards must give the fallback, which shows that
// nothing of the old kind was left behind.
TEST(PrefsStore, KindReplacementPersists) {
  TempFolder folder;
  {
    PrefsStore store = PrefsStore::Open(folder.path());
    store.SetString("CurrentTime", "123");
    store.Save();
    store.SetInt("CurrentTime", 5);
    store.Save();
  }
  PrefsStore store = PrefsStore::Open(folder.path());
  EXPECT_EQ(store.GetInt("CurrentTime"), 5);
  EXPECT_EQ(store.GetString("CurrentTime", "none"), "none");
}

TEST(PrefsStore, OnlySavedChangesReachTheFile) {
  TempFolder folder;
  {
    PrefsStore store = PrefsStore::Open(folder.path());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    store.Save();
    store.DeleteKey("b");
    // Deleting an absent key is allowed and must not upset the save that follows.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("b"));
    store.Save();
    store.SetInt("unsaved", 4);  // dropped: the destructor does not save
    store.DeleteKey("a");
  }
  PrefsStore store = PrefsStore::Open(folder.path());
  // "a" was deleted only after the last Save, so its row is still in the file, while the deletion
  // of "b" was saved.
  EXPECT_TRUE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_TRUE(store.HasKey("c"));
  EXPECT_FALSE(store.HasKey("unsaved"));
}

// SQLite may keep the bytes of deleted rows in free pages, so an empty key count does not prove
// that the values are gone. The test therefore searches the file itself.
TEST(PrefsStore, DeleteAllThenSaveLeavesNothingOfTheOldValuesInTheFile) {
  TempFolder folder;
  const std::string secret = "remember-me-0123456789";
  {
    PrefsStore store = PrefsStore::Open(folder.path());
    for (int i = 0; i < 500; ++i) store.SetString("Key" + std::to_string(i), secret);
    store.Save();
    // Guards the search further down: if the text could not be found in the file while the keys
    // exist, its absence after DeleteAll would prove nothing.
    ASSERT_NE(FileBytes(store.File()).find(secret), std::string::npos);
    store.DeleteAll();
    EXPECT_EQ(store.KeyCount(), 0u);
    store.Save();
    EXPECT_EQ(FileBytes(store.File()).find(secret), std::string::npos);
  }
  PrefsStore store = PrefsStore::Open(folder.path());
  EXPECT_EQ(store.KeyCount(), 0u);
  EXPECT_FALSE(store.SetAsideFile());
}

// Makes SQLite itself fail a save halfway: a trigger rejects the row of one key, after the
// rows sorted before it were already written inside the transaction.
void RejectInsertsOf(const std::filesystem::path& file, const std::string& key, bool reject) {
  // Uses a connection of its own beside the open store. The trigger becomes part of the file's
  // schema and stays until it is dropped. The key is pasted into the SQL text, so it must not
  // contain a single quote.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  const std::string sql =
      reject ? "CREATE TRIGGER reject AFTER INSERT ON prefs WHEN NEW.key = '" + key +
                   "' BEGIN SELECT RAISE(ABORT, 'rejected by the test'); END"
             : "DROP TRIGGER reject";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The keys sort as a, m, new, z, so the failure at "m" comes after "a" has been written as 2. The
// file must still say 1 for "a", which holds only if the whole transaction is rolled back.
TEST(PrefsStore, ASaveThatFailsMidwayLeavesThePreviousSaveAndKeepsMemory) {
  TempFolder folder;
  PrefsStore store = PrefsStore::Open(folder.path());
  store.SetInt("a", 1);
  store.SetInt("m", 1);
  store.SetInt("z", 1);
  store.Save();

  RejectInsertsOf(store.File(), "m", true);
  store.SetInt("a", 2);
  store.SetInt("m", 2);
  store.SetInt("z", 2);
  store.SetInt("new", 2);
  try {
    store.Save();
    FAIL() << "the save should have failed";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find(store.File().string()), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("rejected by the test"), std::string::npos) << e.what();
  }
  // The failed save must not reset memory to the file's values: the store still holds 2, and the
  // retry below depends on that.
  EXPECT_EQ(store.GetInt("a"), 2);
  // Dropping the trigger needs SQLite's write lock, so this step would also fail if the failed
  // save had left its transaction open on the file.
  RejectInsertsOf(store.File(), "m", false);
  {
    PrefsStore previous = PrefsStore::Open(folder.path());
    EXPECT_FALSE(previous.SetAsideFile());
    EXPECT_EQ(previous.GetInt("a"), 1);
    EXPECT_EQ(previous.GetInt("m"), 1);
    EXPECT_EQ(previous.GetInt("z"), 1);
    EXPECT_FALSE(previous.HasKey("new"));
  }
  store.Save();  // the same store saves once the fault is gone
  PrefsStore reopened = PrefsStore::Open(folder.path());
  EXPECT_EQ(reopened.GetInt("a"), 2);
  EXPECT_EQ(reopened.GetInt("z"), 2);
  EXPECT_EQ(reopened.GetInt("new"), 2);
}

}  // namespace
}  // namespace cb
