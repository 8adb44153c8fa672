#pragma once
// The key-value settings store: one SQLite database file, typed values (string, 32-bit int,
// float). Every set is its own committed transaction in WAL mode with synchronous=FULL, so a
// value whose set has returned survives the process being killed (and power loss).
//
// A key holds exactly one typed value; reading it as another type gives the default. A database
// file that cannot be opened or fails its integrity check is moved aside as
// "<path>.damaged-<timestamp>" (with its -wal/-shm side files), a fresh store is created in its
// place and the game goes on.

#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
 public:
  // The process-wide store. Open it once at start-up; used before Open it keeps its values in
  // memory only (and says so once in the log).
  static SettingsStore& Instance();

  SettingsStore() = default;
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Opens (or creates) the database file, creating missing parent folders. Returns false when no
  // file store could be had at all; the store then runs in memory and the game goes on.
  bool Open(const std::string& path);
  void Close();

  bool HasKey(const std::string& key);
  std::string GetString(const std::string& key, const std::string& def = "");
  int GetInt(const std::string& key, int def = 0);
  float GetFloat(const std::string& key, float def = 0.0f);
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Every set is already committed; kept for callers that save explicitly.
  void Save() {}

  // The database file in use; empty while the store runs in memory.
  std::string path() const;

 private:
  enum class Kind { String = 0, Int = 1, Float = 2 };
  enum class OpenResult { Ok, Damaged, Failed };

  OpenResult TryOpen(const std::string& file, std::string& why);
  // Renames the file and its side files; returns the new name, or empty when it failed.
  std::string MoveAside(const std::string& file);
  void OpenMemory();
  void EnsureOpen();
  void CloseLocked();
  // Runs the read statement for key; returns the row's kind, or -1 when the key is absent.
  int Find(const std::string& key);
  void Upsert(const std::string& key, Kind kind, const void* text, int bytes, long long integer,
              double real);
  bool Step(sqlite3_stmt* stmt, const char* what);

  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::string path_;
  bool warnedMemory_ = false;
};

}  // namespace engine
