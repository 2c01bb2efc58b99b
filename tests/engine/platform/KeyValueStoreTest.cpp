/*
 * Checks the settings store against real SQLite files: values set in memory reach the database on
 * Save or Close, and a later Open reads them back. The cases run from exact round trips and typed
 * lookups to trouble: a killed process, damaged bytes, malformed rows and a lock held by another
 * connection. Stores, raw connections and file helpers meet on one database path in the fixture's
 * temporary folder. A LogCapture has to exist before the call whose messages it checks.
 */
#include <gtest/gtest.h>

#include <bit>
#include <csignal>
#include <cstring>
#include <fstream>
#include <limits>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Log.hpp"
#include "engine/platform/Files.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogType;

namespace {

class KeyValueStoreTest : public ::testing::Test {
 protected:
  fs::path file() const { return dir_.path() / KeyValueStore::kFileName; }

  // Runs SQL on the database file through a second connection, as another tool would.
  void RawSql(const char* sql) {
    // The ASSERT leaves only this helper, not the calling test. SQLite sets err only on failure,
    // and sqlite3_free accepts the null left by a success.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
  }

  // Outlives the stores local to a test body, so they close before the folder object is destroyed.
  testsupport::TempDir dir_;
};

// Floats are compared by bit pattern because == would accept -0.0f for 0.0f and reject a NaN that
// came back unchanged.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

}  // namespace

TEST_F(KeyValueStoreTest, ValuesAndKeysSurviveAReopenExactly) {
  // The explicit length of 10 (3 + 1 + 6) keeps the bytes after the NUL; a plain literal would end
  // at "nul".
  const std::vector<std::string> keys = {
      "Sound", "sound",
      "SOUND",  // case-sensitive: three different keys
      "",      "金币数量", "'; DROP TABLE prefs; --", "a\"b", std::string("nul\0inside", 10), std::string(5000, 'k'),
  };
  const std::vector<float> floats = {
      0.0f,
      -0.0f,
      1.1f,
      std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::infinity(),
      std::bit_cast<float>(0x7FC12345u),  // a NaN with a payload
  };
  {
    // The inner scope destroys this store before the next one opens, so the values checked below
    // come from the file and not from memory.
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir_.path()));
    // Each value holds its index and its key ("v0Sound", "v1sound"), so keys that were merged or
    // swapped show up as a wrong value.
    for (size_t i = 0; i < keys.size(); ++i) store.SetString(keys[i], "v" + std::to_string(i) + keys[i]);
    store.SetInt("int.min", std::numeric_limits<int32_t>::min());
    store.SetInt("int.max", std::numeric_limits<int32_t>::max());
    for (size_t i = 0; i < floats.size(); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
    // The length carries the value past its embedded NUL; the check after the reopen must use the
    // same one.
    store.SetString("text", std::string("line\nbreak\0zero 你好", 20));
    ASSERT_TRUE(store.Save());
  }
  KeyValueStore store;
  ASSERT_TRUE(store.Open(dir_.path()));
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store.GetString(keys[i]), "v" + std::to_string(i) + keys[i]) << "key #" << i;
  }
  EXPECT_EQ(store.GetInt("int.min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store.GetInt("int.max"), std::numeric_limits<int32_t>::max());
  for (size_t i = 0; i < floats.size(); ++i) {
    EXPECT_EQ(Bits(store.GetFloat("f" + std::to_string(i))), Bits(floats[i])) << "float #" << i;
  }
  EXPECT_EQ(store.GetString("text"), std::string("line\nbreak\0zero 你好", 20));
}

TEST_F(KeyValueStoreTest, OneValuePerKeyAndWrongTypeGivesDefault) {
  KeyValueStore store;
  ASSERT_TRUE(store.Open(dir_.path()));
  store.SetInt("k", 5);
  store.SetFloat("k", 2.5f);  // another type replaces the value
  // The key now holds a float, so asking for an int or a string returns the caller's default
  // instead of a converted 2.5.
  EXPECT_EQ(store.GetInt("k", -1), -1);
  EXPECT_EQ(store.GetString("k", "def"), "def");
  EXPECT_EQ(store.GetFloat("k", 9.0f), 2.5f);
  EXPECT_EQ(store.GetInt("missing", 42), 42);
  EXPECT_TRUE(store.HasKey("k"));
  EXPECT_FALSE(store.HasKey("K"));

  store.SetInt("gone", 1);
  store.SetInt("kept", 2);
  // Saving first puts "gone" in the file, so the deletion has to remove a stored row and not just
  // a pending change.
  ASSERT_TRUE(store.Save());
  store.DeleteKey("gone");
  store.DeleteKey("never there");
  EXPECT_FALSE(store.HasKey("gone"));
  store.Close();  // Close saves

  ASSERT_TRUE(store.Open(dir_.path()));
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.GetInt("kept"), 2);
  EXPECT_EQ(store.GetFloat("k"), 2.5f);

  store.DeleteAll();
  store.SetInt("after", 3);  // a key set after DeleteAll in the same round survives it
  EXPECT_FALSE(store.HasKey("kept"));
  ASSERT_TRUE(store.Save());
  store.Close();
  ASSERT_TRUE(store.Open(dir_.path()));
  EXPECT_FALSE(store.HasKey("kept"));
  EXPECT_FALSE(store.HasKey("k"));
  EXPECT_EQ(store.GetInt("after"), 3);
}

// Another process writes: what it saved survives, what it set after its last Save dies with it.
TEST_F(KeyValueStoreTest, SavedValuesSurviveTheProcessAndUnsavedOnesDoNot) {
  // The child reports through exit codes, since a gtest failure recorded there would not reach the
  // parent: 3 means Open failed, 4 Save failed, 5 that the kill did not end it. _exit skips
  // destructors and exit handlers copied from the test process.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    KeyValueStore store;
    if (!store.Open(dir_.path())) ::_exit(3);
    store.SetInt("coins", 1234);
    store.SetString("name", "商场");
    if (!store.Save()) ::_exit(4);
    store.SetInt("coins", 99);
    store.SetInt("unsaved", 1);
    ::raise(SIGKILL);  // a crash: no Close, no destructors
    ::_exit(5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Only death by signal shows that the child got past its Save; a normal exit prints the code of
  // the step that failed.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  KeyValueStore store;
  ASSERT_TRUE(store.Open(dir_.path()));
  EXPECT_EQ(store.GetInt("coins"), 1234);
  EXPECT_EQ(store.GetString("name"), "商场");
  EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST_F(KeyValueStoreTest, DamagedOrUnopenableFileIsReportedNotFatal) {
  // A valid database with enough rows to span several pages, for the truncation case.
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir_.path()));
    for (int i = 0; i < 2000; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'x'));
    ASSERT_TRUE(store.Save());
  }
  const auto good = engine::files::ReadAll(file()).value();
  // The overwrite below touches bytes 4096 to 8191, so a shorter file would put the memset outside
  // the buffer.
  ASSERT_GT(good.size(), 8192u);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // SQLite's file header is 100 bytes long, so this case has a valid start and no page content
  // after it.
  std::vector<uint8_t> header(good.begin(), good.begin() + 100);
  std::vector<uint8_t> half(good.begin(), good.begin() + good.size() / 2);
  std::vector<uint8_t> scribbled = good;
  std::memset(scribbled.data() + 4096, 0xEE, 4096);
  const std::vector<Case> cases = {
      {"not a database", std::vector<uint8_t>(3000, 'G')},
      {"header only", header},
      {"cut in half", half},
      {"page overwritten", scribbled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(engine::files::WriteAtomic(file(), c.bytes));
    LogCapture capture;
    KeyValueStore store;
    EXPECT_FALSE(store.Open(dir_.path()));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(capture.ContainsSubstring(LogType::Error, file().string())) << capture.Describe();
    // "key1" was in the undamaged database, so getting the default shows that a failed Open leaves
    // no partly read values behind.
    EXPECT_EQ(store.GetString("key1", "default"), "default");
    store.SetInt("k", 1);  // still usable in memory
    EXPECT_EQ(store.GetInt("k"), 1);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(engine::files::ReadAll(file()), c.bytes) << "the caller decides what happens to the file";
  }

  // The folder cannot exist because a file has its name.
  const fs::path blocked = dir_.path() / "blocked";
  // Open takes a folder and appends the file name itself; here that folder path is a regular file,
  // so no database can be created below it.
  ASSERT_TRUE(engine::files::WriteAtomic(blocked, std::string_view("x")));
  LogCapture capture;
  KeyValueStore store;
  EXPECT_FALSE(store.Open(blocked));
  EXPECT_TRUE(capture.ContainsSubstring(LogType::Error, (blocked / KeyValueStore::kFileName).string()));
}

TEST_F(KeyValueStoreTest, RowsOfTheWrongShapeAreSkippedWithAWarning) {
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir_.path()));
    // There is no Save here: the store's destruction writes "good", and this run also creates the
    // prefs table that the raw inserts need.
    store.SetInt("good", 7);
  }
  // Each row breaks one expectation while the file stays a valid database. For example 4294967296
  // is 2^32, past the int32 maximum of 2147483647, and cutting it to 32 bits would give 0 instead
  // of a skipped row.
  RawSql(
      "INSERT INTO prefs VALUES ('big', 0, 4294967296);"
      "INSERT INTO prefs VALUES ('textint', 0, 'seven');"
      "INSERT INTO prefs VALUES ('negfloat', 1, -1);"
      "INSERT INTO prefs VALUES ('numstring', 2, 12);"
      "INSERT INTO prefs VALUES ('badtype', 9, 1);");
  LogCapture capture;
  KeyValueStore store;
  ASSERT_TRUE(store.Open(dir_.path()));
  EXPECT_EQ(store.GetInt("good"), 7);
  for (const char* key : {"big", "textint", "negfloat", "numstring", "badtype"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_TRUE(capture.ContainsSubstring(LogType::Warning, std::string("'") + key + "'")) << key;
  }
}

// A Save that cannot write (another process holds the lock) fails loudly and keeps the changes for the next one.
TEST_F(KeyValueStoreTest, FailedSaveKeepsChangesPending) {
  KeyValueStore store;
  ASSERT_TRUE(store.Open(dir_.path()));
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  store.SetInt("a", 2);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first statement. It
  // succeeds only if the store holds no write transaction between saves.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture capture;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(capture.ContainsSubstring(LogType::Error, file().string()));
  }
  // Memory holds 2 while the file still holds 1. The change must stay marked as unsaved, because
  // the Save after the rollback has to write it without another SetInt.
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(store.GetInt("a"), 2);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  ASSERT_TRUE(store.Save());
  // A separate store reads the file, so the 2 cannot come from the first store's memory.
  KeyValueStore reader;
  ASSERT_TRUE(reader.Open(dir_.path()));
  EXPECT_EQ(reader.GetInt("a"), 2);
}

// The game's start never stops at the settings store: a file that is not a store is kept
// aside and replaced, a store another program has locked leaves this run on in-memory
// values with one warning, and neither touches any other file.
TEST_F(KeyValueStoreTest, OpenOrRecoverReplacesADamagedStoreAndRunsOnPastALock) {
  // Lists the folder anew on each call, so the counts below follow the files as they are at that
  // moment.
  auto asides = [&] {
    std::vector<std::string> names;
    for (const std::string& name : engine::files::List(dir_.path()))
      if (name.starts_with(std::string(KeyValueStore::kFileName) + ".corrupt-")) names.push_back(name);
    return names;
  };
  const std::string garbage(3000, 'G');
  ASSERT_TRUE(engine::files::WriteAtomic(file(), garbage));
  ASSERT_TRUE(engine::files::WriteAtomic(dir_.path() / "PlayerData.data", std::string_view("a save")));
  {
    LogCapture capture;
    KeyValueStore store;
    EXPECT_EQ(store.OpenOrRecover(dir_.path()), KeyValueStore::Opened::Replaced);
    EXPECT_TRUE(store.IsOpen());
    // Exactly one error: replacing the file must not also log the failed open separately.
    EXPECT_EQ(capture.Count(LogType::Error), 1u) << capture.Describe();
    store.SetInt("k", 3);
    EXPECT_TRUE(store.Save());
  }
  ASSERT_EQ(asides().size(), 1u);
  EXPECT_EQ(engine::files::ReadAllText(dir_.path() / asides()[0]), garbage);

  {
    // Another connection holds the write lock for as long as the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture capture;
    KeyValueStore store;
    EXPECT_EQ(store.OpenOrRecover(dir_.path()), KeyValueStore::Opened::InMemory);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(capture.Count(LogType::Warning), 1u) << capture.Describe();
    EXPECT_EQ(capture.Count(LogType::Error), 0u) << capture.Describe();
    // This 5 must stay in memory. The lock is released before the store is destroyed at the end of
    // the block, so finding 3 later also shows that its destructor wrote nothing late.
    store.SetInt("k", 5);
    EXPECT_EQ(store.GetInt("k"), 5);
    EXPECT_FALSE(store.Save());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  EXPECT_EQ(asides().size(), 1u) << "a locked store is not moved";
  KeyValueStore store;
  EXPECT_EQ(store.OpenOrRecover(dir_.path()), KeyValueStore::Opened::Existing);
  EXPECT_EQ(store.GetInt("k"), 3);
  // Closed before its file is removed, and so that the same object can open the path again.
  store.Close();

  // A FIFO in its place would block SQLite's open.
  std::filesystem::remove(file());
  ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
  // The FIFO is treated like a damaged store and moved aside under a second name, which makes two
  // asides.
  EXPECT_EQ(store.OpenOrRecover(dir_.path()), KeyValueStore::Opened::Replaced);
  EXPECT_EQ(asides().size(), 2u);
  EXPECT_EQ(engine::files::ReadAllText(dir_.path() / "PlayerData.data"), "a save") << "saves are never touched";
}
