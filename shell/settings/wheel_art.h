#pragma once
// The lucky wheel popup and the new-item popup as a player sees them: a pastel wheel of seven
// wedges under a pointer, the spin button with its ad badge, and the prize card.

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "shell/home/ui_manager.h"
#include "shell/settings/lucky_wheel.h"

namespace Tranquo::Settings {

struct WheelPopups {
  UI::LuckyWheelPopup::LuckyWheelPopup* wheel = nullptr;
  UI::NewItemPopup::NewItemPopup* newItem = nullptr;
};

// Builds both popups (inactive) under `canvas`, with the wheel's seven prizes, and registers them.
WheelPopups BuildWheelPopups(engine::GameObject& canvas, UI::UIManager& ui);

namespace Art {
engine::SpritePtr WedgeSprite();
engine::SpritePtr PointerSprite();
// The picture of a prize that is an item rather than a game (the dentist's dog and shark); null
// for the others, which show their game's icon.
engine::SpritePtr PrizePicture(QuorTools::LuckyWheelRewardId id);
}  // namespace Art

}  // namespace Tranquo::Settings
