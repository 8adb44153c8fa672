#pragma once
// One entry of the mini-game catalogue and the enumerations that describe it.

#include <memory>
#include <string>

#include "engine/assets/json_io.h"
#include "engine/render/sprite.h"
#include "shell/icon_painter.h"
#include "toolkit/enum_names.h"
#include "toolkit/game_ids.h"

namespace Tranquo {

using QuorTools::MiniGameId;

// The ribbon on a shelf tile.
enum class MiniGameTag : int { None = 0, New = 1, Special = 2, Hot = 3, Best = 4 };

// The kind of game, used to offer a similar locked game.
enum class MiniGameType : int {
  None = 0, PopIt = 1, Lucky = 2, Slice = 3, Puzzle = 4, Throw = 5, Ball1 = 6, Ball2 = 7, Smash = 8,
  Decor = 9, Sort = 10, Toy1 = 11, Toy2 = 12, Music = 13, Slime = 14, Toy3 = 15, Multi = 16,
};

// The shelf tabs.
enum class TypeGameCategory : int { Top = 0, _1Player = 1, _2Player = 2, _3DGames = 3, _2DGames = 4, All = 5 };

class MiniGameData {
 public:
  engine::SpritePtr iconGame;  // painted from `icon` on first use of IconGame()
  MiniGameId iD = MiniGameId::None;
  std::string sceneName;
  bool isFree = true;
  bool is2Player = false;
  bool is2D = false;
  bool isUseMiniGameHomePopup = true;
  MiniGameTag tag = MiniGameTag::None;
  MiniGameType type = MiniGameType::None;
  // The tile's title (a localisation term) and the icon's drawing.
  std::string displayName;
  IconRecipe icon;

  // The icon sprite (painted once).
  const engine::SpritePtr& IconGame();
  // Registers this entry in the catalogue at the index (-1: at the end).
  void AddToList(int index);
};

// Reads an entry; ids and enumerations may be given by name or number. Nothing (and the reason)
// when a member is present but unreadable.
std::shared_ptr<MiniGameData> ReadMiniGameData(const engine::Json& json, std::string* error = nullptr);

// Reads an enumeration member given by name or number; false when present but unreadable.
template <QuorTools::NamedEnum E>
bool ReadEnumMember(const engine::Json& j, const char* name, E& out) {
  auto it = j.find(name);
  if (it == j.end()) return true;
  if (it->is_string()) {
    auto v = QuorTools::EnumFromName<E>(it->template get<std::string>());
    if (!v) return false;
    out = *v;
    return true;
  }
  if (it->is_number_integer()) {
    out = static_cast<E>(it->template get<int>());
    return true;
  }
  return false;
}

// An enumeration value as the JSON member it is read from (its name, or its number when it has
// none).
template <QuorTools::NamedEnum E>
bool ReadEnumValue(const engine::Json& j, E& out) {
  if (j.is_string()) {
    auto v = QuorTools::EnumFromName<E>(j.template get<std::string>());
    if (!v) return false;
    out = *v;
    return true;
  }
  if (j.is_number_integer()) {
    out = static_cast<E>(j.template get<int>());
    return true;
  }
  return false;
}

}  // namespace Tranquo

namespace QuorTools {

template <>
struct EnumTable<Tranquo::MiniGameTag> {
  using E = Tranquo::MiniGameTag;
  static constexpr EnumEntry<E> entries[] = {
      {E::None, "None"}, {E::New, "New"}, {E::Special, "Special"}, {E::Hot, "Hot"}, {E::Best, "Best"},
  };
};

template <>
struct EnumTable<Tranquo::MiniGameType> {
  using E = Tranquo::MiniGameType;
  static constexpr EnumEntry<E> entries[] = {
      {E::None, "None"},   {E::PopIt, "PopIt"}, {E::Lucky, "Lucky"}, {E::Slice, "Slice"},
      {E::Puzzle, "Puzzle"}, {E::Throw, "Throw"}, {E::Ball1, "Ball1"}, {E::Ball2, "Ball2"},
      {E::Smash, "Smash"}, {E::Decor, "Decor"}, {E::Sort, "Sort"},   {E::Toy1, "Toy1"},
      {E::Toy2, "Toy2"},   {E::Music, "Music"}, {E::Slime, "Slime"}, {E::Toy3, "Toy3"},
      {E::Multi, "Multi"},
  };
};

template <>
struct EnumTable<Tranquo::TypeGameCategory> {
  using E = Tranquo::TypeGameCategory;
  static constexpr EnumEntry<E> entries[] = {
      {E::Top, "Top"},           {E::_1Player, "_1Player"}, {E::_2Player, "_2Player"},
      {E::_3DGames, "_3DGames"}, {E::_2DGames, "_2DGames"}, {E::All, "All"},
  };
};

}  // namespace QuorTools
