/*
 * Keeps typed settings in one SQLite table and goes on from an in-memory copy when the file cannot
 * be used. Reads step the shared get statement through Find, and writes go through Change to
 * Apply, both on conn_. If a file write fails, Change copies the file's rows to memory and records
 * the touched keys in changed_, and Retry later replays them through WriteKept in one transaction
 * and switches conn_ back to the file. The mode follows from two strings: path_ set means the file
 * is in use, file_ alone means memory with a file to return to, neither means memory only. Public
 * methods take mutex_, which is not recursive, so the private ones expect it held and must not
 * lock it.
 */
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
// Column 0 is the kind and column 1 the value; Find, the getters, CopyKey and WriteKept read them
// by these positions.
constexpr const char* kGet = "SELECT kind, value FROM settings WHERE key = ?1";
// An upsert, so setting an existing key replaces both kind and value in its row; a key that was an
// int can become a string without a delete first.
constexpr const char* kSet =
    "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";
// The key comes first here, so kind and value sit one column further along than in kGet. The order
// matches the parameters of kSet, which lets RunFromMemory bind columns 0, 1, 2 to 1, 2, 3.
constexpr const char* kAll = "SELECT key, kind, value FROM settings";

// How long the store waits, while it runs from memory, before it tries the file again on a change.
constexpr auto kRetryPause = std::chrono::seconds(5);

// Runs one statement that may return rows; the first column of the first row goes to firstText.
int RunPragma(sqlite3* db, const char* sql, std::string* firstText) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  // Steps through all rows even though only the first is kept, so the statement runs to its end
  // and a late error still reaches the caller. SQLITE_DONE becomes SQLITE_OK, giving callers a
  // single success code.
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

// Local time in a form that can go into a file name. A four-digit year gives 15 characters, well
// within the buffer.
std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

// Looks at the entry itself without following a symbolic link, so a link whose target is gone
// still counts as a name that is taken.
bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// False for an empty file as well as for one whose size cannot be read. Open uses it to decide
// whether there may be values this run has not seen.
bool HasContent(const fs::path& p) {
  std::error_code ec;
  auto size = fs::file_size(p, ec);
  return !ec && size > 0;
}

// Resets a statement and its bindings when the read or write is over.
struct StatementReset {
  // Borrowed, not owned: the Connection finalizes it. A return expression is evaluated before this
  // destructor runs, so a getter can build its result from column data and still leave the
  // statement reset.
  sqlite3_stmt* stmt;
  ~StatementReset() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

}  // namespace

// Statements are finalized first because sqlite3_close refuses with SQLITE_BUSY while any remain.
// Null handles are harmless, so it can be called twice. A Connection copies as plain handles:
// after a copy, just one of the two may be closed.
void SettingsStore::Connection::Close() {
  for (sqlite3_stmt** s : {&get, &set, &remove, &removeAll}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db) sqlite3_close(db);
  db = nullptr;
}

SettingsStore& SettingsStore::Instance() {
  static SettingsStore store;
  return store;
}

// Makes no attempt to write changes kept in memory; Close does that before releasing the same
// state.
SettingsStore::~SettingsStore() {
  std::lock_guard<std::mutex> lock(mutex_);
  CloseLocked();
}

// Drops the state of an earlier Open, including its unwritten changes, then sorts the outcome:
// damaged files are moved aside and tried afresh, a read-only file is copied to memory, a writable
// one becomes conn_, and whatever still fails is tried once more for reading alone.
bool SettingsStore::Open(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  CloseLocked();
  warnedMemory_ = false;
  file_ = path;

  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  std::string why;
  Connection c;
  OpenResult result = OpenResult::Damaged;
  if (fs::is_directory(path, ec)) {
    why = "a folder is in its place";
  } else {
    result = TryOpen(path, false, c, why);
  }
  if (result == OpenResult::Damaged) {
    std::string aside = MoveAside(path);
    if (aside.empty()) {
      Log::Error("Settings store ", path, " cannot be used (", why, ") and could not be moved aside; ",
                 "settings are kept in memory only");
      // With file_ empty RunsFromMemory is false, so Retry never goes back to the path that could
      // not be cleared.
      file_.clear();
      RunFromMemory(nullptr);
      return false;
    }
    Log::Error("Settings store ", path, " cannot be used (", why, "); moved aside to ", aside,
               " and starting with a fresh store");
    result = TryOpen(path, false, c, why);
  }
  // SQLite can open a file read-only although writing was asked for, and report success, so the
  // handle itself has to be asked.
  if (result == OpenResult::Ok && sqlite3_db_readonly(c.db, "main") == 1) {
    Log::Error("Settings store ", path, " is read-only; its values are read from it and changes are kept ",
               "in memory until it can be written");
    RunFromMemory(&c);
    c.Close();
    return false;
  }
  if (result == OpenResult::Ok) {
    conn_ = c;
    path_ = path;
    return true;
  }
  // The file is sound as far as anyone knows: keep it, and read its values if that still works.
  Connection view;
  std::string viewWhy;
  bool readable = TryOpen(path, true, view, viewWhy) == OpenResult::Ok;
  if (readable) {
    Log::Error("Cannot open the settings store at ", path, " for writing (", why,
               "); the file is kept, its values are read from it and changes are kept in memory until it ",
               "can be written");
    RunFromMemory(&view);
    view.Close();
  } else {
    // Must be known before any retry: with content that was not read, writing is barred for this
    // run. A missing or empty file holds nothing to lose, so unread_ stays false and Retry may
    // fill it later.
    unread_ = HasContent(path);
    if (unread_) {
      Log::Error("Cannot open the settings store at ", path, " (", why,
                 "); the file is kept as it is and this run's settings are kept in memory only");
    } else {
      Log::Error("Cannot open the settings store at ", path, " (", why,
                 "); settings are kept in memory until it can be written");
    }
    RunFromMemory(nullptr);
  }
  return false;
}

// Opens, checks and prepares in one go. On Ok the handles pass to the caller through out, who must
// close them; on any other result everything opened here is closed, out is untouched and why holds
// the reason.
SettingsStore::OpenResult SettingsStore::TryOpen(const std::string& file, bool readOnly, Connection& out,
                                                 std::string& why) {
  // A memory database has no file to check and cannot use WAL, so both of those parts are skipped
  // for it.
  const bool memory = file == ":memory:";
  sqlite3* db = nullptr;
  // Without the create flag, a read-only open of a missing file fails instead of leaving a new one
  // behind.
  const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  // Only a file that is not a database, or not one of ours, is damaged. Busy, locked, I/O,
  // full-disk, read-only and permission errors leave a sound file that cannot be used just now.
  auto fail = [&](const char* step, int code, bool otherShape) {
    // The message belongs to the handle, so it is copied before the close. There may be no handle
    // at all, and then the text comes from the code.
    why = std::string(step) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    sqlite3_close(db);
    // Extended codes carry the primary code in their low byte: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff is 10, SQLITE_IOERR, which counts as Failed.
    int primary = code & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return OpenResult::Damaged;
    if (otherShape && primary == SQLITE_ERROR) return OpenResult::Damaged;
    return OpenResult::Failed;
  };
  if (rc != SQLITE_OK) return fail("open", rc, false);
  sqlite3_extended_result_codes(db, 1);
  // A lock held by another connection is waited for up to two seconds before SQLITE_BUSY comes
  // back. The store's mutex is held meanwhile, so other threads using the store wait too.
  sqlite3_busy_timeout(db, 2000);

  if (!memory) {
    // Until the file has passed its check, closing must not delete a -wal side file: if the
    // file is damaged, the side file is kept with it.
    int persistWal = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    std::string check;
    rc = RunPragma(db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return fail("integrity check", rc, false);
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
    // The check has passed, so the last close may clean up the -wal file again.
    persistWal = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
  }
  // The table and statements come first: a database of some other shape fails here, before
  // anything in it has been changed.
  rc = RunPragma(db, kSchema, nullptr);
  // IF NOT EXISTS does not compare columns, so a settings table with other columns passes here and
  // is caught by the prepares below. Plain SQLITE_ERROR counts as another shape; a read-only or
  // full-disk error does not.
  if (rc != SQLITE_OK) return fail("schema", rc, true);
  Connection c;
  c.db = db;
  // Paired by index with sqls; the two lists must keep the same order.
  sqlite3_stmt** stmts[4] = {&c.get, &c.set, &c.remove, &c.removeAll};
  const char* sqls[4] = {kGet, kSet, kDelete, kDeleteAll};
  for (int i = 0; i < 4; ++i) {
    rc = sqlite3_prepare_v3(db, sqls[i], -1, SQLITE_PREPARE_PERSISTENT, stmts[i], nullptr);
    if (rc != SQLITE_OK) {
      // Clearing db makes Close finalize just the statements, leaving the database open for fail,
      // which reads its message and closes it once.
      c.db = nullptr;
      c.Close();
      return fail("prepare", rc, true);
    }
  }
  // Switching to WAL changes the file, so it waits until the file is known to be ours and is
  // skipped for a read-only view.
  if (!memory && !readOnly) {
    std::string mode;
    rc = RunPragma(db, "PRAGMA journal_mode=WAL", &mode);
    if (rc == SQLITE_OK) rc = RunPragma(db, "PRAGMA synchronous=FULL", nullptr);
    if (rc != SQLITE_OK) {
      c.db = nullptr;
      c.Close();
      return fail("journal mode", rc, false);
    }
    // SQLite answers with the mode actually in force, which may not be the one asked for. That is
    // only worth a warning; the store works in the other modes too.
    if (mode != "wal" && sqlite3_db_readonly(db, "main") != 1) {
      Log::Warning("Settings store ", file, " could not use WAL (journal mode ", mode, ")");
    }
  }
  out = c;
  return OpenResult::Ok;
}

std::string SettingsStore::MoveAside(const std::string& file) {
  std::string base = file + ".damaged-" + Timestamp();
  std::string aside = base;
  // Two moves within one second would get the same name, so a counter is added: the first has no
  // suffix, the next gets "-2", then "-3".
  for (int n = 2; Exists(aside); ++n) aside = base + "-" + std::to_string(n);
  std::error_code ec;
  if (!Exists(file)) return "";
  // The main file goes first: if this fails, nothing has been moved and the empty result tells
  // Open so.
  fs::rename(file, aside, ec);
  if (ec) return "";
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    if (Exists(file + side)) {
      // The side file takes the new base name plus its own suffix, since SQLite finds a -wal file
      // by the name of its database.
      fs::rename(file + side, aside + side, ec);
      if (ec) {
        // A side file left behind would be replayed into the fresh store; drop it instead.
        fs::remove(file + side, ec);
      }
    }
  }
  return aside;
}

// Fills the new database before replacing conn_. The view stays the caller's to close and must not
// share handles with conn_, which is closed here. If even memory cannot be opened, conn_ ends up
// with null handles: getters then return defaults and Apply reports SQLITE_MISUSE.
void SettingsStore::RunFromMemory(Connection* view) {
  std::string why;
  Connection memory;
  if (TryOpen(":memory:", false, memory, why) != OpenResult::Ok) {
    Log::Error("Settings store: cannot create an in-memory database (", why, ")");
  }
  if (view && view->db && memory.db) {
    sqlite3_stmt* all = nullptr;
    int rc = sqlite3_prepare_v2(view->db, kAll, -1, &all, nullptr);
    // rc carries both the reads and the inserts: SQLITE_OK continues, SQLITE_DONE means that all
    // rows were copied, and anything else stops the loop and is reported below.
    while (rc == SQLITE_OK && (rc = sqlite3_step(all)) == SQLITE_ROW) {
      // Binding the column values directly keeps each one's storage type, so no row has to be
      // interpreted on the way.
      sqlite3_bind_value(memory.set, 1, sqlite3_column_value(all, 0));
      sqlite3_bind_value(memory.set, 2, sqlite3_column_value(all, 1));
      sqlite3_bind_value(memory.set, 3, sqlite3_column_value(all, 2));
      StatementReset reset{memory.set};
      if (sqlite3_step(memory.set) != SQLITE_DONE) rc = SQLITE_NOMEM;
      else rc = SQLITE_OK;
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) {
      // What the memory lacks was never seen by this run: the file must not be written over.
      unread_ = !file_.empty();
      Log::Error("Settings store: the values of ", file_, " could not all be read (", sqlite3_errstr(rc),
                 "); this run's settings are kept in memory only");
    }
  }
  conn_.Close();
  conn_ = memory;
  // An empty path_ beside a kept file_ is what makes RunsFromMemory true.
  path_.clear();
  nextRetry_ = std::chrono::steady_clock::now() + kRetryPause;
}

// Also covers use after Close, which leaves conn_.db null. The warning is given once until the
// next Open resets it.
void SettingsStore::EnsureOpen() {
  if (conn_.db) return;
  if (!warnedMemory_) {
    Log::Warning("Settings store used before Open; settings are kept in memory only");
    warnedMemory_ = true;
  }
  file_.clear();
  RunFromMemory(nullptr);
}

void SettingsStore::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (RunsFromMemory()) {
    // Forced, because there is no later chance: it ignores the pause. If the store still runs from
    // memory afterwards, the attempt did not succeed.
    Retry(true);
    std::size_t kept = changed_.size() + (changedAll_ ? 1 : 0);
    if (RunsFromMemory() && kept > 0 && !unread_) {
      Log::Error("Settings store: ", kept, " changes could not be written to ", file_, " and are lost");
    }
  }
  CloseLocked();
}

// Needs mutex_ held. Forgets the kept changes without writing them, so Close calls Retry first.
void SettingsStore::CloseLocked() {
  conn_.Close();
  path_.clear();
  file_.clear();
  changed_.clear();
  changedAll_ = false;
  unread_ = false;
}

std::string SettingsStore::path() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return path_;
}

std::size_t SettingsStore::pendingChanges() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // A DeleteAll counts as one change however many keys it removed: DeleteAll followed by setting
  // two keys gives 3. Setting one key repeatedly counts once.
  return changed_.size() + (changedAll_ ? 1 : 0);
}

// Leaves the get statement standing on its row so that the caller can read column 1; the caller
// must reset it afterwards. A read error is logged and then looks like an absent key.
int SettingsStore::Find(const std::string& key) {
  EnsureOpen();
  if (!conn_.get) return -1;
  // The length is passed explicitly, so a key with a zero byte inside is not cut short.
  sqlite3_bind_text(conn_.get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(conn_.get);
  if (rc == SQLITE_ROW) return sqlite3_column_int(conn_.get, 0);
  if (rc != SQLITE_DONE) {
    Log::Error("Settings store: reading ", key, " failed: ", sqlite3_errmsg(conn_.db));
  }
  return -1;
}

bool SettingsStore::HasKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  int kind = Find(key);
  if (!conn_.get) return false;
  StatementReset reset{conn_.get};
  return kind >= 0;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& def) {
  std::lock_guard<std::mutex> lock(mutex_);
  int kind = Find(key);
  if (!conn_.get) return def;
  StatementReset reset{conn_.get};
  if (kind != static_cast<int>(Kind::String)) return def;
  // Text is asked for before its length, since the byte count then refers to the text just
  // returned. Using the count keeps zero bytes inside the value.
  const void* text = sqlite3_column_text(conn_.get, 1);
  int bytes = sqlite3_column_bytes(conn_.get, 1);
  return text ? std::string(static_cast<const char*>(text), static_cast<std::size_t>(bytes)) : def;
}

int SettingsStore::GetInt(const std::string& key, int def) {
  std::lock_guard<std::mutex> lock(mutex_);
  int kind = Find(key);
  if (!conn_.get) return def;
  StatementReset reset{conn_.get};
  if (kind != static_cast<int>(Kind::Int) || sqlite3_column_type(conn_.get, 1) != SQLITE_INTEGER) {
    return def;
  }
  sqlite3_int64 value = sqlite3_column_int64(conn_.get, 1);
  // The column holds 64 bits, so a stored 3000000000 gives the default instead of wrapping to a
  // negative number.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return def;
  }
  return static_cast<int>(value);
}

float SettingsStore::GetFloat(const std::string& key, float def) {
  std::lock_guard<std::mutex> lock(mutex_);
  int kind = Find(key);
  if (!conn_.get) return def;
  StatementReset reset{conn_.get};
  if (kind != static_cast<int>(Kind::Float)) return def;
  switch (sqlite3_column_type(conn_.get, 1)) {
    case SQLITE_FLOAT:
    case SQLITE_INTEGER:
      return static_cast<float>(sqlite3_column_double(conn_.get, 1));
    case SQLITE_NULL:
      // SQLite stores a NaN as NULL.
      return std::numeric_limits<float>::quiet_NaN();
    default:
      return def;
  }
}

// Works on whichever connection it is given, so the same code changes the file, the memory copy
// and the file during a replay. It neither logs nor remembers anything; that is left to the
// caller.
int SettingsStore::Apply(Connection& c, ChangeOp op, const std::string& key, const Value& value) {
  sqlite3_stmt* stmt = op == ChangeOp::Set ? c.set : op == ChangeOp::Delete ? c.remove : c.removeAll;
  if (!stmt) return SQLITE_MISUSE;
  StatementReset reset{stmt};
  if (op != ChangeOp::DeleteAll) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  }
  if (op == ChangeOp::Set) {
    sqlite3_bind_int(stmt, 2, value.kind);
    switch (value.type) {
      case SQLITE_TEXT:
        sqlite3_bind_text(stmt, 3, value.bytes.data(), static_cast<int>(value.bytes.size()), SQLITE_TRANSIENT);
        break;
      case SQLITE_BLOB:
        sqlite3_bind_blob(stmt, 3, value.bytes.data(), static_cast<int>(value.bytes.size()), SQLITE_TRANSIENT);
        break;
      case SQLITE_INTEGER:
        sqlite3_bind_int64(stmt, 3, value.integer);
        break;
      case SQLITE_FLOAT:
        sqlite3_bind_double(stmt, 3, value.real);
        break;
      default:
        // Reached when CopyKey copies a NaN float, which is stored as NULL; the kind still says
        // Float, so it reads back as NaN.
        sqlite3_bind_null(stmt, 3);
        break;
    }
  }
  int rc = sqlite3_step(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Takes one of three ways: already in memory, apply there and perhaps retry the file; on the file,
// apply and return on success; on a failed file write, move to memory and apply the change again
// there.
void SettingsStore::Change(ChangeOp op, const std::string& key, const Value& value) {
  EnsureOpen();
  auto remember = [&] {
    if (op == ChangeOp::DeleteAll) {
      // The deletion covers every key touched before it. Keys set afterwards are added again and
      // replayed on top of it.
      changed_.clear();
      changedAll_ = true;
    } else {
      changed_.insert(key);
    }
  };
  const char* what = op == ChangeOp::Set ? "writing " : op == ChangeOp::Delete ? "deleting " : "deleting all keys";
  const std::string subject = op == ChangeOp::DeleteAll ? std::string() : key;
  if (RunsFromMemory()) {
    int rc = Apply(conn_, op, key, value);
    if (rc != SQLITE_OK) Log::Error("Settings store: ", what, subject, " failed: ", sqlite3_errstr(rc));
    remember();
    // May write this very change to the file and end the memory run, so it comes after the key is
    // remembered.
    Retry(false);
    return;
  }
  int rc = Apply(conn_, op, key, value);
  if (rc == SQLITE_OK) return;
  std::string why = conn_.db ? sqlite3_errmsg(conn_.db) : sqlite3_errstr(rc);
  // No file is behind the store here, so there is nothing to fall back from and nothing to write
  // later.
  if (path_.empty()) {
    Log::Error("Settings store: ", what, subject, " failed: ", why);
    return;
  }
  // The file cannot be written just now (full disk, I/O error, made read-only...): keep it as it
  // is and go on from memory with what it holds, writing the changes later.
  Log::Error("Settings store: ", what, subject, " to ", path_, " failed (", why,
             "); the file is kept, and settings are kept in memory until it can be written again");
  // The handles are taken out of conn_ first, because RunFromMemory closes conn_ and would
  // otherwise close the file it is still reading from.
  Connection file = conn_;
  conn_ = Connection{};
  RunFromMemory(&file);
  file.Close();
  // The copied rows predate the failed change, so it is applied again to memory and then
  // remembered for the file.
  rc = Apply(conn_, op, key, value);
  if (rc != SQLITE_OK) Log::Error("Settings store: ", what, subject, " failed: ", sqlite3_errstr(rc));
  remember();
}

// Stays in memory unless the file opens, is writable and takes all the kept changes. A file found
// damaged at this point is not moved aside; the attempt just ends.
void SettingsStore::Retry(bool force) {
  if (!RunsFromMemory() || unread_) return;
  if (changed_.empty() && !changedAll_ && !force) return;
  auto now = std::chrono::steady_clock::now();
  if (!force && now < nextRetry_) return;
  // Set before the attempt, so a failed one also starts a new pause. After an attempt at 6 s, a
  // change at 8 s does not touch the file; one at 11 s does.
  nextRetry_ = now + kRetryPause;

  std::error_code ec;
  fs::path parent = fs::path(file_).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (fs::is_directory(file_, ec)) return;
  Connection file;
  std::string why;
  if (TryOpen(file_, false, file, why) != OpenResult::Ok) return;
  if (sqlite3_db_readonly(file.db, "main") == 1 || !WriteKept(file)) {
    file.Close();
    return;
  }
  std::size_t written = changed_.size() + (changedAll_ ? 1 : 0);
  // The memory copy is given up only now that its changes are committed in the file. Assigning
  // path_ ends the memory run.
  conn_.Close();
  conn_ = file;
  path_ = file_;
  changed_.clear();
  changedAll_ = false;
  Log::Info("Settings store ", path_, " can be written again; ", written, " changes kept in memory were written");
}

// Replays final states, not a history: a key found in memory is written with its current value and
// one no longer there is deleted from the file. Setting a key twice therefore costs one write.
bool SettingsStore::WriteKept(Connection& file) {
  // Takes the write lock at once, so a busy or unwritable file is noticed before any change is
  // made.
  if (RunPragma(file.db, "BEGIN IMMEDIATE", nullptr) != SQLITE_OK) return false;
  bool ok = true;
  // Must precede the loop, or it would wipe the keys written by it.
  if (changedAll_) ok = Apply(file, ChangeOp::DeleteAll, {}, {}) == SQLITE_OK;
  for (auto it = changed_.begin(); ok && it != changed_.end(); ++it) {
    const std::string& key = *it;
    sqlite3_bind_text(conn_.get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    StatementReset reset{conn_.get};
    int rc = sqlite3_step(conn_.get);
    if (rc == SQLITE_ROW) {
      StatementReset resetSet{file.set};
      sqlite3_bind_text(file.set, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_value(file.set, 2, sqlite3_column_value(conn_.get, 0));
      sqlite3_bind_value(file.set, 3, sqlite3_column_value(conn_.get, 1));
      ok = sqlite3_step(file.set) == SQLITE_DONE;
    } else if (rc == SQLITE_DONE) {
      ok = Apply(file, ChangeOp::Delete, key, {}) == SQLITE_OK;
    } else {
      ok = false;
    }
  }
  if (ok) ok = RunPragma(file.db, "COMMIT", nullptr) == SQLITE_OK;
  // Leaves the file as it was, with changed_ untouched for the next attempt. It also ends a
  // transaction left open by a failed COMMIT; its own result does not matter.
  if (!ok) RunPragma(file.db, "ROLLBACK", nullptr);
  return ok;
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  Value v;
  v.kind = static_cast<int>(Kind::String);
  v.type = SQLITE_TEXT;
  v.bytes = value;
  Change(ChangeOp::Set, key, v);
}

void SettingsStore::SetInt(const std::string& key, int value) {
  std::lock_guard<std::mutex> lock(mutex_);
  Value v;
  v.kind = static_cast<int>(Kind::Int);
  v.type = SQLITE_INTEGER;
  v.integer = value;
  Change(ChangeOp::Set, key, v);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
  std::lock_guard<std::mutex> lock(mutex_);
  Value v;
  v.kind = static_cast<int>(Kind::Float);
  v.type = SQLITE_FLOAT;
  // A float widens to double exactly, so GetFloat returns the same value that was set.
  v.real = static_cast<double>(value);
  Change(ChangeOp::Set, key, v);
}

bool SettingsStore::CopyKey(const std::string& from, const std::string& to) {
  std::lock_guard<std::mutex> lock(mutex_);
  int kind = Find(from);
  if (!conn_.get || kind < 0) {
    // Find has used the statement even though no value was found, so it is reset here.
    if (conn_.get) sqlite3_reset(conn_.get);
    return false;
  }
  Value v;
  {
    // This scope ends the read before Change runs, which may need the same statement in WriteKept
    // or finalize it when switching connections.
    StatementReset reset{conn_.get};
    v.kind = kind;
    v.type = sqlite3_column_type(conn_.get, 1);
    if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB) {
      const void* data = v.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(conn_.get, 1))
                                               : sqlite3_column_blob(conn_.get, 1);
      int bytes = sqlite3_column_bytes(conn_.get, 1);
      if (data) v.bytes.assign(static_cast<const char*>(data), static_cast<std::size_t>(bytes));
    }
    // Read whatever the type is; Apply uses only the field that v.type selects.
    v.integer = sqlite3_column_int64(conn_.get, 1);
    v.real = sqlite3_column_double(conn_.get, 1);
  }
  Change(ChangeOp::Set, to, v);
  return true;
}

void SettingsStore::DeleteKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Deleting an absent key succeeds. In a memory run the key is still remembered, so the file
  // loses it too if it has it there.
  Change(ChangeOp::Delete, key, {});
}

void SettingsStore::DeleteAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  Change(ChangeOp::DeleteAll, {}, {});
}

void SettingsStore::Save() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns at once when the file is in use; otherwise skips the pause.
  Retry(true);
}

}  // namespace engine
