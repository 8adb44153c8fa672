#pragma once
// Composite formatting as the game's texts are written: "{0} and {1}" with numbered placeholders.
// A placeholder is {index[,width][:style]}:
//   width   pads with spaces to that many letters, on the left (right-aligned) or, for a negative
//           width, on the right;
//   style   for numbers: D[n] (whole numbers with at least n digits), F[n] (n decimals, 2 when
//           left out), N[n] (the same with thousands separators), or a pattern of '0' (a digit,
//           zero when there is none), '#' (a digit when there is one), '.' (the decimal point), ','
//           (thousands separators between digit places; right before the point it divides by
//           1000), '%' (times 100), '...' or \x (text as written) and other characters as written.
//           Texts ignore the style; "D" of a fractional number, or a style letter not listed,
//           writes the number as if there were no style.
// "{{" and "}}" stand for braces; a placeholder that cannot be read or has no argument stays as
// written. Rounding is half away from zero, applied to the shortest decimal form of the number
// (2.45f with F1 gives "2.5"); a number that rounds to zero is written without its minus sign.
//
// Values print in the invariant form unless a culture is given (FormatWith): booleans as
// "True"/"False", floating-point numbers in their shortest round-trip form, enumerations with a
// name table by name, others by number.

#include <any>
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "toolkit/enum_names.h"

namespace QuorTools {

// The separators numbers are written with.
struct NumberCulture {
  std::string decimalSeparator = ".";
  std::string groupSeparator = ",";

  static const NumberCulture& Invariant();
  // By language code: "," and "." in de, es, it and pt, "," and a no-break space in fr; every
  // other code gets the invariant form.
  static NumberCulture ForLanguage(std::string_view code);
  // The culture of the language the game currently shows.
  static NumberCulture Current();
};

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

// One argument of a composite format: a number keeps its value so that a style can apply.
struct FormatArg {
  enum class Kind { Text, Signed, Unsigned, Float, Double };
  Kind kind = Kind::Text;
  std::string text;
  long long signedValue = 0;
  unsigned long long unsignedValue = 0;
  float floatValue = 0.0f;
  double doubleValue = 0.0;

  static FormatArg Text(std::string value) {
    FormatArg a;
    a.text = std::move(value);
    return a;
  }
};

FormatArg AnyToFormatArg(const std::any& value);

template <class T>
FormatArg ToFormatArg(const T& value) {
  FormatArg a;
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, char> || NamedEnum<T>) {
    a.text = ToText(value);
  } else if constexpr (std::is_enum_v<T>) {
    a.kind = FormatArg::Kind::Signed;
    a.signedValue = static_cast<long long>(value);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    a.kind = FormatArg::Kind::Signed;
    a.signedValue = value;
  } else if constexpr (std::is_integral_v<T>) {
    a.kind = FormatArg::Kind::Unsigned;
    a.unsignedValue = value;
  } else if constexpr (std::is_same_v<T, float>) {
    a.kind = FormatArg::Kind::Float;
    a.floatValue = value;
  } else if constexpr (std::is_floating_point_v<T>) {
    a.kind = FormatArg::Kind::Double;
    a.doubleValue = static_cast<double>(value);
  } else if constexpr (std::is_same_v<T, std::any>) {
    return AnyToFormatArg(value);
  } else {
    a.text = ToText(value);
  }
  return a;
}

std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args,
                       const NumberCulture& culture = NumberCulture::Invariant());

// Arguments that are already text (styles have nothing to work on).
std::string FormatTexts(std::string_view format, const std::vector<std::string>& args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  return FormatArgs(format, std::vector<FormatArg>{ToFormatArg(args)...});
}

template <class... Args>
std::string FormatWith(const NumberCulture& culture, std::string_view format, const Args&... args) {
  return FormatArgs(format, std::vector<FormatArg>{ToFormatArg(args)...}, culture);
}

}  // namespace QuorTools
