/*
 * Keeps typed settings in a memory map backed by one SQLite table. OpenFile checks the database
 * and loads its rows into values_; getters and setters then work on that map alone. Setters and
 * DeleteKey note the key in dirty_, and DeleteAll sets a flag, so Save knows what to write and
 * does so in one transaction. A key in dirty_ that is absent from values_ stands for a deletion.
 * Open reports a failed load, while OpenOrRecover moves a damaged file aside or carries on in
 * memory.
 */
#include "engine/platform/KeyValueStore.hpp"

#include <cstring>
#include <limits>
#include <utility>

#include <sqlite3.h>
#include <sys/stat.h>

#include "engine/base/Clock.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"
#include "engine/platform/Files.hpp"

namespace engine {

namespace {

// Stored in the "type" column; the value column holds the int, the float's bit
// pattern as an integer, or the text.
enum class StoredType : int { Int = 0, Float = 1, String = 2 };

// Owns one prepared statement and finalizes it at the end of the scope, on early returns too.
// Finalizing a null statement does nothing, so a failed prepare needs no special care.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  // SQLite also returns SQLITE_OK for SQL without a statement, such as a lone comment, and then
  // leaves the pointer null.
  bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

// Runs one statement to its end and discards the rows it returns. Only SQLITE_DONE is success.
bool Exec(sqlite3* db, const char* sql) {
  Statement st(db, sql);
  if (!st.ok()) return false;
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE;
}

bool BindText(sqlite3_stmt* st, int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view need not outlive it.
  return sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* st, int column) {
  const unsigned char* text = sqlite3_column_text(st, column);
  // Asked after sqlite3_column_text, which may convert the value; the count then fits the UTF-8
  // form. Using the count also keeps NUL bytes inside the text.
  int size = sqlite3_column_bytes(st, column);
  if (!text || size <= 0) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

// Keeps the keys of a log line readable and short; values are never logged.
std::string Quoted(std::string_view key) {
  constexpr size_t kMax = 64;
  std::string out = "'";
  out.append(key.substr(0, kMax));
  if (key.size() > kMax) out += "...";
  out += "'";
  return out;
}

}  // namespace

KeyValueStore::~KeyValueStore() { Close(); }

// Because the destructor never runs for this object, changes reach the file only through Save or
// Close.
KeyValueStore& KeyValueStore::Shared() {
  // Never destroyed: the engine closes it at quit, and a store saved from a
  // static destructor could outlive the log.
  static KeyValueStore* store = new KeyValueStore();
  return *store;
}

bool KeyValueStore::Open(const std::filesystem::path& folder) {
  std::string why;
  if (OpenFile(folder, why) == Failure::None) return true;
  Log::Error("KeyValueStore: cannot open " + file_.string() + ": " + why);
  return false;
}

// Closes the current store, saving its changes, then opens, checks and loads the one in folder. On
// failure db_ is null and the map is empty; the kind of failure tells OpenOrRecover whether moving
// the file aside can help.
KeyValueStore::Failure KeyValueStore::OpenFile(const std::filesystem::path& folder, std::string& why) {
  ENGINE_ASSERT_MAIN();
  Close();
  file_ = folder / kFileName;
  // Once the file is open, a busy database is locked by someone else and any
  // other refusal means the file is not a store of ours.
  bool opened = false;
  auto fail = [&](const std::string& what) {
    // Read before the handle is closed. The mask reduces an extended code to its primary one:
    // SQLITE_IOERR_READ is 266, and 266 & 0xFF is 10, SQLITE_IOERR.
    const int code = db_ ? sqlite3_errcode(db_) & 0xFF : SQLITE_OK;
    why = what;
    // A Statement of OpenFile may still be alive here. sqlite3_close_v2 allows that and frees the
    // connection once the last statement is finalized.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    Reset();
    // A lock or a full disk says nothing about the content, so these codes never lead to Damaged
    // and the file is not moved aside.
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return Failure::Locked;
    if (code == SQLITE_IOERR || code == SQLITE_NOMEM || code == SQLITE_FULL || code == SQLITE_READONLY ||
        code == SQLITE_PERM || code == SQLITE_CANTOPEN)
      return Failure::Other;
    return opened ? Failure::Damaged : Failure::Other;
  };
  if (!files::CreateDirs(folder)) return fail("the folder cannot be created");
  // SQLite would block on a FIFO and cannot use a folder.
  struct stat st {};
  // A missing file makes stat fail and goes on to be created below.
  if (::stat(file_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
    return Failure::Damaged;
  }

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite usually hands back a handle even when opening fails, and it must still be closed;
  // storing it first lets fail do that.
  db_ = db;
  if (rc != SQLITE_OK) return fail(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  // Calls that meet a lock wait up to 2000 ms before they give SQLITE_BUSY.
  sqlite3_busy_timeout(db_, 2000);
  opened = true;
  // A damaged file is found here rather than by a later read or Save.
  {
    Statement check(db_, "PRAGMA quick_check");
    if (!check.ok()) return fail(sqlite3_errmsg(db_));
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return fail(sqlite3_errmsg(db_));
    std::string verdict = ColumnText(check.get(), 0);
    // quick_check reports damage as a result row, not as an error code, so this branch closes the
    // store and returns Damaged itself.
    if (verdict != "ok") {
      sqlite3_close_v2(db_);
      db_ = nullptr;
      Reset();
      why = "damaged database (" + verdict + ")";
      return Failure::Damaged;
    }
  }
  // The primary key is what lets INSERT OR REPLACE overwrite a setting. The value column has no
  // declared type, so SQLite stores integers and text as they were bound.
  if (!Exec(
          db_,
          "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)")) {
    return fail(sqlite3_errmsg(db_));
  }

  Statement select(db_, "SELECT key, type, value FROM prefs");
  if (!select.ok()) return fail(sqlite3_errmsg(db_));
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* st = select.get();
    std::string key = ColumnText(st, 0);
    // Taken before the value is read as a number, since the reported type is undefined after a
    // conversion.
    int valueType = sqlite3_column_type(st, 2);
    sqlite3_int64 number = sqlite3_column_int64(st, 2);
    bool good = false;
    Value value;
    if (sqlite3_column_type(st, 1) == SQLITE_INTEGER && sqlite3_column_type(st, 0) == SQLITE_TEXT) {
      // A stored type such as 7 matches no case, so good stays false and the row is skipped.
      switch (static_cast<StoredType>(sqlite3_column_int64(st, 1))) {
        case StoredType::Int:
          good = valueType == SQLITE_INTEGER && number >= std::numeric_limits<int32_t>::min() &&
                 number <= std::numeric_limits<int32_t>::max();
          if (good) value = static_cast<int32_t>(number);
          break;
        case StoredType::Float:
          // The column holds 32 raw bits as a non-negative integer: 1.0f is 0x3F800000, stored as
          // 1065353216. Copying the bits gives back exactly the same float.
          good = valueType == SQLITE_INTEGER && number >= 0 && number <= 0xFFFFFFFFll;
          if (good) {
            uint32_t bits = static_cast<uint32_t>(number);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            value = f;
          }
          break;
        case StoredType::String:
          good = valueType == SQLITE_TEXT;
          if (good) value = ColumnText(st, 2);
          break;
      }
    }
    if (!good) {
      // One bad row (written by something else) does not cost the player every setting.
      Log::Warning("KeyValueStore: skipped an unreadable entry " + Quoted(key) + " in " + file_.string());
      // The row stays in the table; a later Set of its key replaces it, and DeleteAll removes it.
      continue;
    }
    // Filled directly rather than through Put, so loaded keys do not count as unsaved changes.
    values_[std::move(key)] = std::move(value);
  }
  // The loop also ends on an error; fail then drops the rows already loaded, so a partial load is
  // not taken for the whole.
  if (rc != SQLITE_DONE) return fail(sqlite3_errmsg(db_));
  return Failure::None;
}

KeyValueStore::Opened KeyValueStore::OpenOrRecover(const std::filesystem::path& folder) {
  std::string why;
  const Failure failure = OpenFile(folder, why);
  if (failure == Failure::None) return Opened::Existing;
  const std::string name = file_.string();
  if (failure == Failure::Damaged) {
    // Kept beside, with its journal files, so nothing is lost and SQLite never
    // replays a stale journal into the new store.
    const std::string aside = name + ".corrupt-" + std::to_string(RealClock().UtcNow().Ticks());
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
      std::error_code ignored;
      // The suffix follows the new name, so SQLite still finds the journal that belongs to the
      // database set aside.
      if (files::Exists(name + suffix)) std::filesystem::rename(name + suffix, aside + suffix, ignored);
    }
    std::string again;
    // Tried only if the rename worked; otherwise the same damaged file would be opened again.
    if (!ec && OpenFile(folder, again) == Failure::None) {
      Log::Error("KeyValueStore: " + name + " was not a usable store (" + why + "); kept as " + aside +
                 ", a new one was made");
      return Opened::Replaced;
    }
    if (!ec) why = again;
  }
  // db_ is null from here, so setters and getters work on the map while Save returns false.
  Reset();
  Log::Warning("KeyValueStore: cannot use " + name + " (" + why + "); the settings of this run stay in memory");
  return Opened::InMemory;
}

void KeyValueStore::Close() {
  ENGINE_ASSERT_MAIN();
  if (db_) {
    Save();
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  // file_ is kept, so filePath still names the last store.
  Reset();
}

void KeyValueStore::Reset() {
  values_.clear();
  dirty_.clear();
  deleteAll_ = false;
}

const KeyValueStore::Value* KeyValueStore::Find(std::string_view key) const {
  auto it = values_.find(std::string(key));
  return it == values_.end() ? nullptr : &it->second;
}

// Marks the key even when the value is unchanged. The key is copied into the map first and only
// then moved into dirty_.
void KeyValueStore::Put(std::string_view key, Value value) {
  ENGINE_ASSERT_MAIN();
  std::string k(key);
  values_[k] = std::move(value);
  dirty_.insert(std::move(k));
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
  ENGINE_ASSERT_MAIN();
  const Value* v = Find(key);
  // There is no conversion between types: after SetFloat("a", 1.0f), GetInt("a", 5) returns 5.
  return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  ENGINE_ASSERT_MAIN();
  const Value* v = Find(key);
  return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  ENGINE_ASSERT_MAIN();
  const Value* v = Find(key);
  return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) { Put(key, value); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void KeyValueStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool KeyValueStore::HasKey(std::string_view key) const {
  ENGINE_ASSERT_MAIN();
  return Find(key) != nullptr;
}

void KeyValueStore::DeleteKey(std::string_view key) {
  ENGINE_ASSERT_MAIN();
  std::string k(key);
  // Deleting an unknown key leaves nothing to save.
  if (values_.erase(k) > 0) dirty_.insert(std::move(k));
}

void KeyValueStore::DeleteAll() {
  ENGINE_ASSERT_MAIN();
  values_.clear();
  // Earlier changes are covered by emptying the table. Keys set after this call enter dirty_ again
  // and are written after the delete.
  dirty_.clear();
  deleteAll_ = true;
}

bool KeyValueStore::Save() {
  ENGINE_ASSERT_MAIN();
  if (!db_) return false;
  if (!HasUnsavedChanges()) return true;
  // Takes the write lock at once, so a lock held by another program shows up here, before any row
  // is changed.
  bool begun = Exec(db_, "BEGIN IMMEDIATE");
  if (begun && WritePending() && Exec(db_, "COMMIT")) {
    // Forgotten only after the commit, which is what lets a failed Save be repeated.
    dirty_.clear();
    deleteAll_ = false;
    return true;
  }
  // Logged before the rollback, which would replace SQLite's error message.
  Log::Error("KeyValueStore: saving " + file_.string() + " failed: " + sqlite3_errmsg(db_));
  if (begun) Exec(db_, "ROLLBACK");
  return false;
}

// The statements of one Save, run inside its transaction.
bool KeyValueStore::WritePending() {
  // Must come before the rows below, or it would remove the ones just written.
  if (deleteAll_ && !Exec(db_, "DELETE FROM prefs")) return false;
  Statement upsert(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
  Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
  if (!upsert.ok() || !remove.ok()) return false;
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    sqlite3_stmt* st = it == values_.end() ? remove.get() : upsert.get();
    // A stepped statement refuses new bindings until it is reset; both statements are reused for
    // many keys.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (!BindText(st, 1, key)) return false;
    if (it != values_.end()) {
      int rc = SQLITE_OK;
      if (auto* i = std::get_if<int32_t>(&it->second)) {
        rc = sqlite3_bind_int(st, 2, static_cast<int>(StoredType::Int));
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 3, *i);
      } else if (auto* f = std::get_if<float>(&it->second)) {
        uint32_t bits;
        std::memcpy(&bits, f, sizeof bits);
        rc = sqlite3_bind_int(st, 2, static_cast<int>(StoredType::Float));
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 3, static_cast<sqlite3_int64>(bits));
      } else {
        rc = sqlite3_bind_int(st, 2, static_cast<int>(StoredType::String));
        if (rc == SQLITE_OK && !BindText(st, 3, std::get<std::string>(it->second))) rc = SQLITE_ERROR;
      }
      if (rc != SQLITE_OK) return false;
    }
    if (sqlite3_step(st) != SQLITE_DONE) return false;
  }
  return true;
}

}  // namespace engine
