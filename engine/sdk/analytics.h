#pragma once
// The stand-ins of the analytics and attribution SDKs. Every event is written to the table
// analytics_events(id, time, service, name, params_json) of the settings database (through a
// connection of its own to SettingsStore::Instance().path(); nothing is written while the store
// runs in memory; the most recent 10,000 rows are kept), kept in memory for tests and logged as
//   Analytics event NAME {"param":value,...}
//   Attribution event NAME {...}

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/core/engine.h"
#include "engine/sdk/sdk_module.h"

struct sqlite3;

namespace engine::sdk {

struct RecordedEvent {
  std::string service;  // "analytics" or "attribution"
  std::string name;
  std::string paramsJson;  // compact, in the order given
};

class EventRecorder : public Module {
 public:
  explicit EventRecorder(Engine& engine);
  ~EventRecorder() override;
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;
  static EventRecorder& Get(Engine& engine = Engine::Get()) { return engine.GetModule<EventRecorder>(); }

  // logLabel starts the log line ("Analytics event").
  void Record(const std::string& service, const std::string& logLabel, const std::string& name,
              const OrderedJson& params);
  const std::vector<RecordedEvent>& events() const { return events_; }
  void ClearMemory() { events_.clear(); }

  // The table keeps its most recent rows: past the limit, the oldest go as each event is written.
  static constexpr int kDefaultRowLimit = 10000;
  static void SetRowLimit(int rows);  // at least 1; tests use small ones

  // The rows of the table in a database file, oldest first (for tests and tools).
  static std::vector<RecordedEvent> ReadTable(const std::string& databasePath);

 private:
  bool EnsureDatabase();
  void CloseDatabase();

  std::vector<RecordedEvent> events_;
  sqlite3* db_ = nullptr;
  std::string dbPath_;
  bool warned_ = false;
};

// ---------------------------------------------------------------- analytics

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
                              UnavailableUpdating, UnavailableUpdateRequired, UnavailableOther };
std::string_view DependencyStatusName(DependencyStatus status);

// A named event parameter: text, a whole number or a real number.
struct Parameter {
  using Value = std::variant<std::string, std::int64_t, double>;
  std::string name;
  Value value;

  Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  Parameter(std::string n, int v) : name(std::move(n)), value(static_cast<std::int64_t>(v)) {}
  Parameter(std::string n, long v) : name(std::move(n)), value(static_cast<std::int64_t>(v)) {}
  Parameter(std::string n, long long v) : name(std::move(n)), value(static_cast<std::int64_t>(v)) {}
  Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
};

class Analytics : public Module {
 public:
  explicit Analytics(Engine& engine);
  static Analytics& Get(Engine& engine = Engine::Get()) { return engine.GetModule<Analytics>(); }

  // The dependency check; always Available here, in a later frame.
  void Initialize(std::function<void(DependencyStatus)> done);
  bool initialized() const { return initialized_; }
  // While off, events are dropped.
  void SetAnalyticsCollectionEnabled(bool enabled);
  bool collectionEnabled() const { return collectionEnabled_; }
  void LogEvent(const std::string& name, const std::vector<Parameter>& parameters = {});

 private:
  SdkModule& sdk_;
  bool initialized_ = false;
  bool collectionEnabled_ = true;
};

// ---------------------------------------------------------------- attribution

class Attribution : public Module {
 public:
  explicit Attribution(Engine& engine);
  static Attribution& Get(Engine& engine = Engine::Get()) { return engine.GetModule<Attribution>(); }

  // The keys are checked for being set, never logged.
  void Initialize(const std::string& devKey, const std::string& appId);
  bool initialized() const { return initialized_; }
  void LogEvent(const std::string& name, const std::map<std::string, std::string>& values);
  // Recorded as event "ad_revenue" with the named members first, then the extra ones.
  void LogAdRevenue(const std::string& networkName, const std::string& mediationNetwork,
                    const std::string& currency, double revenue,
                    const std::map<std::string, std::string>& extra = {});

 private:
  Engine& engine_;
  bool initialized_ = false;
};

}  // namespace engine::sdk
