// The shared popups as a player sees them: nothing to press under the medium-rectangle ad while
// it is up, and every text in the player's language.

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "engine/locale/localization.h"
#include "engine/render/font.h"
#include "engine/sdk/panels.h"
#include "engine/ui/query.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "shell/kit/two_player_art.h"
#include "shell/load_scene_manager.h"
#include "shell/mini_games.h"
#include "shell/settings/prompts_art.h"
#include "shell/settings/wheel_art.h"
#include "shell/tutorial_mini_game_data.h"
#include "tests/shell_settings/settings_fixture.h"
#include "toolkit/enum_names.h"
#include "toolkit/static_variables.h"

namespace {

using namespace Tranquo;

// Adds the prompt, wheel and two-player popups to the canvas and ui that the settings fixture
// provides, so all of them can be checked by the same loops.
class PopupScreenTest : public settings_test::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    prompts = Settings::BuildPromptPopups(*canvas, *ui);
    wheel = Settings::BuildWheelPopups(*canvas, *ui);
    match = Kit::EnsureTwoPlayerManager(e);
    twoPlayer = Kit::BuildTwoPlayerPopups(*canvas, *ui);
    Frame();
  }
  void TearDown() override {
    // The tests switch a static language, which would otherwise carry over into whatever runs
    // next.
    engine::Localization::SetLanguage("en");
    SettingsTest::TearDown();
  }

  // A popup with its own way of opening, since some need a prize or a winner before they can be
  // shown.
  struct Shown {
    const char* name;
    UI::PopupBase* popup;
    std::function<void()> show;
  };
  // The entries hold pointers into this fixture and are valid only while it lives. The plain
  // opener copies its popup pointer, because the parameter is gone by the time the returned
  // function runs.
  std::vector<Shown> PopupsWithTheAd() {
    auto plain = [](UI::PopupBase* p) { return [p] { p->Show(); }; };
    return {
        {"settings", popups.settings, plain(popups.settings)},
        {"developer", popups.cheat, plain(popups.cheat)},
        {"rate", prompts.rate, plain(prompts.rate)},
        {"thank you", prompts.thanks, plain(prompts.thanks)},
        {"offer", prompts.offer, plain(prompts.offer)},
        {"new item", wheel.newItem,
         [this] {
           // Init() has to come before each Show(), as it gives the popup the prize to present.
           wheel.newItem->Init(UI::LuckyWheelPopup::DefaultPrizes().front());
           wheel.newItem->Show();
         }},
        {"mode", twoPlayer.selectMode, plain(twoPlayer.selectMode)},
        {"difficulty", twoPlayer.chooseDifficulty, plain(twoPlayer.chooseDifficulty)},
        {"result", twoPlayer.winGame, [this] { twoPlayer.winGame->Show(std::any(PlayerID::PlayerRed)); }},
    };
  }

  Settings::PromptPopups prompts;
  Settings::WheelPopups wheel;
  TwoPlayerMiniGameManager* match = nullptr;
  Kit::TwoPlayerPopups twoPlayer;
};

TEST_F(PopupScreenTest, NothingToPressLiesUnderTheMediumRectangle) {
  // The ad as the phone's ad view draws it.
  engine::sdk::Panels panels(e);
  panels.ShowAdView("mrec", engine::sdk::AdFormat::MRec, engine::sdk::AdViewPosition::TopCenter, {});
  Frame();
  engine::GameObject* view = Bot().FindObject("SdkAdView_mrec");
  ASSERT_NE(view, nullptr);
  // The ad is measured once, before any popup opens, and the same rectangle then serves for the
  // whole list.
  std::optional<engine::Rect> ad = engine::ui::ScreenRectOf(view->transform().Find("View")->gameObject());
  ASSERT_TRUE(ad.has_value());
  for (const Shown& s : PopupsWithTheAd()) {
    SCOPED_TRACE(s.name);
    s.show();
    // Lets the opening animation finish, so that the controls are measured where they come to
    // rest.
    Seconds(1.0f);
    ASSERT_TRUE(s.popup->IsShow());
    int controls = 0;
    for (engine::ui::Selectable* control : s.popup->GetComponentsInChildren<engine::ui::Selectable>()) {
      // A control that cannot be pressed may lie under the ad, so it is neither measured nor
      // counted.
      if (!control->IsInteractable()) continue;
      std::optional<engine::Rect> r = engine::ui::ScreenRectOf(control->gameObject());
      ASSERT_TRUE(r.has_value());
      ++controls;
      const engine::Rect overlap = r->Intersect(*ad);
      // Both sides of the overlap must exceed half a unit to count. A button that only touches the
      // ad's edge, say 200 wide by 0.3 high, passes.
      EXPECT_FALSE(overlap.width > 0.5f && overlap.height > 0.5f) << control->gameObject().name() << " lies under the ad";
    }
    // Without this a popup whose controls were not found would pass with nothing checked.
    EXPECT_GT(controls, 0);
    s.popup->Hide(false);
    Frame();
  }
  panels.DestroyAdView("mrec");
}

TEST_F(PopupScreenTest, ButtonLabelsKeepClearOfTheirIcons) {
  struct Case {
    const char* button;
    const char* icon;
    UI::PopupBase* popup;
    std::function<void()> show;
  };
  // Stays at its default, None, unless a prize leads to a game that is not free. The loop keeps
  // the last such prize, and the assertion after it stops the test if there was none.
  UI::LuckyWheelPopup::WheelPieceData locked;
  for (const UI::LuckyWheelPopup::WheelPieceData& d : UI::LuckyWheelPopup::DefaultPrizes()) {
    MiniGames::Entry game = MiniGames::GetMiniGameData(d.miniGameId);
    if (game && !game->isFree) locked = d;
  }
  ASSERT_NE(locked.miniGameId, QuorTools::MiniGameId::None);
  auto mode = [this] { twoPlayer.selectMode->Show(); };
  auto prize = [this, locked] {
    wheel.newItem->Init(locked);  // a locked game: the button reads "unlock" beside the ad icon
    wheel.newItem->Show();
  };
  const Case cases[] = {
      {"PlayVsPlayerButton", "Icon", twoPlayer.selectMode, mode},
      {"PlayVsCPUButton", "Icon", twoPlayer.selectMode, mode},
      {"HowToPlayButton", "Icon", twoPlayer.selectMode, mode},
      {"AcceptButton", "AdsIcon", wheel.newItem, prize},
  };
  for (const std::string& code : LanguageSystem::AllLanguages()) {
    // Set before the popup is shown, so that the label is measured in the new language.
    QuorTools::StaticVariables::SetCurrentLanguage(code);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.button) + " in " + code);
      c.show();
      Seconds(0.4f);
      engine::Transform* button = c.popup->gameObject().transform().Find(std::string("Window/Body/") + c.button);
      ASSERT_NE(button, nullptr);
      engine::Transform* icon = button->Find(c.icon);
      ASSERT_NE(icon, nullptr);
      // A hidden icon would make the comparison below meaningless, so the icon has to be on
      // screen.
      ASSERT_TRUE(icon->gameObject().activeInHierarchy());
      engine::ui::Text* label = button->gameObject().GetComponentInChildren<engine::ui::Text>();
      ASSERT_NE(label, nullptr);
      const std::optional<engine::Rect> box = engine::ui::ScreenRectOf(label->gameObject());
      const std::optional<engine::Rect> picture = engine::ui::ScreenRectOf(icon->gameObject());
      ASSERT_TRUE(box && picture);
      // The label is drawn centred in its box.
      const float left = box->x + (box->width - label->layout().extent.x) * 0.5f;
      // In a box that starts at 100 and is 200 wide, a text 120 wide begins at 100 + (200 - 120) /
      // 2 = 140, so the icon must end at 140 or before. The box itself may reach under the icon,
      // since only the drawn text counts.
      EXPECT_GE(left, picture->x + picture->width) << "\"" << label->text << "\" runs under the icon";
      c.popup->Hide(false);
      Frame();
    }
  }
}

// Why the text does not fit its box at the size it is drawn (empty when it fits): a word wider
// than the box, or more lines than the box holds.
std::string Overflow(engine::ui::Text& t) {
  const glm::vec2 box = t.rectTransform()->rect().size();
  // The size after any fitting to the box, not the one asked for, so a text that shrinks to fit is
  // measured as it is drawn.
  const float size = t.resolvedFontSize();
  const bool wrap = t.horizontalOverflow == engine::ui::Text::HorizontalWrapMode::Wrap;
  std::string word;
  std::string out;
  // Closes the current word: reports it if it is wider than the box by more than half a unit, then
  // empties it for the next one. An empty word, as between two spaces, is never reported.
  auto check = [&] {
    const float w = engine::MeasureText(word, t.activeFont(), size).x;
    if (!word.empty() && w > box.x + 0.5f) out += "word " + word + " " + std::to_string(w) + " > " + std::to_string(box.x) + "; ";
    word.clear();
  };
  // The added space closes the last word, which would otherwise never be measured.
  for (char c : t.text + " ") {
    if (c == ' ' || c == '\n') {
      check();
    } else {
      word += c;
    }
  }
  // A wrapping text is measured at the box's width, so its extra lines add to the height. For one
  // that does not wrap, 0 is passed as the width.
  const glm::vec2 block = engine::MeasureText(t.text, t.activeFont(), size, wrap ? box.x : 0.0f, t.lineSpacing);
  if (block.y > box.y + 0.5f) out += "height " + std::to_string(block.y) + " > " + std::to_string(box.y);
  return out;
}

// Keeps the order in which the components are found. The language test relies on it to pair each
// text with its English wording by index.
std::vector<const engine::ui::Text*> VisibleTexts(engine::GameObject& root) {
  std::vector<const engine::ui::Text*> out;
  for (engine::ui::Text* t : root.GetComponentsInChildren<engine::ui::Text>()) {
    if (t->isActiveAndEnabled() && !t->text.empty()) out.push_back(t);
  }
  return out;
}

// Opens each screen once per language and compares it with the English pass. English must come
// first in the language list, because that pass fills texts and english, which the others are
// checked against.
TEST_F(PopupScreenTest, EveryVisibleTextFollowsTheLanguageAndFitsItsBox) {
  struct Screen {
    std::string name;
    UI::PopupBase* popup;
    std::function<void()> show;
  };
  std::vector<Screen> screens;
  for (const Shown& s : PopupsWithTheAd()) screens.push_back({s.name, s.popup, s.show});
  screens.push_back({"lucky wheel", wheel.wheel, [this] { wheel.wheel->Show(); }});
  // Every page of every duel's how-to-play.
  engine::GameObject* holder = e.CreateObject("Loader");
  // The object is inactive while the loader is added and disabled, so the loader is already
  // switched off when the object becomes active. Here it only has to hold currentGameScene.
  holder->SetActive(false);
  auto* loader = holder->AddComponent<LoadSceneManager>();
  loader->SetEnabled(false);
  holder->SetActive(true);
  ASSERT_NE(TutorialMiniGameData::Instance(), nullptr);
  for (const TutorialMiniGameInfor& game : TutorialMiniGameData::Instance()->tutorialInfors) {
    for (std::size_t page = 0; page < game.tutorialInforList.size(); ++page) {
      // The id and page are captured by value, because the function runs long after these loops
      // have ended.
      screens.push_back({"how to play " + QuorTools::EnumName(game.iD) + " " + std::to_string(page), twoPlayer.tutorial,
                         [this, loader, id = game.iD, page] {
                           // Show() is given no pages here, so the game must be set beforehand for
                           // the popup to find its own. ChangePanel() then goes to the page under
                           // test.
                           loader->currentGameScene = id;
                           twoPlayer.tutorial->Show();
                           twoPlayer.tutorial->ChangePanel(static_cast<int>(page));
                         }});
    }
  }
  // Words a language writes as English does.
  const std::set<std::pair<std::string, std::string>> same = {
      {"fr", "OK"}, {"de", "OK"}, {"pt", "OK"}, {"it", "OK"}, {"fr", "Vibration"}, {"de", "Vibration"},
      {"it", "ON"}, {"it", "OFF"}, {"fr", "Version"}, {"de", "Version"}};
  auto allowed = [&same](const std::string& code, const std::string& english) {
    // Texts without letters, such as numbers, have nothing to translate. The cast to unsigned char
    // is needed because isalpha is undefined for negative values.
    if (std::none_of(english.begin(), english.end(), [](unsigned char c) { return std::isalpha(c) != 0; })) return true;
    for (const auto& [language, word] : same) {
      // The text must start with the listed word and may run at most 12 characters longer.
      // "Version 1.2.3" has 6 more and passes in French, but not in Italian, which has no such
      // entry. The prefix test comes first, so the subtraction cannot wrap below zero.
      if (language == code && english.rfind(word, 0) == 0 && english.size() - word.size() <= 12) return true;
    }
    return false;
  };
  const std::vector<std::string> languages = LanguageSystem::AllLanguages();
  ASSERT_EQ(languages.size(), 6u);
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    std::vector<const engine::ui::Text*> texts;
    std::vector<std::string> english;
    for (const std::string& code : languages) {
      // The player picks the language, then opens the popup.
      QuorTools::StaticVariables::SetCurrentLanguage(code);
      s.show();
      Seconds(0.4f);
      std::vector<const engine::ui::Text*> now = VisibleTexts(s.popup->gameObject());
      // Popups without a close button skip the title check.
      if (engine::ui::Button* close = s.popup->closeButton.get()) {
        // The title, drawn centred in its box, ends a little before the close button begins.
        engine::Transform* titleAt = s.popup->gameObject().transform().Find("Window/Header/Title");
        ASSERT_NE(titleAt, nullptr);
        auto* title = titleAt->gameObject().GetComponent<engine::ui::Text>();
        const std::optional<engine::Rect> box = engine::ui::ScreenRectOf(title->gameObject());
        const std::optional<engine::Rect> button = engine::ui::ScreenRectOf(close->gameObject());
        ASSERT_TRUE(box && button);
        const float right = box->x + (box->width + title->layout().extent.x) * 0.5f;
        // A title 300 wide in a box that starts at 100 and is 400 wide ends at 100 + (400 + 300) /
        // 2 = 450, so the button must begin beyond 462.
        EXPECT_LT(right + 12.0f, button->x) << code << ": the title \"" << title->text << "\" runs into the close button";
      }
      for (const engine::ui::Text* t : now) {
        // Overflow() takes a plain reference while the list holds const pointers. The cast is
        // allowed because the components themselves are not const.
        const std::string fault = Overflow(const_cast<engine::ui::Text&>(*t));
        EXPECT_TRUE(fault.empty()) << code << ": " << t->gameObject().name() << " \"" << t->text << "\" " << fault;
      }
      if (code == "en") {
        texts = now;
        for (const engine::ui::Text* t : texts) english.push_back(t->text);
        ASSERT_FALSE(english.empty());
      } else {
        // The very same components must be visible, in the same order, as in English. Otherwise
        // english[i] would belong to another text, or the index could run past the end.
        ASSERT_EQ(now, texts) << code;
        for (std::size_t i = 0; i < texts.size(); ++i) {
          if (allowed(code, english[i])) continue;
          EXPECT_NE(texts[i]->text, english[i]) << code << ": " << texts[i]->gameObject().name() << " \"" << english[i] << "\"";
        }
      }
      // Closed so that the next language is met by a fresh Show(), and so that this popup is gone
      // before the next screen opens.
      s.popup->Hide(false);
      Frame();
    }
  }
}

}  // namespace
