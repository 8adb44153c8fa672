#pragma once
// An item or game offered after an interstitial, handed to the offer popup. Games build item
// offers themselves (a locked item of their own chooser); the facade builds the game offers.

#include <functional>
#include <memory>
#include <string>

#include "engine/render/sprite.h"
#include "toolkit/enum_names.h"

enum class OfferType : int { None = 0, OfferItem = 1, OfferSimiliarGame = 2, OfferHotGame = 3 };

namespace QuorTools {
template <>
struct EnumTable<OfferType> {
  using E = OfferType;
  static constexpr EnumEntry<E> entries[] = {
      {E::None, "None"},
      {E::OfferItem, "OfferItem"},
      {E::OfferSimiliarGame, "OfferSimiliarGame"},
      {E::OfferHotGame, "OfferHotGame"},
  };
};
}  // namespace QuorTools

class OfferItemData {
 public:
  engine::SpritePtr icon;              // shown in the popup
  std::function<void()> acceptAction;  // run when the offer's rewarded ad granted its reward
  std::string itemId;                  // the item's enumeration name (a MiniGameId name for games)
  OfferType offerType = OfferType::None;
};

// Offers are passed around as shared records; none means no offer.
using OfferItemDataPtr = std::shared_ptr<OfferItemData>;
