#pragma once
// Name tables of enumerations. Enumeration names are wire text: ids are saved as numbers, but
// their names form ad placements ("REWARD_" + name), record texts and lookups by name. Each
// enumeration specialises EnumTable with its values in declaration order:
//
//   template <> struct EnumTable<MoneyId> {
//     static constexpr EnumEntry<MoneyId> entries[] = {{MoneyId::None, "None"}, ...};
//   };
//
// A value without a name (a number the enumeration does not declare) prints as its decimal
// number, as it is stored.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace QuorTools {

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

template <class E>
struct EnumTable;  // specialised per enumeration

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumTable<E>::entries; };

template <NamedEnum E>
constexpr int EnumNumber(E value) {
  return static_cast<int>(value);
}

// The name of a value, or empty when the value has none. The first entry wins for an alias.
template <NamedEnum E>
constexpr std::string_view EnumNameOrEmpty(E value) {
  for (const auto& e : EnumTable<E>::entries) {
    if (e.value == value) return e.name;
  }
  return {};
}

// The name of a value; a value without a name gives its decimal number.
template <NamedEnum E>
std::string EnumName(E value) {
  std::string_view name = EnumNameOrEmpty(value);
  if (!name.empty()) return std::string(name);
  return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

// The value of a name (exact, case-sensitive), or nothing.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& e : EnumTable<E>::entries) {
    if (e.name == name) return e.value;
  }
  return std::nullopt;
}

template <NamedEnum E>
constexpr bool EnumIsDefined(E value) {
  return !EnumNameOrEmpty(value).empty();
}

template <NamedEnum E>
constexpr std::size_t EnumCount() {
  return std::size(EnumTable<E>::entries);
}

// Every declared value in ascending order of value (each value once).
template <NamedEnum E>
std::vector<E> EnumValues() {
  std::vector<E> out;
  out.reserve(EnumCount<E>());
  for (const auto& e : EnumTable<E>::entries) out.push_back(e.value);
  std::sort(out.begin(), out.end(), [](E a, E b) {
    using U = std::underlying_type_t<E>;
    return static_cast<U>(a) < static_cast<U>(b);
  });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace QuorTools
