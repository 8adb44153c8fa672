#pragma once
// JSON writing and reading helpers for the game's own records.
//
// Writing: build an OrderedJson (members keep the order they were inserted in) and write it with
// WriteJson: compact, no white space; strings are escaped by nlohmann-json and invalid UTF-8 is
// replaced rather than thrown on. JsonFloat keeps a float's short decimal form ("0.1", not
// "0.10000000149011612").
//
// Reading: ParseJson never throws; ReadMember copies a member into `out` only when it is present
// and of a fitting type, so readers tolerate missing, unknown and ill-typed members and keep the
// defaults already in `out`.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

std::string WriteJson(const OrderedJson& value);
std::string WriteJson(const Json& value);

// The double nearest to the float's shortest decimal form.
double JsonFloat(float value);

// Parses text; nullopt when it is not JSON.
std::optional<Json> ParseJson(std::string_view text);
std::optional<OrderedJson> ParseOrderedJson(std::string_view text);

// Copies member `name` of object `j` into `out` when it is there and fits; returns whether it did.
// Integers must be whole numbers within T's range; floating-point T take any number; bool takes
// only true/false; other types convert with from_json and are left alone when that fails.
template <class BasicJson, class T>
bool ReadMember(const BasicJson& j, const char* name, T& out) {
  if (!j.is_object()) return false;
  auto it = j.find(name);
  if (it == j.end()) return false;
  const BasicJson& v = *it;
  if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_boolean()) return false;
    out = v.template get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    if (v.is_number_unsigned()) {
      auto n = v.template get<std::uint64_t>();
      if (!std::in_range<T>(n)) return false;
      out = static_cast<T>(n);
      return true;
    }
    if (v.is_number_integer()) {
      auto n = v.template get<std::int64_t>();
      if (!std::in_range<T>(n)) return false;
      out = static_cast<T>(n);
      return true;
    }
    return false;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!v.is_number()) return false;
    out = static_cast<T>(v.template get<double>());
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!v.is_string()) return false;
    out = v.template get_ref<const std::string&>();
    return true;
  } else {
    try {
      T value = v.template get<T>();
      out = std::move(value);
      return true;
    } catch (const nlohmann::json::exception&) {
      return false;
    }
  }
}

}  // namespace engine
