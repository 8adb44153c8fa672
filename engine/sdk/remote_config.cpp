/*
 * Keeps named text values in three maps (defaults, fetched, active) and reads them back as numbers
 * or flags. A fetch parses a JSON object into the fetched map and marks it pending; activation
 * copies that map over the active one, and lookups see only active values and defaults. File
 * reads, cached answers and activation run through the SDK module's queue, while a URL fetch
 * finishes in the HTTP callback.
 */
#include "engine/sdk/remote_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

#include "engine/assets/assets.h"
#include "engine/assets/json_io.h"
#include "engine/core/log.h"
#include "engine/net/http.h"

namespace engine::sdk {
namespace {

// The casts to unsigned char are needed: isspace is undefined for a negative char, which a byte of
// non-ASCII text can be.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The number must fill the trimmed text: " 2.5 " gives 2.5, while "12px" and blank text give
// nullopt.
std::optional<double> ParseDouble(std::string_view s) {
  s = Trim(s);
  if (s.empty()) return std::nullopt;
  double value = 0.0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string_view ValueSourceName(ValueSource source) {
  switch (source) {
    case ValueSource::Static: return "Static";
    case ValueSource::Default: return "Default";
    case ValueSource::Remote: return "Remote";
  }
  return "Static";
}

std::string_view FetchStatusName(FetchStatus status) {
  switch (status) {
    case FetchStatus::NoFetchYet: return "NoFetchYet";
    case FetchStatus::Success: return "Success";
    case FetchStatus::Failure: return "Failure";
    case FetchStatus::Pending: return "Pending";
  }
  return "NoFetchYet";
}

std::int64_t ConfigValue::asLong() const {
  std::string_view s = Trim(raw);
  std::int64_t value = 0;
  // Tried as an integer first, because a double loses digits above 2^53. "2.9" and "1e3" are not
  // consumed to the end here, so they take the double path and give 2 and 1000.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (!s.empty() && ec == std::errc() && end == s.data() + s.size()) return value;
  std::optional<double> d = ParseDouble(s);
  if (!d || !std::isfinite(*d)) return 0;
  // Just under 2^63 (about 9.223e18), so the cast below stays in range: "1e19" becomes 9.2e18.
  const double limit = 9.2e18;
  return static_cast<std::int64_t>(std::clamp(std::trunc(*d), -limit, limit));
}

double ConfigValue::asDouble() const { return ParseDouble(raw).value_or(0.0); }

bool ConfigValue::asBool() const {
  std::string s(Trim(raw));
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s == "true" || s == "1" || s == "yes" || s == "y" || s == "on";
}

// Uses the same JSON number text that ParseValues gives a fetched number, so both sources read
// alike.
RemoteDefault::RemoteDefault(double v) : raw(Json(v).dump()) {}

// The URL is copied once, so services set on the SDK module later do not change it.
RemoteConfig::RemoteConfig(Engine& engine) : sdk_(SdkModule::Get(engine)), url_(sdk_.services().remoteValuesUrl) {}

void RemoteConfig::SetDefaults(const std::map<std::string, RemoteDefault>& defaults) {
  // Each call replaces the whole set: a key left out of the new map loses its default.
  defaults_.clear();
  for (const auto& [key, value] : defaults) defaults_[key] = value.raw;
}

std::optional<std::map<std::string, std::string>> RemoteConfig::ParseValues(std::string_view text) {
  std::optional<Json> parsed = ParseJson(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  std::map<std::string, std::string> out;
  for (auto it = parsed->begin(); it != parsed->end(); ++it) {
    const Json& v = it.value();
    if (v.is_string()) {
      out[it.key()] = v.get<std::string>();
    } else if (v.is_null()) {
      // Skipping null leaves the key out, so a lookup falls back to its default.
      continue;
    } else {
      // Other types keep their JSON text: true becomes "true", a nested object its serialized
      // form.
      out[it.key()] = v.dump();
    }
  }
  return out;
}

void RemoteConfig::FetchAsync(double cacheAgeSeconds, std::function<void(FetchStatus)> done) {
  lastFetchStatus_ = FetchStatus::Pending;
  // Only a successful fetch sets fetchedAt_. Fetched at 100 s and asked at 130 s, a cache age of
  // 60 answers from the cache (30 < 60); an age of 0 always fetches. The cached path leaves the
  // pending flag alone, so values already activated do not count as new.
  if (fetchedAt_ && sdk_.now() - *fetchedAt_ < cacheAgeSeconds) {
    Log::Info("Remote values: fetched ", std::lround(sdk_.now() - *fetchedAt_), " s ago; using the cache");
    sdk_.Post(0.0, [this, done = std::move(done)] {
      lastFetchStatus_ = FetchStatus::Success;
      if (done) done(FetchStatus::Success);
    });
    return;
  }
  if (url_.empty()) {
    // The file is read inside the queued callback, so done does not run within this call.
    sdk_.Post(0.0, [this, done = std::move(done)] {
      std::optional<std::string> text = Assets::ReadText("config/remote_values.json");
      Finish(text ? ParseValues(*text) : std::nullopt, "config/remote_values.json", done);
    });
    return;
  }
  Http::Get(sdk_.engine()).Get(url_, {}, [this, done = std::move(done)](const HttpResponse& response) {
    std::optional<std::map<std::string, std::string>> values;
    if (response.ok()) {
      values = ParseValues(response.body);
    } else {
      Log::Warning("Remote values: fetch failed (",
                   response.networkError() ? std::string(HttpErrorName(response.error))
                                           : "status " + std::to_string(response.status),
                   ")");
    }
    Finish(std::move(values), "the remote values URL", done);
  });
}

void RemoteConfig::Finish(std::optional<std::map<std::string, std::string>> values, const std::string& from,
                          const std::function<void(FetchStatus)>& done) {
  // An empty object still counts as success and replaces the fetched values. A failure changes
  // only the status: earlier fetched values, their age and their pending flag stay, so they can
  // still be activated.
  if (values) {
    fetched_ = std::move(*values);
    fetchedPending_ = true;
    fetchedAt_ = sdk_.now();
    lastFetchStatus_ = FetchStatus::Success;
    Log::Info("Remote values: fetched ", fetched_.size(), " from ", from);
  } else {
    lastFetchStatus_ = FetchStatus::Failure;
    Log::Warning("Remote values: no values from ", from);
  }
  if (done) done(lastFetchStatus_);
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
  sdk_.Post(0.0, [this, done = std::move(done)] {
    // The flag is read when the callback runs, so a fetch that finishes between the request and
    // that frame is included.
    bool activated = fetchedPending_;
    if (activated) {
      active_ = fetched_;
      fetchedPending_ = false;
    }
    if (done) done(activated);
  });
}

ConfigValue RemoteConfig::GetValue(const std::string& key) const {
  // A key present with empty text still counts as found and hides the default.
  if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::Default};
  return {};
}

std::vector<std::string> RemoteConfig::Keys() const {
  std::set<std::string> keys;
  for (const auto& [k, v] : defaults_) keys.insert(k);
  for (const auto& [k, v] : active_) keys.insert(k);
  return {keys.begin(), keys.end()};
}

}  // namespace engine::sdk
