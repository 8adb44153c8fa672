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
#include "shell/settings/settings_popup.h"

namespace Tranquo::Settings {

// A text that shows a term in the current language and follows language changes: the object's
// interface text, or its world text when it has one.
class TermText : public engine::Component {
 public:
  std::string term;
  void Write();

  // Gives the object a TermText showing `term`, written at once.
  static TermText& Show(engine::GameObject& object, std::string term);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
};

struct SettingsPopups {
  UI::SettingPopup::SettingPopup* settings = nullptr;
  UI::CheatPopup::CheatPopup* cheat = nullptr;
};

// Builds both popups (inactive) under `canvas` and registers them in `ui`.
SettingsPopups BuildSettingsPopups(engine::GameObject& canvas, UI::UIManager& ui);

// GraphicSystem and LanguageSystem on one persistent object, made when there is none (making it
// applies the saved graphics preset).
void EnsureSettingsSystems(engine::Engine& engine);

// Moves a popup window (and its shadow and show/hide places) down into the band between the
// medium-rectangle ad at the top of the screen and the banner at the bottom.
void LowerBelowMrec(Home::Art::Window& w);

namespace Art {
engine::SpritePtr SwitchOnSprite();
engine::SpritePtr SwitchOffSprite();
engine::SpritePtr LanguageFlag(const std::string& code);
}  // namespace Art

}  // namespace Tranquo::Settings
