#pragma once
// Typed accessors over the settings store, which itself keeps strings, 32-bit integers and
// floats. Other types are written as those three:
//   bool   integer 1 or 0; reads true only for exactly 1
//   double text with 17 significant digits; text that does not parse reads as the default
//   date   text of the signed 64-bit packed form (DateTime::ToBinary); bad text reads as the default
//   record its JSON text ("" for no record); empty or missing text reads as no record
// Every setter takes a flag asking for an immediate flush; the store commits every write anyway,
// so the flag only matters to the store's own bookkeeping.

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "toolkit/date_time.h"

namespace QuorTools {

// A plain record the settings store can keep as JSON text: the record's namespace provides
//   std::string ToJsonText(const T&)  and  bool FromJsonText(std::string_view, T&).
template <class T>
concept JsonRecord = requires(const T& value, T& out, std::string_view text) {
  { ToJsonText(value) } -> std::convertible_to<std::string>;
  { FromJsonText(text, out) } -> std::same_as<bool>;
};

// How a stored record text read.
enum class RecordRead { Absent, Read, Unreadable };

class QuorPlayerPrefs {
 public:
  static inline const std::string DEFAULT_STRING;
  static constexpr DateTime DEFAULT_DATE_TIME = DateTime::MinValue();

  static void SetBool(const std::string& key, bool value, bool saveImmediately = false);
  static void SetInt(const std::string& key, int value, bool saveImmediately = false);
  static void SetFloat(const std::string& key, float value, bool saveImmediately = false);
  static void SetDouble(const std::string& key, double value, bool saveImmediately = false);
  static void SetString(const std::string& key, const std::string& value, bool saveImmediately = false);
  static void SetDateTime(const std::string& key, const DateTime& value, bool saveImmediately = false);

  static bool GetBool(const std::string& key);
  static bool GetBool(const std::string& key, bool defaultValue);
  static int GetInt(const std::string& key);
  static int GetInt(const std::string& key, int defaultValue);
  static float GetFloat(const std::string& key);
  static float GetFloat(const std::string& key, float defaultValue);
  static double GetDouble(const std::string& key);
  static double GetDouble(const std::string& key, double defaultValue);
  static std::string GetString(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static DateTime GetDateTime(const std::string& key);
  static DateTime GetDateTime(const std::string& key, const DateTime& defaultValue);

  // No record (null) is written as "".
  template <JsonRecord T>
  static void SetObjectValue(const std::string& key, const T* value, bool saveImmediately = false) {
    SetString(key, value ? std::string(ToJsonText(*value)) : std::string(), saveImmediately);
  }
  template <JsonRecord T>
  static void SetObjectValue(const std::string& key, const T& value, bool saveImmediately = false) {
    SetObjectValue(key, &value, saveImmediately);
  }
  // The stored record, or nothing when the key is missing or empty or its text is not a readable
  // record (which is logged).
  template <JsonRecord T>
  static std::optional<T> GetObjectValue(const std::string& key) {
    T value = NewRecord<T>();
    if (ReadObjectValue(key, value) != RecordRead::Read) return std::nullopt;
    return value;
  }
  // Reads the record into `out` and says how that went; `out` is only meaningful for Read.
  template <JsonRecord T>
  static RecordRead ReadObjectValue(const std::string& key, T& out) {
    std::string text = GetString(key);
    if (text.empty()) return RecordRead::Absent;
    if (FromJsonText(text, out)) return RecordRead::Read;
    engine::Log::Warning("QuorPlayerPrefs: the text under ", key, " is not a readable record");
    return RecordRead::Unreadable;
  }

  // What a stored record's missing members read as: T::CreateNew() when the record has one.
  template <class T>
  static T NewRecord() {
    if constexpr (requires { T::CreateNew(); }) {
      return T::CreateNew();
    } else {
      return T{};
    }
  }

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
};

}  // namespace QuorTools
