#pragma once
// Composite formatting as the game's texts are written: "{0} and {1}" with numbered
// placeholders ("{{" and "}}" stand for braces). Values print in the invariant form: booleans as
// "True"/"False", floating-point numbers in their shortest round-trip form, enumerations with a
// name table by name.

#include <any>
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "toolkit/enum_names.h"

namespace QuorTools {

// An untyped value as text: the common value types, else the name of the held type; empty for
// no value.
std::string AnyToText(const std::any& value);

template <class T>
std::string ToText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (NamedEnum<T>) {
    return EnumName(value);
  } else if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<long long>(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("NaN");
  } else if constexpr (std::is_same_v<T, char>) {
    return std::string(1, value);
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(value);
  } else if constexpr (std::is_same_v<T, std::any>) {
    return AnyToText(value);
  } else {
    return value.ToString();
  }
}

// Fills "{n}" with the n-th argument (already turned into text). A placeholder without an
// argument stays as written.
std::string FormatTexts(std::string_view format, const std::vector<std::string>& args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  return FormatTexts(format, std::vector<std::string>{ToText(args)...});
}

}  // namespace QuorTools
