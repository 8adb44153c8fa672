#include "engine/store/settings_store.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The value column is declared BLOB so that SQLite keeps each value exactly as bound (no type
// affinity conversions); the kind column says how to read it.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value BLOB)";
constexpr const char* kGet = "SELECT kind, value FROM settings WHERE key = ?1";
constexpr const char* kSet =
    "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";

// Runs one statement that may return rows; the first column of the first row goes to firstText.
int RunPragma(sqlite3* db, const char* sql, std::string* firstText) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (first && firstText) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      *firstText = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Resets a statement and its bindings when the read or write is over.
struct StatementReset {
  sqlite3_stmt* stmt;
  ~StatementReset() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

}  // namespace

SettingsStore& SettingsStore::Instance() {
  static SettingsStore store;
  return store;
}

SettingsStore::~SettingsStore() { Close(); }

bool SettingsStore::Open(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  CloseLocked();
  warnedMemory_ = false;

  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  std::string why;
  OpenResult result = TryOpen(path, why);
  if (result == OpenResult::Damaged) {
    std::string aside = MoveAside(path);
    if (aside.empty()) {
      Log::Error("Settings store ", path, " cannot be used (", why,
                 ") and could not be moved aside");
      result = OpenResult::Failed;
    } else {
      Log::Error("Settings store ", path, " cannot be used (", why, "); moved aside to ", aside,
                 " and starting with a fresh store");
      result = TryOpen(path, why);
    }
  }
  if (result != OpenResult::Ok) {
    Log::Error("Cannot open the settings store at ", path, " (", why,
               "); settings are kept in memory only");
    OpenMemory();
    return false;
  }
  path_ = path;
  return true;
}

SettingsStore::OpenResult SettingsStore::TryOpen(const std::string& file, std::string& why) {
  const bool memory = file == ":memory:";
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](const char* step, int code) {
    why = std::string(step) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    sqlite3_close(db);
    // Another process holding a lock does not make the file damaged.
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? OpenResult::Failed
                                                              : OpenResult::Damaged;
  };
  if (rc != SQLITE_OK) return fail("open", rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);

  if (!memory) {
    // Until the file has passed its check, closing must not delete a -wal side file: if the
    // file is damaged, the side file is kept with it.
    int persistWal = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    std::string check;
    rc = RunPragma(db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return fail("integrity check", rc);
    if (check != "ok") {
      // The report can run to many lines; its start says enough for the log.
      for (char& c : check) {
        if (c == '\n') c = ' ';
      }
      if (check.size() > 160) check = check.substr(0, 160) + "...";
      why = "integrity check: " + check;
      sqlite3_close(db);
      return OpenResult::Damaged;
    }
    persistWal = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
  }
  // The table and statements come first: a database of some other shape fails here, before
  // anything in it has been changed.
  rc = RunPragma(db, kSchema, nullptr);
  if (rc != SQLITE_OK) return fail("schema", rc);
  sqlite3_stmt* stmts[4] = {};
  const char* sqls[4] = {kGet, kSet, kDelete, kDeleteAll};
  for (int i = 0; i < 4; ++i) {
    rc = sqlite3_prepare_v3(db, sqls[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts[i], nullptr);
    if (rc != SQLITE_OK) {
      for (sqlite3_stmt* s : stmts) sqlite3_finalize(s);
      return fail("prepare", rc);
    }
  }
  if (!memory) {
    std::string mode;
    rc = RunPragma(db, "PRAGMA journal_mode=WAL", &mode);
    if (rc == SQLITE_OK) rc = RunPragma(db, "PRAGMA synchronous=FULL", nullptr);
    if (rc != SQLITE_OK) {
      for (sqlite3_stmt* s : stmts) sqlite3_finalize(s);
      return fail("journal mode", rc);
    }
    if (mode != "wal") {
      Log::Warning("Settings store ", file, " could not use WAL (journal mode ", mode, ")");
    }
  }
  db_ = db;
  get_ = stmts[0];
  set_ = stmts[1];
  delete_ = stmts[2];
  deleteAll_ = stmts[3];
  return OpenResult::Ok;
}

std::string SettingsStore::MoveAside(const std::string& file) {
  std::string base = file + ".damaged-" + Timestamp();
  std::string aside = base;
  for (int n = 2; Exists(aside); ++n) aside = base + "-" + std::to_string(n);
  std::error_code ec;
  if (!Exists(file)) return "";
  fs::rename(file, aside, ec);
  if (ec) return "";
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    if (Exists(file + side)) {
      fs::rename(file + side, aside + side, ec);
      if (ec) {
        // A side file left behind would be replayed into the fresh store; drop it instead.
        fs::remove(file + side, ec);
      }
    }
  }
  return aside;
}

void SettingsStore::OpenMemory() {
  std::string why;
  if (TryOpen(":memory:", why) != OpenResult::Ok) {
    Log::Error("Settings store: cannot create an in-memory database (", why, ")");
  }
  path_.clear();
}

void SettingsStore::EnsureOpen() {
  if (db_) return;
  if (!warnedMemory_) {
    Log::Warning("Settings store used before Open; settings are kept in memory only");
    warnedMemory_ = true;
  }
  OpenMemory();
}

void SettingsStore::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  CloseLocked();
}

void SettingsStore::CloseLocked() {
  for (sqlite3_stmt** s : {&get_, &set_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  path_.clear();
}

std::string SettingsStore::path() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return path_;
}

int SettingsStore::Find(const std::string& key) {
  EnsureOpen();
  if (!get_) return -1;
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) return sqlite3_column_int(get_, 0);
  if (rc != SQLITE_DONE) {
    Log::Error("Settings store: reading ", key, " failed: ", sqlite3_errmsg(db_));
  }
  return -1;
}

bool SettingsStore::HasKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  int kind = Find(key);
  if (!get_) return false;
  StatementReset reset{get_};
  return kind >= 0;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& def) {
  std::lock_guard<std::mutex> lock(mutex_);
  int kind = Find(key);
  if (!get_) return def;
  StatementReset reset{get_};
  if (kind != static_cast<int>(Kind::String)) return def;
  const void* text = sqlite3_column_text(get_, 1);
  int bytes = sqlite3_column_bytes(get_, 1);
  return text ? std::string(static_cast<const char*>(text), static_cast<std::size_t>(bytes)) : def;
}

int SettingsStore::GetInt(const std::string& key, int def) {
  std::lock_guard<std::mutex> lock(mutex_);
  int kind = Find(key);
  if (!get_) return def;
  StatementReset reset{get_};
  if (kind != static_cast<int>(Kind::Int) || sqlite3_column_type(get_, 1) != SQLITE_INTEGER) {
    return def;
  }
  sqlite3_int64 value = sqlite3_column_int64(get_, 1);
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return def;
  }
  return static_cast<int>(value);
}

float SettingsStore::GetFloat(const std::string& key, float def) {
  std::lock_guard<std::mutex> lock(mutex_);
  int kind = Find(key);
  if (!get_) return def;
  StatementReset reset{get_};
  if (kind != static_cast<int>(Kind::Float)) return def;
  switch (sqlite3_column_type(get_, 1)) {
    case SQLITE_FLOAT:
    case SQLITE_INTEGER:
      return static_cast<float>(sqlite3_column_double(get_, 1));
    case SQLITE_NULL:
      // SQLite stores a NaN as NULL.
      return std::numeric_limits<float>::quiet_NaN();
    default:
      return def;
  }
}

bool SettingsStore::Step(sqlite3_stmt* stmt, const char* what) {
  StatementReset reset{stmt};
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) {
    Log::Error("Settings store: ", what, " failed: ", sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  EnsureOpen();
  if (!set_) return;
  sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(set_, 2, static_cast<int>(Kind::String));
  sqlite3_bind_text(set_, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  Step(set_, ("writing " + key).c_str());
}

void SettingsStore::SetInt(const std::string& key, int value) {
  std::lock_guard<std::mutex> lock(mutex_);
  EnsureOpen();
  if (!set_) return;
  sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(set_, 2, static_cast<int>(Kind::Int));
  sqlite3_bind_int(set_, 3, value);
  Step(set_, ("writing " + key).c_str());
}

void SettingsStore::SetFloat(const std::string& key, float value) {
  std::lock_guard<std::mutex> lock(mutex_);
  EnsureOpen();
  if (!set_) return;
  sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(set_, 2, static_cast<int>(Kind::Float));
  sqlite3_bind_double(set_, 3, static_cast<double>(value));
  Step(set_, ("writing " + key).c_str());
}

void SettingsStore::DeleteKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  EnsureOpen();
  if (!delete_) return;
  sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  Step(delete_, ("deleting " + key).c_str());
}

void SettingsStore::DeleteAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  EnsureOpen();
  if (!deleteAll_) return;
  Step(deleteAll_, "deleting all keys");
}

}  // namespace engine
