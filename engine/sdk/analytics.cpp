/*
 * Builds the JSON parameters of analytics and attribution events and passes them to one shared
 * recorder, which logs each event, tries to store it in SQLite and then adds it to an in-memory
 * list. Analytics drops events while its collection flag is off; Attribution has no such gate. The
 * recorder opens its connection on demand and checks the settings store's path again for each
 * event, so it follows a store that moves to another file. A database failure costs only the
 * stored row: the log line and the in-memory copy remain.
 */
#include "engine/sdk/analytics.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>

#include "engine/core/log.h"
#include "engine/sdk/config.h"
#include "engine/store/settings_store.h"

namespace engine::sdk {
namespace {

// AUTOINCREMENT never reuses an id, so id order is write order even after trimming; both the trim
// and the read rely on that.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS analytics_events ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, time REAL NOT NULL, service TEXT NOT NULL, "
    "name TEXT NOT NULL, params_json TEXT NOT NULL)";
constexpr const char* kInsert =
    "INSERT INTO analytics_events (time, service, name, params_json) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kSelect = "SELECT service, name, params_json FROM analytics_events ORDER BY id";
// Everything older than the newest ?1 rows.
constexpr const char* kTrim =
    "DELETE FROM analytics_events WHERE id <= "
    "(SELECT id FROM analytics_events ORDER BY id DESC LIMIT 1 OFFSET ?1)";

// Shared by all recorders in the process, because SetRowLimit is static. Being a function-local
// static, it is initialised on first use.
std::atomic<int>& RowLimit() {
  static std::atomic<int> limit{EventRecorder::kDefaultRowLimit};
  return limit;
}

// One statement with one integer parameter (or none); the step's result code.
int Run(sqlite3* db, const char* sql, std::optional<int> value = std::nullopt) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    if (value) sqlite3_bind_int(stmt, 1, *value);
    rc = sqlite3_step(stmt);
  }
  sqlite3_finalize(stmt);
  return rc;
}

double UnixSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Copies the text, since SQLite's pointer is valid only until the next step or finalize. A null
// pointer (an SQL NULL, for instance) becomes an empty string, as std::string must not be built
// from null.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

// ---------------------------------------------------------------- recorder

EventRecorder::EventRecorder(Engine&) {}

EventRecorder::~EventRecorder() { CloseDatabase(); }

// Clearing the path along with the handle makes the next EnsureDatabase open afresh. Calling it
// with nothing open is harmless.
void EventRecorder::CloseDatabase() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  dbPath_.clear();
}

// Returns true only with db_ open on the store's current path and the table present. The members
// are set at the very end, so a failed attempt leaves no half-open connection and the next event
// tries again.
bool EventRecorder::EnsureDatabase() {
  const std::string path = SettingsStore::Instance().path();
  if (path.empty()) {
    CloseDatabase();
    return false;
  }
  if (db_ && path == dbPath_) return true;
  CloseDatabase();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    // Waits up to two seconds for a lock held by another connection to the same file, instead of
    // failing at once.
    sqlite3_busy_timeout(db, 2000);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    // SQLite normally hands back a handle even when opening fails: it carries the error message
    // and still has to be closed. It is null only when memory ran out. The warned_ flag is shared
    // with Record, so a lasting failure is logged once per recorder rather than once per event.
    if (!warned_) Log::Warning("Analytics: cannot keep events in ", path, ": ", db ? sqlite3_errmsg(db) : "no memory");
    warned_ = true;
    if (db) sqlite3_close_v2(db);
    return false;
  }
  db_ = db;
  dbPath_ = path;
  return true;
}

// Each database step runs only if the one before it succeeded, with rc carried through: DONE from
// BEGIN, OK from prepare, then DONE from the insert, the trim and the COMMIT. Any other code ends
// in the failure branch, which leaves the table as it was before the event.
void EventRecorder::Record(const std::string& service, const std::string& logLabel, const std::string& name,
                           const OrderedJson& params) {
  RecordedEvent event{service, name, WriteJson(params)};
  Log::Info(logLabel, " ", name, " ", event.paramsJson);
  if (EnsureDatabase()) {
    // The new row and the trim of the oldest ones in one transaction (one sync to disk).
    int rc = Run(db_, "BEGIN IMMEDIATE");
    sqlite3_stmt* stmt = nullptr;
    if (rc == SQLITE_DONE) rc = sqlite3_prepare_v2(db_, kInsert, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_double(stmt, 1, UnixSeconds());
      sqlite3_bind_text(stmt, 2, event.service.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(stmt, 3, event.name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(stmt, 4, event.paramsJson.c_str(), -1, SQLITE_TRANSIENT);
      rc = sqlite3_step(stmt);
    }
    // Finalized on success and failure alike, before the trim and the commit run on the same
    // connection.
    sqlite3_finalize(stmt);
    if (rc == SQLITE_DONE) rc = Run(db_, kTrim, RowLimit().load());
    if (rc == SQLITE_DONE) rc = Run(db_, "COMMIT");
    if (rc != SQLITE_DONE) {
      // Taken before the rollback, which would overwrite the connection's error message.
      const std::string why = sqlite3_errmsg(db_);
      // Autocommit is off only inside an open transaction. If BEGIN itself failed, or SQLite has
      // already rolled back, there is nothing to undo.
      if (!sqlite3_get_autocommit(db_)) Run(db_, "ROLLBACK");
      if (!warned_) Log::Warning("Analytics: event ", name, " not kept: ", why);
      warned_ = true;
    }
  }
  // Moved last because the log line and the bindings above still read its strings.
  events_.push_back(std::move(event));
}

// A limit of 0 would make the trim pick the newest row and delete the event just written. A lower
// limit takes effect at the next recorded event, not at once.
void EventRecorder::SetRowLimit(int rows) { RowLimit() = std::max(rows, 1); }

std::vector<RecordedEvent> EventRecorder::ReadTable(const std::string& databasePath) {
  std::vector<RecordedEvent> out;
  sqlite3* db = nullptr;
  // Read-only mode without the create flag means a missing file is not created. A missing file or
  // table gives an empty list.
  if (sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, kSelect, -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        out.push_back({ColumnText(stmt, 0), ColumnText(stmt, 1), ColumnText(stmt, 2)});
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close_v2(db);
  return out;
}

// ---------------------------------------------------------------- analytics

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "UnavailableOther";
}

Analytics::Analytics(Engine& engine) : sdk_(SdkModule::Get(engine)) {}

// initialized() stays false until the posted task runs, and turns true before done is called, so
// the callback already sees it set. Events can be logged without waiting for this.
void Analytics::Initialize(std::function<void(DependencyStatus)> done) {
  sdk_.Post(0.0, [this, done = std::move(done)] {
    initialized_ = true;
    Log::Info("Analytics: dependencies ", DependencyStatusName(DependencyStatus::Available));
    if (done) done(DependencyStatus::Available);
  });
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
  if (enabled != collectionEnabled_) Log::Info("Analytics: collection ", enabled ? "on" : "off");
  collectionEnabled_ = enabled;
}

void Analytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  if (!collectionEnabled_) return;
  OrderedJson params = OrderedJson::object();
  for (const Parameter& p : parameters) {
    // Visiting keeps the held type, so numbers are written as JSON numbers and only text is
    // quoted. A repeated name overwrites the earlier value.
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  }
  EventRecorder::Get(sdk_.engine()).Record("analytics", "Analytics event", name, params);
}

// ---------------------------------------------------------------- attribution

Attribution::Attribution(Engine& engine) : engine_(engine) {}

void Attribution::Initialize(const std::string& devKey, const std::string& appId) {
  if (devKey.empty()) Log::Warning("Attribution: initialising without a dev key");
  Log::Info("Attribution: initialised (dev key: ", SecretState(devKey), ", app id: ", SecretState(appId), ")");
  initialized_ = true;
}

void Attribution::LogEvent(const std::string& name, const std::map<std::string, std::string>& values) {
  OrderedJson params = OrderedJson::object();
  // A std::map iterates by key, so the members come out sorted by name, not in the order the
  // caller added them.
  for (const auto& [k, v] : values) params[k] = v;
  EventRecorder::Get(engine_).Record("attribution", "Attribution event", name, params);
}

void Attribution::LogAdRevenue(const std::string& networkName, const std::string& mediationNetwork,
                               const std::string& currency, double revenue,
                               const std::map<std::string, std::string>& extra) {
  OrderedJson params = OrderedJson::object();
  params["networkName"] = networkName;
  params["mediationNetwork"] = mediationNetwork;
  params["currency"] = currency;
  params["revenue"] = revenue;
  for (const auto& [k, v] : extra) {
    // The named members win: an extra entry called "revenue" is skipped and does not replace the
    // number set above.
    if (!params.contains(k)) params[k] = v;
  }
  EventRecorder::Get(engine_).Record("attribution", "Attribution event", "ad_revenue", params);
}

}  // namespace engine::sdk
