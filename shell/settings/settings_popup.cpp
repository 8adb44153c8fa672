/*
 * Keeps the settings widgets and the saved values in StaticVariables in step. A switch being
 * enabled loads its saved value into its SmoothToggle and only then starts listening; a later
 * change runs SwitchBase::OnChanged, which redraws the switch, lets the subclass's Act flip the
 * saved value and gives feedback. The graphics and language controls also load without notifying,
 * then write through GraphicSystem and LanguageSystem. SettingPopup ties an MREC ad and a bus
 * event to its showing and hiding, and counts the taps that open the cheat popup held by
 * UIManager. Listeners live from OnEnable to OnDisable, and those that call back into a component
 * hold it weakly, so a late call finds nothing and returns.
 */
#include "shell/settings/settings_popup.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/locale/localization.h"
#include "engine/render/quality.h"
#include "engine/tween/shortcuts.h"
#include "services/kz_interface.h"
#include "shell/home/audio_systems.h"
#include "shell/home/home_ads.h"
#include "shell/home/ui_manager.h"
#include "shell/keep_object.h"
#include "toolkit/enum_names.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

using QuorTools::StaticVariables;

// ---------------------------------------------------------------- graphics and language

namespace Zorblax::System {

int GraphicSystem::QualityLevel() { return engine::QualitySettings::level(); }

// Goes through the same path as a player's choice, so enabling also writes the loaded preset back
// unchanged.
void GraphicSystem::OnEnable() { ChangeGraphicPreset(StaticVariables::CurrentGraphicPreset()); }

void GraphicSystem::ChangeGraphicPreset(GraphicPreset preset) {
  StaticVariables::SetCurrentGraphicPreset(preset);
  // The enum's number is used directly as the quality level, so the order of GraphicPreset must
  // match the engine's list of levels.
  engine::QualitySettings::SetLevel(static_cast<int>(preset));
  if (preset == GraphicPreset::High) engine::Time::SetTargetFrameRate(60);
  if (preset == GraphicPreset::Low) engine::Time::SetTargetFrameRate(30);
  engine::Log::Info("<color=yellow>Quality setting now:</color> ", QuorTools::EnumName(preset),
                    ", <color=yellow>Target framerate:</color> ", engine::Time::targetFrameRate());
}

}  // namespace Zorblax::System

namespace Tranquo {

// The position in this list is the language's index throughout: the drop-down's options, its flags
// and ChangeLanguage all count in this order.
std::vector<std::string> LanguageSystem::AllLanguages() {
  std::vector<std::string> out;
  for (const engine::Language& l : engine::Localization::Languages()) out.push_back(l.code);
  return out;
}

// A code the localisation doesn't list comes back as it is, so a label shows the bare code rather
// than nothing.
std::string LanguageSystem::OwnName(const std::string& code) {
  for (const engine::Language& l : engine::Localization::Languages()) {
    if (l.code == code) return l.name;
  }
  return code;
}

void LanguageSystem::ChangeLanguage(int index) {
  const std::vector<std::string> all = AllLanguages();
  if (index < 0 || index >= static_cast<int>(all.size())) return;
  StaticVariables::SetCurrentLanguage(all[static_cast<std::size_t>(index)]);
}

}  // namespace Tranquo

namespace Tranquo::UI::SettingPopup {

using engine::ui::Toggle;

// ---------------------------------------------------------------- the animated switch

Toggle* SmoothToggle::ThisToggle() {
  if (!toggle.get()) toggle = gameObject().GetComponent<Toggle>();
  return toggle.get();
}

bool SmoothToggle::IsOn() {
  Toggle* t = ThisToggle();
  return t && t->isOn();
}

void SmoothToggle::SetIsOn(bool value) {
  if (Toggle* t = ThisToggle()) t->SetIsOn(value);
}

// Null when there is no widget, so a caller must test the pointer before adding a listener.
engine::Event<bool>* SmoothToggle::OnValueChanged() {
  Toggle* t = ThisToggle();
  return t ? &t->onValueChanged : nullptr;
}

// Redraws from the widget's present state, so the widget must already hold the new value. Only the
// knob is animated; the background and text change at once.
void SmoothToggle::SetVisual(bool hasAnimation) {
  const bool isOn = IsOn();
  if (engine::ui::RectTransform* knob = CheckMark.get()) {
    const glm::vec2 target = isOn ? checkMarkOnPosition : checkMarkOffPosition;
    // Stops a slide still running, whichever way the knob moves next. Otherwise the old tween
    // would go on writing positions and pull the knob back after a quick second tap or a jump
    // without animation.
    if (knobTween_.IsActive()) knobTween_.Kill();
    if (hasAnimation) {
      // The tween can outlive the knob, so both callbacks reach it through a weak handle and do
      // nothing to a knob that is gone.
      engine::Weak<engine::ui::RectTransform> weak(knob);
      knobTween_ = engine::Tweens::To([weak] { return weak.get() ? weak->anchoredPosition() : glm::vec2(0.0f); },
                                      [weak](glm::vec2 v) {
                                        if (auto* k = weak.get()) k->SetAnchoredPosition(v);
                                      },
                                      target, 0.2f)
                       .SetTarget(&knob->gameObject());
    } else {
      knob->SetAnchoredPosition(target);
    }
  }
  if (engine::ui::Image* back = backgroundImage.get()) back->sprite = isOn ? onBackgroundImage : offBackgroundImage;
  UpdateStatusText();
}

void SmoothToggle::UpdateStatusText() {
  if (engine::ui::Text* t = statusText.get()) {
    t->text = engine::Localization::ToUpper(engine::Localization::Translate(IsOn() ? on : off));
  }
}

// Only changes are heard here; the text isn't written. SwitchBase::OnEnable does that through
// SetVisual, which also catches a language change made while the switch was inactive.
void SmoothToggle::OnEnable() {
  engine::Weak<SmoothToggle> self(this);
  languageListener_ = engine::Localization::AddLanguageChanged([self](const std::string&) {
    if (SmoothToggle* me = self.get()) me->UpdateStatusText();
  });
}

void SmoothToggle::OnDisable() {
  engine::Localization::RemoveLanguageChanged(languageListener_);
  languageListener_ = 0;
}

// ---------------------------------------------------------------- the switches

void SwitchBase::OnEnable() {
  SmoothToggle* st = smoothToggle.get();
  if (!st) st = gameObject().GetComponent<SmoothToggle>();
  if (!st) return;
  // Keeps the component found on this object, since OnChanged redraws through this handle.
  smoothToggle = st;
  // Must come before the listener is added. SetIsOn notifies, and a listener already in place
  // would run Act and flip the very value being loaded: saved on would become off just by opening
  // the popup.
  st->SetIsOn(Saved());
  st->SetVisual(false);
  if (Toggle* t = st->ThisToggle()) {
    engine::Weak<SwitchBase> self(this);
    listener_ = t->onValueChanged.AddListener([self](bool) {
      if (SwitchBase* me = self.get()) me->OnChanged();
    });
    // Remembers the exact widget listened to, so OnDisable removes the listener from that one even
    // if smoothToggle has been pointed elsewhere since.
    listening_ = t;
  }
}

void SwitchBase::OnDisable() {
  if (Toggle* t = listening_.get()) t->onValueChanged.RemoveListener(listener_);
  listening_ = nullptr;
  listener_ = 0;
}

// The new widget value isn't passed on: Act works from the saved value alone. The redraw comes
// first and reads the widget.
void SwitchBase::OnChanged() {
  if (SmoothToggle* st = smoothToggle.get()) st->SetVisual(true);
  Act();
  UIFeedback();
}

bool SoundToggle::Saved() const { return StaticVariables::IsSoundOn(); }
void SoundToggle::Act() {
  if (SoundSystem* s = SoundSystem::Instance()) {
    s->ToggleSound();
  } else {
    // Without a SoundSystem in the scene the saved value is flipped here, so the switch still
    // takes effect. The music and vibration switches fall back in the same way.
    StaticVariables::SetIsSoundOn(!StaticVariables::IsSoundOn());
  }
}

bool MusicToggle::Saved() const { return StaticVariables::IsMusicOn(); }
void MusicToggle::Act() {
  if (MusicSystem* m = MusicSystem::Instance()) {
    m->ToggeMusic();
  } else {
    StaticVariables::SetIsMusicOn(!StaticVariables::IsMusicOn());
  }
}

bool VibrationToggle::Saved() const { return StaticVariables::IsVibrationOn(); }
void VibrationToggle::Act() {
  if (VibrationSystem* v = VibrationSystem::Instance()) {
    v->ToggeVibration();
  } else {
    StaticVariables::SetIsVibrationOn(!StaticVariables::IsVibrationOn());
  }
}

bool DebugToggle::Saved() const { return StaticVariables::IsShowDebug(); }
// The new value is worked out once and used for both the profile and the live object, so the two
// agree. When the kept object or its console is absent, only the saved value changes.
void DebugToggle::Act() {
  const bool value = !StaticVariables::IsShowDebug();
  StaticVariables::SetIsShowDebug(value);
  if (KeepOpject* keep = KeepOpject::Instance()) {
    if (engine::GameObject* g = keep->ingameDebug.get()) g->SetActive(value);
  }
}

bool FpsToggle::Saved() const { return StaticVariables::IsShowFps(); }
void FpsToggle::Act() {
  const bool value = !StaticVariables::IsShowFps();
  StaticVariables::SetIsShowFps(value);
  if (KeepOpject* keep = KeepOpject::Instance()) {
    if (engine::GameObject* g = keep->fpsText.get()) g->SetActive(value);
  }
}

bool MaxMediaToggle::Saved() const { return StaticVariables::IsShowMaxMediationDebug(); }
void MaxMediaToggle::Act() { StaticVariables::SetIsShowMaxMediationDebug(!StaticVariables::IsShowMaxMediationDebug()); }

bool NoAdsToggle::Saved() const { return StaticVariables::IsCheatNoAd(); }
void NoAdsToggle::Act() {
  StaticVariables::SetIsCheatNoAd(!StaticVariables::IsCheatNoAd());
  // Runs on a flip in either direction: the banner and the MREC already on screen are taken down
  // after the flag is saved.
  if (Kz_Interface* facade = Kz_Interface::current()) facade->DestroyBanner();
  HomeAds::Get().DestroyMREC();
}

// ---------------------------------------------------------------- graphics, language, version

void GraphicToggles::Mirror() {
  const bool high = StaticVariables::CurrentGraphicPreset() == QuorTools::GraphicPreset::High;
  if (Toggle* t = toggleHigh.get()) t->SetIsOnWithoutNotify(high);
  if (Toggle* t = toggleLow.get()) t->SetIsOnWithoutNotify(!high);
}

void GraphicToggles::OnEnable() { Mirror(); }

// Mirrors again before applying, because _OnGraphicValue takes its preset from the toggles and
// would save whatever they happened to show.
void GraphicToggles::Start() {
  Mirror();
  _OnGraphicValue();
}

// Reads the toggles rather than an argument, testing High first. With neither on, or with no
// GraphicSystem, the preset stays as it is.
void GraphicToggles::_OnGraphicValue() {
  auto* system = Zorblax::System::GraphicSystem::Instance();
  if (!system) return;
  if (Toggle* t = toggleHigh.get(); t && t->isOn()) {
    system->ChangeGraphicPreset(QuorTools::GraphicPreset::High);
  } else if (Toggle* l = toggleLow.get(); l && l->isOn()) {
    system->ChangeGraphicPreset(QuorTools::GraphicPreset::Low);
  }
}

void LanguageSwitcherDropdown::OnEnable() {
  // Fills the list before the listener is added, so rebuilding the options can't reach
  // DropdownOnValueChange.
  Init();
  if (engine::ui::Dropdown* d = languageSwitcherDropdown.get()) {
    engine::Weak<LanguageSwitcherDropdown> self(this);
    listener_ = d->onValueChanged.AddListener([self](int i) {
      if (LanguageSwitcherDropdown* me = self.get()) me->DropdownOnValueChange(i);
    });
  }
}

void LanguageSwitcherDropdown::OnDisable() {
  if (engine::ui::Dropdown* d = languageSwitcherDropdown.get()) d->onValueChanged.RemoveListener(listener_);
  listener_ = 0;
}

// Rebuilds the options from scratch, so it can be run again each time the object is enabled
// without doubling entries. A saved language missing from the list selects nothing here and leaves
// the label alone.
void LanguageSwitcherDropdown::Init() {
  engine::ui::Dropdown* d = languageSwitcherDropdown.get();
  if (!d) return;
  d->ClearOptions();
  const std::vector<std::string> all = LanguageSystem::AllLanguages();
  std::vector<engine::ui::Dropdown::OptionData> options;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Flags are matched by index alone, so they must be in AllLanguages order. With 10 languages
    // and 8 flags, entries 8 and 9 get no sprite.
    options.push_back({LanguageSystem::OwnName(all[i]), i < flags.size() ? flags[i] : nullptr});
  }
  d->AddOptions(options);
  const std::string current = StaticVariables::CurrentLanguage();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] != current) continue;
    d->SetValueWithoutNotify(static_cast<int>(i));
    d->RefreshShownValue();
    SetFakeTitle(static_cast<int>(i));
  }
}

void LanguageSwitcherDropdown::OnPointerClick(engine::PointerEventData&) {
  engine::ui::Dropdown* d = languageSwitcherDropdown.get();
  if (!d || !d->IsInteractable()) return;
  UIFeedback();
  const std::vector<std::string> all = LanguageSystem::AllLanguages();
  const int shown = d->value();
  // Catches the case where the drop-down and the profile agree but the localisation runs in
  // another language, say "fr" shown and saved while "en" is in force. Writing the saved language
  // again brings it into force.
  if (shown >= 0 && shown < static_cast<int>(all.size()) && all[static_cast<std::size_t>(shown)] == StaticVariables::CurrentLanguage() &&
      engine::Localization::CurrentLanguage() != StaticVariables::CurrentLanguage()) {
    StaticVariables::SetCurrentLanguage(all[static_cast<std::size_t>(shown)]);
  }
}

void LanguageSwitcherDropdown::SetFakeTitle(int i) {
  const std::vector<std::string> all = LanguageSystem::AllLanguages();
  if (i < 0 || i >= static_cast<int>(all.size())) return;
  if (engine::ui::Text* t = fakeLabel.get()) t->text = LanguageSystem::OwnName(all[static_cast<std::size_t>(i)]);
}

// The option index is used as the language index, which holds because Init adds the options in
// AllLanguages order. Without a LanguageSystem the same bounds check and save are done here.
void LanguageSwitcherDropdown::DropdownOnValueChange(int i) {
  if (LanguageSystem* l = LanguageSystem::Instance()) {
    l->ChangeLanguage(i);
  } else {
    const std::vector<std::string> all = LanguageSystem::AllLanguages();
    if (i >= 0 && i < static_cast<int>(all.size())) StaticVariables::SetCurrentLanguage(all[static_cast<std::size_t>(i)]);
  }
  UIFeedback();
  SetFakeTitle(i);
}

void VersionText::Write() {
  if (!text.get()) text = gameObject().GetComponent<engine::ui::Text>();
  if (engine::ui::Text* t = text.get()) {
    t->text = engine::Localization::Translate("Version") + " " + engine::Device::ApplicationVersion();
  }
}

void VersionText::OnEnable() {
  engine::Weak<VersionText> self(this);
  languageListener_ = engine::Localization::AddLanguageChanged([self](const std::string&) {
    if (VersionText* me = self.get()) me->Write();
  });
  // Adding the listener writes nothing by itself, so the line is written once now; this also picks
  // up a language change made while the object was inactive.
  Write();
}

void VersionText::OnDisable() {
  engine::Localization::RemoveLanguageChanged(languageListener_);
  languageListener_ = 0;
}

// ---------------------------------------------------------------- the popup

CheatSequence CheatSequence::Load() {
  CheatSequence s;
  std::optional<std::string> text = engine::Assets::ReadText("config/developer.json");
  if (!text) return s;
  // The false argument turns off exceptions: malformed text gives a discarded value, which fails
  // the is_object test below and leaves the defaults.
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object() || !j.contains("panelTaps") || !j["panelTaps"].is_array() || j["panelTaps"].size() != 2) return s;
  const nlohmann::json& taps = j["panelTaps"];
  if (!taps[0].is_number_integer() || !taps[1].is_number_integer()) return s;
  const int a = taps[0].get<int>();
  const int b = taps[1].get<int>();
  // A zero must not pass: with a first count of 0, CheatConfirmStep2 would never find too few
  // first taps, and the second button alone would open the panel.
  if (a < 1 || b < 1 || a > 100 || b > 100) return s;
  s.step1 = a;
  s.step2 = b;
  return s;
}

void SettingPopup::DoShow(ShowArgs& args) {
  PopupBase::DoShow(args);
  HomeAds::Get().ShowMRec();
  // Sent after the base class has run, so IsShow() reports the state it left, not the one before.
  QuorTools::EventDispatcher::instance().Dispatch(QuorTools::EventName::OnSettingPopupOpened, std::any(IsShow()));
  if (engine::ui::GridLayoutGroup* grid = gridLayoutGroup.get()) grid->spacing = {0.0f, 75.05f};
}

void SettingPopup::DoHide(bool hasAnimation) {
  PopupBase::DoHide(hasAnimation);
  QuorTools::EventDispatcher::instance().Dispatch(QuorTools::EventName::OnSettingPopupOpened, std::any(false));
  // A half-finished tap sequence doesn't survive closing the popup.
  step1Count = step2Count = 0;
  UIManager* ui = UIManager::Instance();
  // The MREC stays up when the UI manager's isMrec flag is set; with no manager it is destroyed.
  if (!ui || !ui->isMrec) HomeAds::Get().DestroyMREC();
}

// With a share of 5, five taps bring the count to 5, and a sixth clears it and counts as the first
// of a new run, leaving 1. The run is then four taps short again.
void SettingPopup::CheatConfirmStep1() {
  // Taps on the first button past its share, or after the second has started, start again.
  if (step2Count > 0 || step1Count >= sequence.step1) {
    step2Count = 0;
    step1Count = 0;
  }
  ++step1Count;
}

// With the default 5 and 3, the second button counts only once the first stands at 5, and its
// third tap opens the panel. A tap that comes too early clears both counts.
void SettingPopup::CheatConfirmStep2() {
  if (step1Count < sequence.step1) {
    step1Count = step2Count = 0;
    return;
  }
  if (++step2Count < sequence.step2) return;
  // Cleared before the panel is shown, so opening it again takes the whole sequence.
  step1Count = step2Count = 0;
  UIManager* ui = UIManager::Instance();
  if (PopupBase* cheat = ui ? ui->cheatPopup.get() : nullptr) cheat->Show();
}

void SettingPopup::OnEnable() {
  PopupBase::OnEnable();
  engine::Weak<SettingPopup> self(this);
  if (engine::ui::Button* b = cheatConfirmButton1.get()) {
    listener1_ = b->onClick.AddListener([self] {
      if (SettingPopup* me = self.get()) me->CheatConfirmStep1();
    });
  }
  if (engine::ui::Button* b = cheatConfirmButton2.get()) {
    listener2_ = b->onClick.AddListener([self] {
      if (SettingPopup* me = self.get()) me->CheatConfirmStep2();
    });
  }
}

// Undoes OnEnable in reverse: the popup's own listeners go first, the base class last.
void SettingPopup::OnDisable() {
  if (engine::ui::Button* b = cheatConfirmButton1.get()) b->onClick.RemoveListener(listener1_);
  if (engine::ui::Button* b = cheatConfirmButton2.get()) b->onClick.RemoveListener(listener2_);
  listener1_ = listener2_ = 0;
  PopupBase::OnDisable();
}

}  // namespace Tranquo::UI::SettingPopup

namespace Tranquo::UI::CheatPopup {

// Rejected text leaves the saved count untouched. "12" sets 12; "12a" stops before the end, " 5"
// and "+5" don't parse, since from_chars skips no spaces and takes no plus sign, and "99999999999"
// is out of range for an int.
void EditCountBoxInputField::OnSubmit(const std::string& text) {
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || text.empty()) return;
  StaticVariables::SetCountTurnOpenBox(value);
}

void EditCountBoxInputField::OnEnable() {
  if (!inputField.get()) inputField = gameObject().GetComponent<engine::ui::InputField>();
  if (engine::ui::InputField* f = inputField.get()) {
    engine::Weak<EditCountBoxInputField> self(this);
    listener_ = f->onSubmit.AddListener([self](const std::string& t) {
      if (EditCountBoxInputField* me = self.get()) me->OnSubmit(t);
    });
  }
}

void EditCountBoxInputField::OnDisable() {
  if (engine::ui::InputField* f = inputField.get()) f->onSubmit.RemoveListener(listener_);
  listener_ = 0;
}

void EditLevelBoltInputField::OnEnable() {
  if (!inputField.get()) inputField = gameObject().GetComponent<engine::ui::InputField>();
  if (engine::ui::InputField* f = inputField.get()) listener_ = f->onSubmit.AddListener([](const std::string&) {});
}

void EditLevelBoltInputField::OnDisable() {
  if (engine::ui::InputField* f = inputField.get()) f->onSubmit.RemoveListener(listener_);
  listener_ = 0;
}

}  // namespace Tranquo::UI::CheatPopup
