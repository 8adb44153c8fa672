#pragma once
// The settings popup and the developer panel as a player sees them: a window of switch rows
// (sound, music, vibration), the High/Low graphics choice, the language drop-down with flags and
// the version line; the developer panel with its four switches and two number fields. Also the
// two scene singletons that apply the graphics preset and change the language.

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/text.h"
#include "shell/home/home_art.h"
#include "shell/home/ui_manager.h"
#include "shell/icon_painter.h"
#include "shell/settings/settings_popup.h"

namespace Tranquo::Settings {

using Home::Art::TermText;

struct SettingsPopups {
  UI::SettingPopup::SettingPopup* settings = nullptr;
  UI::CheatPopup::CheatPopup* cheat = nullptr;
};

// Builds both popups (inactive) under `canvas` and registers them in `ui`.
SettingsPopups BuildSettingsPopups(engine::GameObject& canvas, UI::UIManager& ui);

// GraphicSystem and LanguageSystem on one persistent object, made when there is none (making it
// applies the saved graphics preset).
void EnsureSettingsSystems(engine::Engine& engine);

namespace Art {
engine::SpritePtr SwitchOnSprite();
engine::SpritePtr SwitchOffSprite();
engine::SpritePtr LanguageFlag(const std::string& code);
// What the flag is painted from.
IconRecipe LanguageFlagRecipe(const std::string& code);
}  // namespace Art

}  // namespace Tranquo::Settings
