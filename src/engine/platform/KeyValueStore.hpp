#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;

namespace engine {

// The player's small settings: one int32, float32 or string per key, kept in the
// SQLite database "prefs.sqlite" in the persistent folder. Reads and writes go
// to memory at once; Save() commits every change since the last one in one
// transaction, so a crash loses at most those changes. Keys are case-sensitive.
// Main thread only.
class KeyValueStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

  KeyValueStore() = default;
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // The store the engine opens at start and closes at quit.
  static KeyValueStore& Shared();

  // Loads folder/prefs.sqlite, creating the folder and the file when missing.
  // A file that is not a sound database (or cannot be opened) gives false and an
  // error log naming it; the store is then empty and not open, and the caller
  // decides what to do with the file.
  bool Open(const std::filesystem::path& folder);
  // Open for the game's start: a file that is not a usable store is renamed
  // aside ("prefs.sqlite.corrupt-<ticks>", logged) and a new one made; a store
  // locked by another program (waited on briefly) or one that cannot be opened
  // at all leaves the store working on in-memory values, with one warning.
  enum class Opened { Existing, Replaced, InMemory };
  Opened OpenOrRecover(const std::filesystem::path& folder);
  bool IsOpen() const { return db_ != nullptr; }
  std::filesystem::path filePath() const { return file_; }
  // Saves, then closes; the values are dropped.
  void Close();

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits the changes since the last Save. False (with an error log when the
  // database refused) when nothing could be written; the changes stay pending
  // and the next Save tries again.
  bool Save();
  bool HasUnsavedChanges() const { return deleteAll_ || !dirty_.empty(); }

 private:
  using Value = std::variant<int32_t, float, std::string>;

  enum class Failure { None, Locked, Damaged, Other };
  Failure OpenFile(const std::filesystem::path& folder, std::string& why);

  const Value* Find(std::string_view key) const;
  void Put(std::string_view key, Value value);
  void Reset();
  bool WritePending();

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  std::unordered_map<std::string, Value> values_;
  // Keys changed or deleted since the last Save.
  std::unordered_set<std::string> dirty_;
  bool deleteAll_ = false;
};

}  // namespace engine
