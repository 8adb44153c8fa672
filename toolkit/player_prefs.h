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
#include <vector>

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

// How a stored record text read: not there, read, read but with members that did not fit (they
// took their defaults), or not a record at all.
enum class RecordRead { Absent, Read, PartlyRead, Unreadable };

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
  // record (which is logged). Members that do not fit read as T{}'s.
  template <JsonRecord T>
  static std::optional<T> GetObjectValue(const std::string& key) {
    T value{};
    RecordRead read = ReadObjectValue(key, value);
    if (read != RecordRead::Read && read != RecordRead::PartlyRead) return std::nullopt;
    return value;
  }
  // Reads the record into `out` and says how that went; `out` is only meaningful for Read and
  // PartlyRead. For PartlyRead the names of the members that did not fit go to `unfit` (when the
  // record's reader reports them). A key that holds a number instead of a text is Unreadable.
  template <JsonRecord T>
  static RecordRead ReadObjectValue(const std::string& key, T& out, std::vector<std::string>* unfit = nullptr) {
    std::string text = GetString(key);
    if (text.empty()) {
      if (!HoldsOtherThanText(key)) return RecordRead::Absent;
      engine::Log::Warning("QuorPlayerPrefs: the value under ", key, " is not a text");
      return RecordRead::Unreadable;
    }
    std::vector<std::string> notFitting;
    bool read = false;
    if constexpr (requires { FromJsonText(std::string_view(text), out, notFitting); }) {
      read = FromJsonText(text, out, notFitting);
    } else {
      read = FromJsonText(text, out);
    }
    if (!read) {
      engine::Log::Warning("QuorPlayerPrefs: the text under ", key, " is not a readable record");
      return RecordRead::Unreadable;
    }
    if (notFitting.empty()) return RecordRead::Read;
    if (unfit) *unfit = std::move(notFitting);
    return RecordRead::PartlyRead;
  }

  static bool HasKey(const std::string& key);
  // Whether the key holds a value that is not a text (an integer or float, or a kind unknown to
  // this version).
  static bool HoldsOtherThanText(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
};

}  // namespace QuorTools
