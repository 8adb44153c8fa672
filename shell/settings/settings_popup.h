#pragma once
// The settings popup: the player's switches (sound, music, vibration), the graphics choice, the
// language drop-down and the version line; opening and closing it pauses and resumes the running
// mini-game through the bus (OnSettingPopupOpened). A hidden tap sequence on two hidden buttons
// opens the developer panel, whose switches turn on the debug console, the frame-rate text, the
// mediation debugger and a no-ads mode, and whose field sets the number of blind boxes.
//
// Every switch mirrors a saved profile value: it is set from the profile each time it becomes
// active (without acting), and a change flips the saved value, whatever the widget says.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/handle.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "shell/home/popup_base.h"
#include "toolkit/game_ids.h"
#include "toolkit/singleton.h"

namespace Zorblax::System {

using QuorTools::GraphicPreset;

// Applies the saved graphics preset when it becomes active, and every change.
class GraphicSystem : public QuorTools::Singleton<GraphicSystem> {
 public:
  // The quality level in force (the preset's number): below High a window draws without
  // multisampling.
  static int QualityLevel();
  // Saves the preset, sets the quality level and the target frame rate (High 60, Low 30, None
  // unchanged) and logs them.
  void ChangeGraphicPreset(GraphicPreset preset);

 protected:
  void OnEnable() override;
};

}  // namespace Zorblax::System

namespace Tranquo {

class LanguageSystem : public QuorTools::Singleton<LanguageSystem> {
 public:
  // The language codes the localisation offers, in its order.
  static std::vector<std::string> AllLanguages();
  // The language's name in that language.
  static std::string OwnName(const std::string& code);
  // Saves the language at that index and switches to it; an index out of range changes nothing.
  void ChangeLanguage(int index);
};

}  // namespace Tranquo

namespace Tranquo::UI::SettingPopup {

// An animated on/off switch over a toggle widget: the knob slides between two anchors, the
// background and the ON/OFF text follow.
class SmoothToggle : public engine::Component {
 public:
  engine::Weak<engine::ui::Toggle> toggle;  // taken from this object when empty
  engine::Weak<engine::ui::RectTransform> CheckMark;
  glm::vec2 checkMarkOnPosition{0.0f, 0.0f};
  glm::vec2 checkMarkOffPosition{0.0f, 0.0f};
  engine::Weak<engine::ui::Image> backgroundImage;
  engine::SpritePtr onBackgroundImage;
  engine::SpritePtr offBackgroundImage;
  engine::Weak<engine::ui::Text> statusText;
  std::string on = "On";    // terms
  std::string off = "Off";

  engine::ui::Toggle* ThisToggle();
  bool IsOn();
  // Writing it runs the widget's change notification.
  void SetIsOn(bool value);
  engine::Event<bool>* OnValueChanged();

  void SetVisual(bool hasAnimation);
  void UpdateStatusText();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int languageListener_ = 0;
  engine::Tween knobTween_;
};

// One switch of the popup: shows a saved value and flips it on a change.
class SwitchBase : public engine::Component {
 public:
  engine::Weak<SmoothToggle> smoothToggle;

 protected:
  virtual bool Saved() const = 0;
  virtual void Act() = 0;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChanged();
  int listener_ = 0;
  engine::Weak<engine::ui::Toggle> listening_;
};

class SoundToggle : public SwitchBase {
 protected:
  bool Saved() const override;
  void Act() override;
};
class MusicToggle : public SwitchBase {
 protected:
  bool Saved() const override;
  void Act() override;
};
class VibrationToggle : public SwitchBase {
 protected:
  bool Saved() const override;
  void Act() override;
};
class DebugToggle : public SwitchBase {
 protected:
  bool Saved() const override;
  void Act() override;
};
class FpsToggle : public SwitchBase {
 protected:
  bool Saved() const override;
  void Act() override;
};
class MaxMediaToggle : public SwitchBase {
 protected:
  bool Saved() const override;
  void Act() override;
};
class NoAdsToggle : public SwitchBase {
 protected:
  bool Saved() const override;
  void Act() override;
};

class GraphicToggles : public engine::Component {
 public:
  engine::Weak<engine::ui::Toggle> toggleHigh;
  engine::Weak<engine::ui::Toggle> toggleLow;

  void _OnGraphicValue();

 protected:
  // The toggles mirror the saved preset as soon as the popup is active, before their group's
  // start would switch the first one on and save High.
  void OnEnable() override;
  void Start() override;

 private:
  void Mirror();
};

// Sits on the drop-down itself, so it hears the clicks that open its list.
class LanguageSwitcherDropdown : public engine::Component, public engine::IPointerClickHandler {
 public:
  engine::Weak<engine::ui::Dropdown> languageSwitcherDropdown;
  std::vector<engine::SpritePtr> flags;
  engine::Weak<engine::ui::Text> fakeLabel;

  void Init();
  void SetFakeTitle(int i);
  void DropdownOnValueChange(int i);
  // A click that opens the list: the click and a light pulse; the language shown is the one in
  // force from then on.
  void OnPointerClick(engine::PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
};

class VersionText : public engine::Component {
 public:
  engine::Weak<engine::ui::Text> text;  // taken from this object when empty
  void Write();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int languageListener_ = 0;
};

// The hidden sequence that opens the developer panel: so many taps on the first hidden button,
// then so many on the second (a tap out of turn starts it again). Read from
// config/developer.json ({"panelTaps": [first, second]}); 5 and 3 when missing.
struct CheatSequence {
  int step1 = 5;
  int step2 = 3;
  static CheatSequence Load();
};

class SettingPopup : public PopupBase {
 public:
  engine::Weak<engine::ui::Button> cheatConfirmButton1;
  engine::Weak<engine::ui::Button> cheatConfirmButton2;
  engine::Weak<engine::ui::GridLayoutGroup> gridLayoutGroup;
  int step1Count = 0;
  int step2Count = 0;
  CheatSequence sequence = CheatSequence::Load();

  void CheatConfirmStep1();
  void CheatConfirmStep2();

 protected:
  void DoShow(ShowArgs& args) override;
  void DoHide(bool hasAnimation) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener1_ = 0;
  int listener2_ = 0;
};

}  // namespace Tranquo::UI::SettingPopup

namespace Tranquo::UI::CheatPopup {

class CheatPopup : public PopupBase {};

class EditCountBoxInputField : public engine::Component {
 public:
  engine::Weak<engine::ui::InputField> inputField;
  // Sets CountTurnOpenBox when the text is a whole 32-bit number.
  void OnSubmit(const std::string& text);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
};

class EditLevelBoltInputField : public engine::Component {
 public:
  engine::Weak<engine::ui::InputField> inputField;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
};

}  // namespace Tranquo::UI::CheatPopup
