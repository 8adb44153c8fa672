#pragma once
// The key-value settings store: one SQLite database file, typed values (string, 32-bit int,
// float). Every set is its own committed transaction in WAL mode with synchronous=FULL, so a
// value whose set has returned survives the process being killed (and power loss).
//
// A key holds exactly one typed value; reading it as another type gives the default.
//
// Only a damaged file (not a database, malformed, failing its integrity check, a database of
// another shape, or a folder in its place) is moved aside as "<path>.damaged-<timestamp>" (with
// its -wal/-shm side files), and a fresh store is created in its place. A file that is sound but
// cannot be used just now (an I/O error, a full disk, a read-only file or folder, no permission)
// is kept as it is: the store logs one error and runs on from memory, starting from the file's
// values when they can be read. Changes made meanwhile are written to the file as soon as it can
// be written again (tried again on a later change, at most every few seconds, and on every Save
// and Close). When the file could not be read at all, this run never saw its values, so its
// changes stay in memory and the file is left untouched.

#include <chrono>
#include <mutex>
#include <set>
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

  // Opens (or creates) the database file, creating missing parent folders. Returns false when the
  // file cannot be used just now; the store then runs from memory (see above) and the game goes on.
  bool Open(const std::string& path);
  // Writes what is still kept in memory if the file can now be written, then closes.
  void Close();

  bool HasKey(const std::string& key);
  std::string GetString(const std::string& key, const std::string& def = "");
  int GetInt(const std::string& key, int def = 0);
  float GetFloat(const std::string& key, float def = 0.0f);
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  // Gives `to` the value of `from` exactly as stored, whatever its type; false when `from` is absent.
  bool CopyKey(const std::string& from, const std::string& to);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Every set is already committed; while the store runs from memory, tries to write its changes
  // to the file now.
  void Save();

  // The database file in use; empty while the store runs from memory.
  std::string path() const;
  // Changes made while the file could not be written that are not in it yet.
  std::size_t pendingChanges() const;

 private:
  enum class Kind { String = 0, Int = 1, Float = 2 };
  enum class OpenResult { Ok, Damaged, Failed };

  struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    void Close();
  };

  // One stored value: its kind and the value column as SQLite holds it.
  struct Value {
    int kind = 0;
    int type = 0;  // SQLITE_TEXT, SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_BLOB or SQLITE_NULL
    std::string bytes;
    long long integer = 0;
    double real = 0.0;
  };
  enum class ChangeOp { Set, Delete, DeleteAll };

  static OpenResult TryOpen(const std::string& file, bool readOnly, Connection& out, std::string& why);
  // Renames the file and its side files; returns the new name, or empty when it failed.
  static std::string MoveAside(const std::string& file);
  // Switches to a memory database holding the rows of `view` (when given).
  void RunFromMemory(Connection* view);
  void EnsureOpen();
  void CloseLocked();
  // Runs the read statement for key; returns the row's kind, or -1 when the key is absent.
  int Find(const std::string& key);
  void Change(ChangeOp op, const std::string& key, const Value& value);
  int Apply(Connection& c, ChangeOp op, const std::string& key, const Value& value);
  // Writes the changes kept in memory to the file when it can be written (now, or when `force`
  // is false only once the retry pause is over).
  void Retry(bool force);
  bool WriteKept(Connection& file);
  bool RunsFromMemory() const { return !file_.empty() && path_.empty(); }

  mutable std::mutex mutex_;
  Connection conn_;
  std::string path_;  // the file in use
  std::string file_;  // the file the store was opened on, also while it runs from memory
  std::set<std::string> changed_;  // keys changed while running from memory
  bool changedAll_ = false;        // DeleteAll while running from memory
  bool unread_ = false;            // the file could not be read: its values were never seen
  std::chrono::steady_clock::time_point nextRetry_{};
  bool warnedMemory_ = false;
};

}  // namespace engine
