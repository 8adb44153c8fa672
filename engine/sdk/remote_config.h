#pragma once
// The stand-in of the remote values service: defaults registered by the game, values fetched
// from config/remote_values.json (a flat JSON object) or, when a URL is configured
// (services.json's remoteValues.url, or SetFetchUrl), from that URL over HTTP; fetched values
// take effect on Activate. Reads fall back from remote to default to the static empty value.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/sdk/sdk_module.h"

namespace engine::sdk {

enum class ValueSource { Static, Default, Remote };
enum class FetchStatus { NoFetchYet, Success, Failure, Pending };
std::string_view ValueSourceName(ValueSource source);
std::string_view FetchStatusName(FetchStatus status);

// A value as the service keeps it: text, read as the type the caller wants.
struct ConfigValue {
  std::string raw;
  ValueSource source = ValueSource::Static;

  const std::string& asString() const { return raw; }
  // 0 when the text is not a number (a real number is cut to its whole part).
  std::int64_t asLong() const;
  double asDouble() const;
  // "true", "1", "yes", "y", "on" in any case; everything else is false.
  bool asBool() const;
};

// A default in the type the game has it.
struct RemoteDefault {
  std::string raw;
  RemoteDefault(const char* v) : raw(v) {}
  RemoteDefault(std::string v) : raw(std::move(v)) {}
  RemoteDefault(bool v) : raw(v ? "true" : "false") {}
  RemoteDefault(int v) : raw(std::to_string(v)) {}
  RemoteDefault(long v) : raw(std::to_string(v)) {}
  RemoteDefault(long long v) : raw(std::to_string(v)) {}
  RemoteDefault(double v);
};

class RemoteConfig : public Module {
 public:
  explicit RemoteConfig(Engine& engine);
  static RemoteConfig& Get(Engine& engine = Engine::Get()) { return engine.GetModule<RemoteConfig>(); }

  void SetDefaults(const std::map<std::string, RemoteDefault>& defaults);
  // Fetches unless the last successful fetch is younger than cacheAgeSeconds (then it answers
  // Success at once, from the values it has). done runs in a later frame with Success or Failure.
  void FetchAsync(double cacheAgeSeconds, std::function<void(FetchStatus)> done = {});
  // Makes the fetched values the active ones; done(true) when there was a fetch not yet active.
  void ActivateAsync(std::function<void(bool)> done = {});

  ConfigValue GetValue(const std::string& key) const;
  // Every key with a default or an active remote value, sorted.
  std::vector<std::string> Keys() const;
  FetchStatus lastFetchStatus() const { return lastFetchStatus_; }

  // Empty: config/remote_values.json. Starts as services.json's remoteValues.url.
  void SetFetchUrl(std::string url) { url_ = std::move(url); }
  const std::string& fetchUrl() const { return url_; }

  // Values from the text of a flat JSON object; nullopt when it is not one.
  static std::optional<std::map<std::string, std::string>> ParseValues(std::string_view text);

 private:
  void Finish(std::optional<std::map<std::string, std::string>> values, const std::string& from,
              const std::function<void(FetchStatus)>& done);

  SdkModule& sdk_;
  std::string url_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> fetched_;
  std::map<std::string, std::string> active_;
  bool fetchedPending_ = false;  // fetched since the last activation
  std::optional<double> fetchedAt_;
  FetchStatus lastFetchStatus_ = FetchStatus::NoFetchYet;
};

}  // namespace engine::sdk
