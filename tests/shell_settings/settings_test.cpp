// The settings popup: the pause event, the switches mirroring the profile, the medium-rectangle
// ad, the graphics preset, the language drop-down and version line, the developer sequence and
// the blind-box field.

#include <SDL.h>

#include <any>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/locale/localization.h"
#include "engine/render/quality.h"
#include "engine/sdk/haptics.h"
#include "shell/icon_painter.h"
#include "shell/keep_object.h"
#include "tests/shell_settings/settings_fixture.h"
#include "toolkit/enum_names.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

using namespace Tranquo;
using namespace Tranquo::UI::SettingPopup;
using QuorTools::StaticVariables;
using QuorTools::EventName;
using settings_test::SettingsTest;

// Exercises the settings popup and the developer panel by working their widgets and comparing the
// saved profile, the engine settings and the ad counters with what the widgets show. SetUp
// subscribes to the event sent when the popup opens or hides and collects its payloads in a static
// list that the tests read through Seen. Popups are shown and given a frame before their widgets
// are used, because the widgets take their state from the profile at that point. Tests that
// imitate a restart drop the cached values or rebuild the popups, then check that the saved choice
// comes back.
class SettingPopupTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    QuorTools::EventDispatcher::instance().AddListener(
        EventName::OnSettingPopupOpened, QuorTools::EventHandler::Of(+[](EventName, const std::any& p) {
          // The payload must hold exactly a bool: any_cast throws bad_any_cast for any other type,
          // even an int.
          Seen().push_back(std::any_cast<bool>(p));
        }));
    // The list is static and outlives a test, so entries from earlier tests in the same process
    // are dropped here.
    Seen().clear();
  }
  // The handler is a lambda turned into a plain function pointer by the unary plus, which rules
  // out captures. It cannot reach the fixture object, so the list has to be static.
  static std::vector<bool>& Seen() {
    static std::vector<bool> seen;
    return seen;
  }
  // Reads popups on each call, so it follows the new popup after a test rebuilds them; a reference
  // kept from before the rebuild would dangle.
  SettingPopup& Popup() { return *popups.settings; }
  std::string Status(SwitchBase* s) { return s->smoothToggle->statusText->text; }
};

// Sound starts off and music on, so a switch that acts while it is being synchronised is caught in
// either direction.
TEST_F(SettingPopupTest, ShowAndHideTellTheBusAndOpeningFlipsNoSwitch) {
  StaticVariables::SetIsSoundOn(false);
  StaticVariables::SetIsMusicOn(true);
  StaticVariables::SetIsVibrationOn(false);
  Popup().Show();
  Frame();
  EXPECT_EQ(Seen(), std::vector<bool>{true});
  EXPECT_FALSE(StaticVariables::IsSoundOn());
  EXPECT_TRUE(StaticVariables::IsMusicOn());
  EXPECT_FALSE(StaticVariables::IsVibrationOn());
  EXPECT_FALSE(Find<SoundToggle>(Popup().gameObject())->smoothToggle->IsOn());
  EXPECT_TRUE(Find<MusicToggle>(Popup().gameObject())->smoothToggle->IsOn());
  EXPECT_EQ(Status(Find<MusicToggle>(Popup().gameObject())), "ON");
  EXPECT_EQ(Status(Find<SoundToggle>(Popup().gameObject())), "OFF");
  EXPECT_FLOAT_EQ(Popup().gridLayoutGroup->spacing.y, 75.05f);
  Popup().Hide(false);
  // One event per call, in order: true from the Show above, false from this Hide.
  EXPECT_EQ(Seen(), (std::vector<bool>{true, false}));
  // Shown again after the profile changed elsewhere: the widgets follow, still without acting.
  StaticVariables::SetIsSoundOn(true);
  Popup().Show();
  Frame();
  EXPECT_TRUE(Find<SoundToggle>(Popup().gameObject())->smoothToggle->IsOn());
  EXPECT_TRUE(StaticVariables::IsSoundOn());
}

// With isMrec set, another popup is using the rectangle, so hiding the settings must leave it
// alone: 0 destroy calls instead of 1. Showing the settings asks for the rectangle in both cases.
TEST_F(SettingPopupTest, HidingLeavesTheMediumRectangleToTheModePopupThatHoldsIt) {
  struct Case {
    bool isMrec;
    int destroyed;
  };
  for (const Case c : {Case{false, 1}, Case{true, 0}}) {
    ads.mrecShown = ads.mrecDestroyed = 0;
    ui->isMrec = c.isMrec;
    Popup().Show();
    Frame();
    EXPECT_EQ(ads.mrecShown, 1);
    Popup().Hide(false);
    EXPECT_EQ(ads.mrecDestroyed, c.destroyed) << "isMrec " << c.isMrec;
  }
}

// Each switch flips its saved value once per change (the widget only mirrors it) and the knob
// and text follow.
TEST_F(SettingPopupTest, EverySwitchFlipsItsSavedValue) {
  struct Case {
    const char* name;
    // A function and not a pointer, so the lookup runs inside the loop, after both popups have
    // been shown and had a frame.
    std::function<SwitchBase*()> find;
    std::function<bool()> saved;
  };
  engine::GameObject& settings = Popup().gameObject();
  engine::GameObject& cheat = popups.cheat->gameObject();
  const std::vector<Case> cases = {
      {"sound", [&] { return Find<SoundToggle>(settings); }, [] { return StaticVariables::IsSoundOn(); }},
      {"music", [&] { return Find<MusicToggle>(settings); }, [] { return StaticVariables::IsMusicOn(); }},
      {"vibration", [&] { return Find<VibrationToggle>(settings); }, [] { return StaticVariables::IsVibrationOn(); }},
      {"debug", [&] { return Find<DebugToggle>(cheat); }, [] { return StaticVariables::IsShowDebug(); }},
      {"fps", [&] { return Find<FpsToggle>(cheat); }, [] { return StaticVariables::IsShowFps(); }},
      {"mediation", [&] { return Find<MaxMediaToggle>(cheat); },
       [] { return StaticVariables::IsShowMaxMediationDebug(); }},
      {"no ads", [&] { return Find<NoAdsToggle>(cheat); }, [] { return StaticVariables::IsCheatNoAd(); }},
  };
  Popup().Show();
  popups.cheat->Show();
  Frame();
  for (const Case& c : cases) {
    SwitchBase* s = c.find();
    ASSERT_NE(s, nullptr) << c.name;
    const bool before = c.saved();
    engine::ui::Toggle* t = s->smoothToggle->ThisToggle();
    t->SetIsOn(!t->isOn());
    // A switch that flipped the value twice for one change would end where it began and fail here.
    EXPECT_EQ(c.saved(), !before) << c.name;
    EXPECT_EQ(Status(s), before ? "OFF" : "ON") << c.name;
    // The knob slides to its place, so its position is compared after a short wait, while the
    // saved value and the text are right at once.
    Seconds(0.3f);
    // The switch has just been flipped, so one that was on before must now rest at the off
    // position.
    const glm::vec2 expected = before ? s->smoothToggle->checkMarkOffPosition : s->smoothToggle->checkMarkOnPosition;
    EXPECT_NEAR(s->smoothToggle->CheckMark->anchoredPosition().x, expected.x, 0.01f) << c.name;
    // Flipping back covers the other direction and leaves the saved value as the case found it.
    t->SetIsOn(!t->isOn());
    EXPECT_EQ(c.saved(), before) << c.name;
  }
}

TEST_F(SettingPopupTest, TheFpsSwitchShowsTheOverlayAtOnceAndNoAdsTakesDownTheAds) {
  KeepOpject* keep = CreateDeveloperOverlays(e, nullptr);
  Frame();
  ASSERT_NE(keep->fpsText.get(), nullptr);
  // The overlay object exists from the start and is merely inactive, so the switch has something
  // to turn on without building it.
  EXPECT_FALSE(keep->fpsText->activeSelf());
  popups.cheat->Show();
  Frame();
  engine::ui::Toggle* fps = Find<FpsToggle>(popups.cheat->gameObject())->smoothToggle->ThisToggle();
  fps->SetIsOn(!fps->isOn());
  EXPECT_TRUE(keep->fpsText->activeSelf());
  // Earlier steps may have touched the counter, so it is zeroed right before the switch whose
  // effect is measured.
  ads.mrecDestroyed = 0;
  engine::ui::Toggle* noAds = Find<NoAdsToggle>(popups.cheat->gameObject())->smoothToggle->ThisToggle();
  // No frame passes between this change and the checks: the flag is saved and the rectangle
  // destroyed within the call.
  noAds->SetIsOn(!noAds->isOn());
  EXPECT_TRUE(StaticVariables::IsCheatNoAd());
  EXPECT_EQ(ads.mrecDestroyed, 1);
}

// Low must reach four places at once: the saved preset, the frame rate, the quality level and the
// window's sample count. The second half then checks that the saved preset alone is enough to
// bring 30 frames back.
TEST_F(SettingPopupTest, LowGivesThirtyFramesAndComesBackAtTheNextStart) {
  Popup().Show();
  Frame();
  auto* graphics = Find<GraphicToggles>(Popup().gameObject());
  EXPECT_TRUE(graphics->toggleHigh->isOn());
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  graphics->toggleLow->SetIsOn(true);
  EXPECT_EQ(StaticVariables::CurrentGraphicPreset(), QuorTools::GraphicPreset::Low);
  EXPECT_EQ(engine::Time::targetFrameRate(), 30);
  EXPECT_EQ(Zorblax::System::GraphicSystem::QualityLevel(), 1);
  EXPECT_EQ(engine::QualitySettings::WindowSamples(), 1) << "Low draws a window without multisampling";
  // A restart: the profile is read again and a new system applies it when it becomes active.
  StaticVariables::Forget();
  // The running system is removed, with a frame for that to take effect, so that
  // EnsureSettingsSystems has to bring up a new one.
  engine::Destroy(&Zorblax::System::GraphicSystem::Instance()->gameObject());
  Frame();
  // Set to 60 by hand so that the 30 expected below can come from nowhere but the new system
  // applying the saved Low.
  engine::Time::SetTargetFrameRate(60);
  Settings::EnsureSettingsSystems(e);
  EXPECT_EQ(engine::Time::targetFrameRate(), 30);
  // The popup was not rebuilt, so its toggle now has to reach the new system and not the destroyed
  // one.
  graphics->toggleHigh->SetIsOn(true);
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  EXPECT_EQ(engine::QualitySettings::WindowSamples(), 4);
}

// Setting up the two toggles can itself look like a player's choice, so a first opening must not
// overwrite the saved preset. Both presets are tried because a popup that forced one of them would
// still pass with that one.
TEST_F(SettingPopupTest, TheFirstOpeningOfARunKeepsTheSavedPreset) {
  struct Case {
    QuorTools::GraphicPreset saved;
    bool high;
    int frameRate;
  };
  for (const Case c : {Case{QuorTools::GraphicPreset::Low, false, 30}, Case{QuorTools::GraphicPreset::High, true, 60}}) {
    SCOPED_TRACE(QuorTools::EnumName(c.saved));
    // A new run: the popup is made afresh and opened for the first time.
    if (Popup().IsShow()) Popup().Hide(false);
    // Both popups go, since BuildSettingsPopups makes the pair again and the old pointers are
    // overwritten with the new ones.
    engine::Destroy(&Popup().gameObject());
    engine::Destroy(&popups.cheat->gameObject());
    Frame();
    StaticVariables::SetCurrentGraphicPreset(c.saved);
    // Profile and system agree on the preset before the popup is built, so any difference
    // afterwards was caused by opening it.
    Zorblax::System::GraphicSystem::Instance()->ChangeGraphicPreset(c.saved);
    popups = Settings::BuildSettingsPopups(*canvas, *ui);
    Popup().Show();
    // A second frame catches a change that arrives one frame after the opening.
    Frame(2);
    EXPECT_EQ(StaticVariables::CurrentGraphicPreset(), c.saved);
    EXPECT_EQ(engine::Time::targetFrameRate(), c.frameRate);
    auto* graphics = Find<GraphicToggles>(Popup().gameObject());
    EXPECT_EQ(graphics->toggleHigh->isOn(), c.high);
    EXPECT_EQ(graphics->toggleLow->isOn(), !c.high);
  }
}

// One switch is on and the other off so that both words are checked: on becomes SÍ and off becomes
// NO. No frame passes after the change, so the texts have to be rewritten within SetValue.
TEST_F(SettingPopupTest, ALanguageChangeRewritesTheSwitchTextsAndTheVersionLine) {
  StaticVariables::SetIsSoundOn(true);
  StaticVariables::SetIsMusicOn(false);
  Popup().Show();
  Frame();
  auto* version = Find<VersionText>(Popup().gameObject());
  EXPECT_EQ(version->text->text, "Version " + engine::Device::ApplicationVersion());
  auto* switcher = Find<LanguageSwitcherDropdown>(Popup().gameObject());
  const std::vector<std::string> all = LanguageSystem::AllLanguages();
  // The drop-down works with positions in AllLanguages, not with codes. If "es" were missing, find
  // would return the end and the index would equal the size, which the assertion below stops
  // before it is used.
  const int es = static_cast<int>(std::find(all.begin(), all.end(), "es") - all.begin());
  ASSERT_LT(es, static_cast<int>(all.size()));
  EXPECT_EQ(switcher->languageSwitcherDropdown->options.size(), all.size());
  switcher->languageSwitcherDropdown->SetValue(es);
  EXPECT_EQ(StaticVariables::CurrentLanguage(), "es");
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "es");
  EXPECT_EQ(Status(Find<SoundToggle>(Popup().gameObject())), "SÍ");
  EXPECT_EQ(Status(Find<MusicToggle>(Popup().gameObject())), "NO");
  EXPECT_EQ(version->text->text, "Versión " + engine::Device::ApplicationVersion());
  EXPECT_EQ(switcher->fakeLabel->text, "Español");
  // Opened again, the drop-down starts on the saved language.
  Popup().Hide(false);
  Popup().Show();
  Frame();
  EXPECT_EQ(switcher->languageSwitcherDropdown->value(), es);
}

// With the shipped counts the panel needs five presses on the first button and then three on the
// second. The test stops at five and two, hides the popup, and shows that one more press is then
// not enough.
TEST_F(SettingPopupTest, TheHiddenSequenceOpensTheDeveloperPanelAndAHideStartsItAgain) {
  const CheatSequence seq = Popup().sequence;
  EXPECT_EQ(seq.step1, 5);  // the shipped data/config/developer.json
  EXPECT_EQ(seq.step2, 3);
  auto tap = [&](engine::ui::Button* b, int n) {
    for (int i = 0; i < n; ++i) b->onClick.Invoke();
  };
  Popup().Show();
  Frame();
  tap(Popup().cheatConfirmButton1.get(), seq.step1);
  // One press short of the full sequence, so a count that survived the hide would be completed by
  // the single press after reopening.
  tap(Popup().cheatConfirmButton2.get(), seq.step2 - 1);
  Popup().Hide(false);
  EXPECT_EQ(Popup().step1Count, 0);
  EXPECT_EQ(Popup().step2Count, 0);
  Popup().Show();
  Frame();
  tap(Popup().cheatConfirmButton2.get(), 1);
  EXPECT_FALSE(popups.cheat->IsShow());
  // Out of turn on the second button starts again too.
  tap(Popup().cheatConfirmButton1.get(), seq.step1 - 1);
  tap(Popup().cheatConfirmButton2.get(), seq.step2);
  EXPECT_FALSE(popups.cheat->IsShow());
  tap(Popup().cheatConfirmButton1.get(), seq.step1);
  tap(Popup().cheatConfirmButton2.get(), seq.step2);
  EXPECT_TRUE(popups.cheat->IsShow());
}

TEST_F(SettingPopupTest, OpeningTheLanguageListClicksAndPulses) {
  Popup().Show();
  // The popup gets a second to settle, and the counts are taken after that, so its opening does
  // not add to the differences below.
  Seconds(1.0f);
  engine::sdk::Haptics& haptics = e.GetModule<engine::sdk::Haptics>();
  const int sounds = audio.playCount();
  const int pulses = haptics.impactCount(engine::sdk::ImpactType::Light);
  // A tap by the bot goes through the pointer path, unlike SetValue in the language test, so it
  // also proves that the drop-down can be reached on screen.
  Bot().Tap(engine::automation::Target("LanguageDropdown"));
  RunBot();
  EXPECT_EQ(audio.playCount() - sounds, 1);
  EXPECT_EQ(haptics.impactCount(engine::sdk::ImpactType::Light) - pulses, 1);
  EXPECT_NE(Bot().FindObject("Dropdown List"), nullptr) << "the list opened";
}

TEST_F(SettingPopupTest, EachFlagShowsItsOwnDesign) {
  struct Case {
    const char* code;
    // Each coordinate has to give a pixel inside the picture: x must stay below 1 and y above 0,
    // because x 1 or y 0 gives 128, one past the last column or row.
    glm::vec2 at;  // 0..1 over the picture, y up
    std::uint32_t rgb;
  };
  const Case cases[] = {
      {"en", {0.5f, 0.5f}, 0xC8102E},   // where the red crosses meet
      {"en", {0.5f, 0.25f}, 0xC8102E},  // the upright red bar, not a band
      {"en", {0.4f, 0.23f}, 0x012169},  // the blue field between the crosses
      {"fr", {0.5f, 0.5f}, 0xFFFFFF},   {"fr", {0.25f, 0.5f}, 0x0055A4},
      {"de", {0.5f, 0.75f}, 0x222222},  {"it", {0.75f, 0.5f}, 0xCE2B37},
  };
  constexpr int kSize = 128;
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> px = IconPainter::PaintPixels(Settings::Art::LanguageFlagRecipe(c.code), kSize);
    const int x = static_cast<int>(c.at.x * kSize);
    // Rows are stored from the top while the table counts y upwards, hence the flip. For (0.5,
    // 0.75) x is 64 and y is 32, so the pixel starts at byte (32 * 128 + 64) * 4 = 16640.
    const int y = static_cast<int>((1.0f - c.at.y) * kSize);
    const std::size_t i = (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
    // Splits the colour into red, green and blue: 0xCE2B37 becomes 206, 43 and 55.
    const int want[3] = {static_cast<int>(c.rgb >> 16) & 0xFF, static_cast<int>(c.rgb >> 8) & 0xFF, static_cast<int>(c.rgb) & 0xFF};
    // The fourth byte of the pixel is not compared. A margin of 24 allows for soft edges and
    // shading yet still tells the colours apart: the red and blue of the "en" flag differ by 199
    // in the red channel.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(px[i + static_cast<std::size_t>(k)], want[k], 24) << c.code << " at " << c.at.x << "," << c.at.y;
  }
}

TEST_F(SettingPopupTest, TypedTextReachesTheFocusedFieldAndSubmits) {
  struct Case {
    const char* source;
    const char* typed;
    bool window;  // a window's text events, else the script's text command
  };
  popups.cheat->Show();
  Seconds(1.0f);
  for (const Case c : {Case{"window", "25\n", true}, Case{"script", "31\n", false}}) {
    SCOPED_TRACE(c.source);
    // Put back to 3, a number neither case types, so the final value must come from the typed
    // text.
    StaticVariables::SetCountTurnOpenBox(3);
    // Emptied without raising the field's change event; otherwise the second case could type
    // behind the digits of the first.
    Find<UI::CheatPopup::EditCountBoxInputField>(popups.cheat->gameObject())->inputField->SetTextWithoutNotify("");
    Bot().Tap(engine::automation::Target("CountBoxRowInput"));
    RunBot();
    if (c.window) {
      SDL_Event text{};
      text.type = SDL_TEXTINPUT;
      // SDL keeps the text in a fixed array inside the event, so the copy is bounded by its size.
      // The trailing newline is what submits the field.
      std::snprintf(text.text.text, sizeof(text.text.text), "%s", c.typed);
      e.GetModule<engine::Input>().HandleEvent(text);
      Frame();
    } else {
      Bot().Text(c.typed);
      RunBot();
    }
    // stoi stops at the newline, so "25\n" compares as 25.
    EXPECT_EQ(StaticVariables::CountTurnOpenBox(), std::stoi(c.typed));
  }
}

// Refused text leaves the value as it was, so the rows depend on their order: 12 survives "abc",
// "1.5" and the empty text, then -4 survives a number too large for a 32-bit int and "7 " with its
// trailing space.
TEST_F(SettingPopupTest, TheBlindBoxFieldTakesOnlyWholeNumbers) {
  struct Case {
    const char* text;
    int expected;
  };
  popups.cheat->Show();
  Frame();
  auto* field = Find<UI::CheatPopup::EditCountBoxInputField>(popups.cheat->gameObject());
  StaticVariables::SetCountTurnOpenBox(3);
  for (const Case c : {Case{"12", 12}, Case{"abc", 12}, Case{"1.5", 12}, Case{"", 12}, Case{"-4", -4},
                       Case{"99999999999", -4}, Case{"7 ", -4}}) {
    // Invokes the submit event directly, so whatever the field does while characters are typed
    // plays no part in this check.
    field->inputField->onSubmit.Invoke(c.text);
    EXPECT_EQ(StaticVariables::CountTurnOpenBox(), c.expected) << c.text;
  }
}

}  // namespace
