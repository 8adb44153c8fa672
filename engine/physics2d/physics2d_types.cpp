/*
 * Converts the 2D physics enums to their names and back. Each enum has one constant table of value
 * and name pairs, and both directions scan that same table through two shared templates, so the
 * two cannot disagree. There is no state beyond these tables.
 */
#include "engine/physics2d/physics2d_types.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// Gives an empty view for a value without a row. The names are string literals, so the returned
// view stays valid for the whole run.
template <typename E, std::size_t N>
std::string_view NameIn(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
  for (const auto& [v, name] : table) {
    if (v == value) return name;
  }
  return {};
}

// The match is exact and case-sensitive: "dynamic" does not find "Dynamic" and gives nullopt.
template <typename E, std::size_t N>
std::optional<E> ValueIn(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view name) {
  for (const auto& [v, n] : table) {
    if (n == name) return v;
  }
  return std::nullopt;
}

// Keep the count equal to the number of rows: a surplus entry would be zero-filled, and an empty
// name would then resolve to the enumerator with value 0.
constexpr std::array<std::pair<RigidbodyType2D, std::string_view>, 3> kBodyTypes{{
    {RigidbodyType2D::Dynamic, "Dynamic"},
    {RigidbodyType2D::Kinematic, "Kinematic"},
    {RigidbodyType2D::Static, "Static"},
}};

constexpr std::array<std::pair<ForceMode2D, std::string_view>, 2> kForceModes{{
    {ForceMode2D::Force, "Force"},
    {ForceMode2D::Impulse, "Impulse"},
}};

constexpr std::array<std::pair<CapsuleDirection2D, std::string_view>, 2> kCapsuleDirections{{
    {CapsuleDirection2D::Vertical, "Vertical"},
    {CapsuleDirection2D::Horizontal, "Horizontal"},
}};

constexpr std::array<std::pair<RigidbodyConstraints2D, std::string_view>, 6> kConstraints{{
    {RigidbodyConstraints2D::None, "None"},
    {RigidbodyConstraints2D::FreezePositionX, "FreezePositionX"},
    {RigidbodyConstraints2D::FreezePositionY, "FreezePositionY"},
    {RigidbodyConstraints2D::FreezePosition, "FreezePosition"},
    {RigidbodyConstraints2D::FreezeRotation, "FreezeRotation"},
    {RigidbodyConstraints2D::FreezeAll, "FreezeAll"},
}};

}  // namespace

std::string_view RigidbodyType2DName(RigidbodyType2D type) { return NameIn(kBodyTypes, type); }
std::optional<RigidbodyType2D> RigidbodyType2DFromName(std::string_view name) { return ValueIn(kBodyTypes, name); }
std::string_view ForceMode2DName(ForceMode2D mode) { return NameIn(kForceModes, mode); }
std::optional<ForceMode2D> ForceMode2DFromName(std::string_view name) { return ValueIn(kForceModes, name); }
std::string_view CapsuleDirection2DName(CapsuleDirection2D direction) { return NameIn(kCapsuleDirections, direction); }
std::optional<CapsuleDirection2D> CapsuleDirection2DFromName(std::string_view name) {
  return ValueIn(kCapsuleDirections, name);
}
// Flags are looked up as one whole value. FreezePositionX | FreezePositionY is 3 and gives
// "FreezePosition", but FreezePositionX | FreezeRotation is 5, has no row and gives an empty name.
std::string_view RigidbodyConstraints2DName(RigidbodyConstraints2D flags) { return NameIn(kConstraints, flags); }
std::optional<RigidbodyConstraints2D> RigidbodyConstraints2DFromName(std::string_view name) {
  return ValueIn(kConstraints, name);
}

}  // namespace engine
