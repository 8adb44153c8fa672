/*
 * Converts typed values to and from the strings, integers and floats of one shared settings store.
 * Setters convert, write, then hand their flag to a common flush step, whereas both delete calls
 * save unconditionally. Getters for types kept as text accept only a complete parse, so damaged
 * text gives the caller's default instead of a half-read number.
 */
#include "toolkit/player_prefs.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/store/settings_store.h"

namespace QuorTools {
namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

void Flush(bool saveImmediately) {
  if (saveImmediately) Store().Save();
}

}  // namespace

void QuorPlayerPrefs::SetBool(const std::string& key, bool value, bool saveImmediately) {
  Store().SetInt(key, value ? 1 : 0);
  Flush(saveImmediately);
}

void QuorPlayerPrefs::SetInt(const std::string& key, int value, bool saveImmediately) {
  Store().SetInt(key, value);
  Flush(saveImmediately);
}

void QuorPlayerPrefs::SetFloat(const std::string& key, float value, bool saveImmediately) {
  Store().SetFloat(key, value);
  Flush(saveImmediately);
}

void QuorPlayerPrefs::SetDouble(const std::string& key, double value, bool saveImmediately) {
  // A long result such as -1.7976931348623157e+308 takes 24 characters plus the terminator, so it
  // fits.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  Store().SetString(key, buffer);
  Flush(saveImmediately);
}

void QuorPlayerPrefs::SetString(const std::string& key, const std::string& value, bool saveImmediately) {
  Store().SetString(key, value);
  Flush(saveImmediately);
}

void QuorPlayerPrefs::SetDateTime(const std::string& key, const DateTime& value, bool saveImmediately) {
  Store().SetString(key, std::to_string(value.ToBinary()));
  Flush(saveImmediately);
}

bool QuorPlayerPrefs::GetBool(const std::string& key) { return GetBool(key, false); }

bool QuorPlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
  // The default takes the same integer form, so a missing key with default true compares 1 == 1. A
  // stored 2 reads false even when the default is true.
  return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

int QuorPlayerPrefs::GetInt(const std::string& key) { return Store().GetInt(key, 0); }
int QuorPlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float QuorPlayerPrefs::GetFloat(const std::string& key) { return Store().GetFloat(key, 0.0f); }
float QuorPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}

double QuorPlayerPrefs::GetDouble(const std::string& key) { return GetDouble(key, 0.0); }

double QuorPlayerPrefs::GetDouble(const std::string& key, double defaultValue) {
  std::string text = Store().GetString(key, "");
  if (text.empty()) return defaultValue;
  // strtod sets errno on a range error but never clears it, so a leftover ERANGE would turn a good
  // number into the default.
  errno = 0;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // Rejects text with no number ("abc"), with a leftover tail ("1.5x") or out of range ("1e999").
  if (end == text.c_str() || *end != '\0' || errno == ERANGE) return defaultValue;
  return value;
}

std::string QuorPlayerPrefs::GetString(const std::string& key) { return Store().GetString(key, DEFAULT_STRING); }

std::string QuorPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Store().GetString(key, defaultValue);
}

DateTime QuorPlayerPrefs::GetDateTime(const std::string& key) { return GetDateTime(key, DEFAULT_DATE_TIME); }

DateTime QuorPlayerPrefs::GetDateTime(const std::string& key, const DateTime& defaultValue) {
  std::string text = Store().GetString(key, "");
  if (text.empty()) return defaultValue;
  std::int64_t packed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), packed);
  // "123x" parses without an error but stops at the x, hence the check of end; a number beyond 64
  // bits sets ec.
  if (ec != std::errc() || end != text.data() + text.size()) return defaultValue;
  return DateTime::FromBinary(packed);
}

bool QuorPlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }

bool QuorPlayerPrefs::HoldsOtherThanText(const std::string& key) {
  // A text, even an empty one, reads back as itself whatever the default; any other value reads
  // as the default.
  static const std::string kMarker("\x01not a text");
  // Two different defaults are needed: a stored integer echoes both, while a text equal to the
  // marker passes the first comparison and fails the second. HasKey rules out a missing key, which
  // would echo both as well.
  return Store().HasKey(key) && Store().GetString(key, kMarker) == kMarker && Store().GetString(key, "") == "";
}

void QuorPlayerPrefs::DeleteKey(const std::string& key) {
  Store().DeleteKey(key);
  Store().Save();
}

void QuorPlayerPrefs::DeleteAll() {
  Store().DeleteAll();
  Store().Save();
}

void QuorPlayerPrefs::Save() { Store().Save(); }

}  // namespace QuorTools
