/*
 * Draws the settings and developer popups in code and supplies the pieces they use: texts that
 * follow the language, switch and flag sprites, and a template for switch rows. The builders stack
 * rows in a one-column grid, attach the component that handles each control, and leave the window
 * inactive. A TermText keeps the untranslated term and rewrites its text on enable and on a
 * language change, so no popup has to be rebuilt when the language switches. The graphics and
 * language systems are created separately, on a persistent object.
 */
#include "shell/settings/settings_art.h"

#include <functional>
#include <map>
#include <utility>

#include "engine/locale/localization.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/factory.h"
#include "shell/home/home_art.h"
#include "shell/icon_painter.h"

namespace Tranquo::Settings {

using engine::Color;
using engine::ShapeKind;
using engine::SpritePtr;
using namespace engine::ui;
using namespace Tranquo::Home::Art;
namespace SP = Tranquo::UI::SettingPopup;
namespace CP = Tranquo::UI::CheatPopup;

// The medium-rectangle ad takes the top of the screen while these popups are up: their windows
// sit in the band between it and the banner.
void LowerBelowMrec(Home::Art::Window& w) {
  // Negative y moves the window down. The shift is relative, so a second call on the same window
  // would lower it by 580 in total.
  constexpr float dy = -290.0f;
  // The window must have a child named WindowShadow, and both objects need a RectTransform. The
  // shadow is a separate object and would stay behind if only the panel moved.
  for (engine::GameObject* g : {&w.panel->gameObject(), &w.root->transform().Find("WindowShadow")->gameObject()}) {
    auto* rect = g->GetComponent<RectTransform>();
    rect->SetAnchoredPosition(rect->anchoredPosition() + glm::vec2(0.0f, dy));
    // The move animation keeps its own end points. Left unshifted, they would bring the panel back
    // to its old height on the next show.
    if (auto* move = g->GetComponent<QuorTools::UIAnimation::MenuItemMove>()) {
      move->showPos.y += dy;
      move->hidePos.y += dy;
    }
  }
}

// Serves interface texts and text meshes alike: whichever the object carries is written, and an
// object with neither is left alone.
void TermText::Write() {
  if (auto* t = gameObject().GetComponent<Text>()) t->text = engine::Localization::Translate(term);
  if (auto* m = gameObject().GetComponent<engine::TextMesh>()) m->text = engine::Localization::Translate(term);
}

TermText& TermText::Show(engine::GameObject& object, std::string term) {
  TermText* t = object.GetComponent<TermText>();
  // Reusing the component keeps one term and one language listener per object; two would compete
  // for the same text.
  if (!t) t = object.AddComponent<TermText>();
  t->term = std::move(term);
  // Needed even after AddComponent: an OnEnable that ran at that point had no term yet, and a
  // reused component gets no new OnEnable.
  t->Write();
  return *t;
}

// A disabled text hears nothing of language changes, so each enable also writes it to catch up.
// The handler holds the component weakly, and the id is kept for OnDisable.
void TermText::OnEnable() {
  engine::Weak<TermText> self(this);
  listener_ = engine::Localization::AddLanguageChanged([self](const std::string&) {
    if (TermText* me = self.get()) me->Write();
  });
  Write();
}

void TermText::OnDisable() {
  // Without this, each further enable would add another listener beside the old one.
  engine::Localization::RemoveLanguageChanged(listener_);
  listener_ = 0;
}

namespace Art {
namespace {

SpritePtr Pill(Color a, Color b) {
  IconRecipe r;
  IconLayer pill = MakeIconLayer(ShapeKind::RoundedRect, {0.5f, 0.5f}, {0.96f, 0.5f}, {a, b}, Color::FromRGB(0x4B3F72).WithAlpha(0.35f),
                     0.015f);
  // Half of the pill's height of 0.5, which rounds the ends into full half circles.
  pill.radius = 0.25f;
  r.layers = {pill};
  return IconPainter::Paint(r, 192);
}

}  // namespace

// The two switch pictures share size and outline, so swapping them changes only the colours. The
// string is the cache key and has to stay unique among cached sprites.
SpritePtr SwitchOnSprite() {
  return CachedSprite("switch-on", [] { return Pill(Color::FromRGB(0x9BE7C8), Color::FromRGB(0x5CC79C)); });
}
SpritePtr SwitchOffSprite() {
  return CachedSprite("switch-off", [] { return Pill(Color::FromRGB(0xE3DEF2), Color::FromRGB(0xC4BCE0)); });
}

SpritePtr LanguageFlag(const std::string& code) {
  // The code is part of the key, as otherwise one language's flag would be served for all. It is
  // captured by copy, so the painter doesn't depend on the caller's string.
  return CachedSprite("flag-" + code, [code] {
    // Three bands across (horizontal) or down (vertical), in the language's colours.
    struct Bands {
      bool vertical;
      std::uint32_t c[3];
    };
    // Each entry fills three equal bands, so a flag split unevenly repeats a colour: pt comes out
    // as one third green and two thirds red.
    static const std::map<std::string, Bands> bands = {
        {"en", {false, {0xC8102E, 0xFFFFFF, 0x012169}}}, {"es", {false, {0xC60B1E, 0xFFC400, 0xC60B1E}}},
        {"fr", {true, {0x0055A4, 0xFFFFFF, 0xEF4135}}},  {"de", {false, {0x222222, 0xDD0000, 0xFFCE00}}},
        {"pt", {true, {0x046A38, 0xDA291C, 0xDA291C}}},  {"it", {true, {0x009246, 0xFFFFFF, 0xCE2B37}}}};
    auto it = bands.find(code);
    // A code missing from the table still gets a flag, with horizontal bands in violet, white and
    // violet.
    const Bands b = it != bands.end() ? it->second : Bands{false, {0xA99BF0, 0xFFFFFF, 0xA99BF0}};
    IconRecipe r;
    for (int i = 0; i < 3; ++i) {
      const float mid = 0.2f + 0.2f * static_cast<float>(i) + 0.1f;
      const float across = 0.5f + (static_cast<float>(i) - 1.0f) * 0.2f;
      // Vertical bands are centred at x 0.3, 0.5 and 0.7; horizontal ones count down, at y 0.7,
      // 0.5 and 0.3. With a thickness of 0.2 they meet without gaps and cover 0.2 to 0.8.
      glm::vec2 at = b.vertical ? glm::vec2(0.3f + 0.2f * static_cast<float>(i) - 0.0f, 0.5f) : glm::vec2(0.5f, 0.7f - 0.2f * static_cast<float>(i));
      (void)mid;
      (void)across;
      glm::vec2 size = b.vertical ? glm::vec2(0.2f, 0.6f) : glm::vec2(0.6f, 0.2f);
      r.layers.push_back(MakeIconLayer(ShapeKind::Rect, at, size, {Color::FromRGB(b.c[i])}));
    }
    // Added last so that it lies over the bands. Its fill is clear, and at 0.62 it reaches 0.01
    // past them on each side, so the outline covers their edges.
    IconLayer frame = MakeIconLayer(ShapeKind::RoundedRect, {0.5f, 0.5f}, {0.62f, 0.62f}, {Color::Clear()}, Color::FromRGB(0x4B3F72), 0.03f);
    frame.radius = 0.06f;
    r.layers.push_back(frame);
    return IconPainter::Paint(r, 128);
  });
}

}  // namespace Art

namespace {


// Row captions are left-aligned and, like other fixed texts here, carry their term for later
// translation.
Text* Label(engine::GameObject& parent, const std::string& name, const std::string& term, const Place& place, float size,
            Color color) {
  Text* t = CreateText(parent, name, engine::Localization::Translate(term), place, size, color,
                       engine::TextAnchor::MiddleLeft);
  t->raycastTarget = false;
  t->gameObject().AddComponent<TermText>()->term = term;
  return t;
}

// A row with a caption on the left and an animated switch on the right; the switch component S
// is put on the switch.
template <class S>
S* SwitchRow(engine::GameObject& parent, const std::string& name, const std::string& term, SpritePtr icon, Color tint) {
  // S must have a smoothToggle member. The size given here is provisional, because the grid that
  // receives the row applies its own cell size: 86 high in the settings popup, 96 in the developer
  // one.
  RectTransform* row = CreateRect(parent, name, Place::Center({780, 96}));
  engine::GameObject& r = row->gameObject();
  CreatePanel(r, "RowBack", Place::Stretch(), tint.WithAlpha(0.18f), 40.0f)->raycastTarget = false;
  if (icon) CreateImage(r, "Icon", icon, Place::At({0.0f, 0.5f}, {92, 92}, {70, 0}))->raycastTarget = false;
  // The right margin matches the controls: the switch covers 25 to 215 from the right edge and the
  // status text 225 to 345, so the caption ends at 345. On the left, 140 clears an icon and 36 is
  // enough without one, as in the rows built below.
  Label(r, "Caption", term, Place::Stretch({icon ? 140.0f : 36.0f, 0}, {345, 0}), 40.0f, Ink());

  Image* back = CreateImage(r, name + "Switch", Art::SwitchOffSprite(), Place::At({1.0f, 0.5f}, {190, 96}, {-120, 0}));
  engine::GameObject& s = back->gameObject();
  auto* toggle = s.AddComponent<Toggle>();
  toggle->targetGraphic = back;
  // The Toggle keeps the on/off state, while SmoothToggle is given the knob, both backgrounds and
  // the status text to show it. The built-in transition is therefore turned off.
  toggle->toggleTransition = Toggle::ToggleTransition::None;
  Text* status = CreateText(r, "Status", "", Place::At({1.0f, 0.5f}, {120, 90}, {-285, 0}), 34.0f, InkSoft());
  status->raycastTarget = false;
  status->fontStyle = Text::FontStyle::Bold;
  // The knob starts at the off position, in line with the off background. Moved by 46 and 76 wide,
  // it reaches 84 from the centre and stays inside the switch's half width of 95.
  Image* knob = CreateImage(s, "CheckMark", CircleSprite(), Place::Center({76, 76}, {-46, 0}), Color::White());
  knob->raycastTarget = false;
  auto* smooth = s.AddComponent<SP::SmoothToggle>();
  smooth->toggle = toggle;
  smooth->CheckMark = knob->rectTransform();
  smooth->checkMarkOnPosition = {46.0f, 0.0f};
  smooth->checkMarkOffPosition = {-46.0f, 0.0f};
  smooth->backgroundImage = back;
  smooth->onBackgroundImage = Art::SwitchOnSprite();
  smooth->offBackgroundImage = Art::SwitchOffSprite();
  smooth->statusText = status;
  // Added last, once the smooth toggle it receives is completely filled in.
  auto* sw = s.AddComponent<S>();
  sw->smoothToggle = smooth;
  return sw;
}

SP::SettingPopup* CreateSettingPopup(engine::GameObject& canvas) {
  Window w = CreateWindow(canvas, "SettingPopup", {900, 1000}, Lavender(), "Settings", true);
  LowerBelowMrec(w);
  w.title->gameObject().AddComponent<TermText>()->term = "Settings";
  auto* popup = w.root->AddComponent<SP::SettingPopup>();
  popup->closeButton = w.close;
  engine::GameObject& body = *w.body;

  RectTransform* gridRect = CreateRect(body, "Rows", Place::Stretch({60, 56}, {60, 14}));
  auto* grid = gridRect->gameObject().AddComponent<GridLayoutGroup>();
  // Five rows take 5 x 86 plus 4 x 30, so 550 in height. A further row would add 116 and has to
  // stay clear of the version line at the bottom.
  grid->cellSize = {780.0f, 86.0f};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 1;
  grid->spacing = {0.0f, 30.0f};
  popup->gridLayoutGroup = grid;
  engine::GameObject& rows = gridRect->gameObject();
  SwitchRow<SP::SoundToggle>(rows, "SoundRow", "Sound", nullptr, Sky());
  SwitchRow<SP::MusicToggle>(rows, "MusicRow", "Music", nullptr, Pink());
  SwitchRow<SP::VibrationToggle>(rows, "VibrationRow", "Vibration", nullptr, Peach());

  // Graphics: two radio toggles in one group.
  RectTransform* gfx = CreateRect(rows, "GraphicsRow", Place::Center({780, 96}));
  engine::GameObject& g = gfx->gameObject();
  CreatePanel(g, "RowBack", Place::Stretch(), Mint().WithAlpha(0.18f), 40.0f)->raycastTarget = false;
  Label(g, "Caption", "Graphics", Place::Stretch({40, 0}, {420, 0}), 44.0f, Ink());
  auto* group = g.AddComponent<ToggleGroup>();
  auto* graphic = g.AddComponent<SP::GraphicToggles>();
  const char* names[] = {"ToggleHigh", "ToggleLow"};
  const char* terms[] = {"High", "Low"};
  for (int i = 0; i < 2; ++i) {
    // The toggles are centred 300 and 110 from the right edge. At 170 wide they stand 20 apart,
    // and the caption's right margin of 420 keeps it clear of them.
    Image* back = CreatePanel(g, names[i], Place::At({1.0f, 0.5f}, {170, 80}, {-300.0f + 190.0f * i, 0}),
                              Color::White().WithAlpha(0.85f), 40.0f);
    Image* check = CreatePanel(back->gameObject(), "CheckMark", Place::Stretch({6, 6}, {6, 6}), Mint(), 34.0f);
    check->raycastTarget = false;
    Text* t = CreateText(back->gameObject(), "Label", engine::Localization::Translate(terms[i]), Place::Stretch(), 40.0f, Ink());
    t->raycastTarget = false;
    t->gameObject().AddComponent<TermText>()->term = terms[i];
    auto* toggle = back->gameObject().AddComponent<Toggle>();
    toggle->targetGraphic = back;
    toggle->graphic = check;
    toggle->SetGroup(group);
    engine::Weak<SP::GraphicToggles> weak(graphic);
    toggle->onValueChanged.AddListener([weak](bool on) {
      // Switching within the group changes both toggles, one to off and one to on. Reacting only
      // to the one that comes on applies the choice and gives the feedback once.
      if (!on) return;
      if (SP::GraphicToggles* gt = weak.get()) gt->_OnGraphicValue();
      UIFeedback();
    });
    (i == 0 ? graphic->toggleHigh : graphic->toggleLow) = toggle;
  }

  // Language: a drop-down with flags whose caption is the chosen language's own name.
  RectTransform* lang = CreateRect(rows, "LanguageRow", Place::Center({780, 96}));
  engine::GameObject& l = lang->gameObject();
  CreatePanel(l, "RowBack", Place::Stretch(), Sun().WithAlpha(0.22f), 40.0f)->raycastTarget = false;
  Label(l, "Caption", "Language", Place::Stretch({40, 0}, {420, 0}), 44.0f, Ink());
  Dropdown* drop = CreateDropdown(l, "LanguageDropdown", {}, Place::At({1.0f, 0.5f}, {320, 80}, {-180, 0}));
  auto* switcher = l.AddComponent<SP::LanguageSwitcherDropdown>();
  switcher->languageSwitcherDropdown = drop;
  // Flags are added in the order of AllLanguages, so flag i belongs to language i; keep that order
  // if the list is ever filtered or sorted.
  for (const std::string& code : LanguageSystem::AllLanguages()) switcher->flags.push_back(Art::LanguageFlag(code));
  if (Text* caption = drop->captionText.get()) switcher->fakeLabel = caption;

  // The version line and the two hidden buttons of the developer sequence (the header's left
  // corner, the version line's right end).
  Text* version = CreateText(body, "VersionText", "", Place::Bottom(50, 4), 32.0f, InkSoft());
  version->raycastTarget = false;
  version->gameObject().AddComponent<SP::VersionText>()->text = version;
  // The header is reached as the title's parent, so a change in where CreateWindow puts the title
  // would move the first hidden button too.
  engine::GameObject& header = w.title->transform().parent()->gameObject();
  Button* hidden1 = CreateButton(header, "CheatConfirmButton1", "", Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {140, 140}, {0, 0}));
  Button* hidden2 = CreateButton(body, "CheatConfirmButton2", "", Place::At({1.0f, 0.0f}, {1.0f, 0.0f}, {200, 60}, {0, 0}));
  // A clear colour, no label and no transition make the buttons invisible while their objects stay
  // active and can still be pressed. Deactivating them would end the presses as well.
  for (Button* b : {hidden1, hidden2}) {
    b->transition = Selectable::Transition::None;
    if (auto* img = b->gameObject().GetComponent<Image>()) img->color = Color::Clear();
    if (Text* t = b->gameObject().GetComponentInChildren<Text>(true)) t->gameObject().SetActive(false);
  }
  popup->cheatConfirmButton1 = hidden1;
  popup->cheatConfirmButton2 = hidden2;
  w.root->SetActive(false);
  return popup;
}

CP::CheatPopup* CreateCheatPopup(engine::GameObject& canvas) {
  Window w = CreateWindow(canvas, "CheatPopup", {900, 1000}, InkSoft(), "Developer", true);
  LowerBelowMrec(w);
  w.title->gameObject().AddComponent<TermText>()->term = "Developer";
  auto* popup = w.root->AddComponent<CP::CheatPopup>();
  popup->closeButton = w.close;
  engine::GameObject& body = *w.body;
  RectTransform* gridRect = CreateRect(body, "Rows", Place::Stretch({60, 10}, {60, 14}));
  auto* grid = gridRect->gameObject().AddComponent<GridLayoutGroup>();
  // Seven rows take 7 x 96 plus 6 x 18, so 780 in height, which is why the spacing is tighter than
  // in the settings popup.
  grid->cellSize = {780.0f, 96.0f};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 1;
  grid->spacing = {0.0f, 18.0f};
  engine::GameObject& rows = gridRect->gameObject();
  SwitchRow<SP::DebugToggle>(rows, "DebugRow", "Debug console", nullptr, Sky());
  SwitchRow<SP::FpsToggle>(rows, "FpsRow", "Show FPS", nullptr, Mint());
  SwitchRow<SP::MaxMediaToggle>(rows, "MediationRow", "Mediation debugger", nullptr, Peach());
  SwitchRow<SP::NoAdsToggle>(rows, "NoAdsRow", "No ads", nullptr, Pink());
  struct Field {
    const char* name;
    const char* term;
  };
  for (const Field& f : {Field{"CountBoxRow", "Blind boxes"}, Field{"LevelBoltRow", "Bolt level"}}) {
    RectTransform* row = CreateRect(rows, f.name, Place::Center({780, 96}));
    engine::GameObject& r = row->gameObject();
    CreatePanel(r, "RowBack", Place::Stretch(), Lavender().WithAlpha(0.18f), 40.0f)->raycastTarget = false;
    Label(r, "Caption", f.term, Place::Stretch({36, 0}, {290, 0}), 40.0f, Ink());
    InputField* input = CreateInputField(r, std::string(f.name) + "Input", "0", Place::At({1.0f, 0.5f}, {260, 80}, {-150, 0}));
    // The row's name decides which editor goes on the field. Renaming CountBoxRow in the table
    // without changing this test would give both rows the bolt editor.
    if (std::string(f.name) == "CountBoxRow") {
      input->gameObject().AddComponent<CP::EditCountBoxInputField>()->inputField = input;
    } else {
      input->gameObject().AddComponent<CP::EditLevelBoltInputField>()->inputField = input;
    }
  }
  // A way to the lucky wheel for trying its prizes without a game's item chooser.
  RectTransform* wheelRow = CreateRect(rows, "LuckyWheelRow", Place::Center({780, 96}));
  Button* wheel = CreatePillButton(wheelRow->gameObject(), "LuckyWheelButton", engine::Localization::Translate("Lucky Wheel"),
                                   Sun(), Place::Center({520, 92}));
  // Relies on the pill button having a Text child; the search includes inactive ones.
  wheel->gameObject().GetComponentInChildren<Text>(true)->gameObject().AddComponent<TermText>()->term = "Lucky Wheel";
  wheel->onClick.AddListener([] {
    // Looked up at the press and not captured, since this popup is registered in the UI manager
    // only after its builder returns. Each popup is optional.
    UI::UIManager* ui = UI::UIManager::Instance();
    // The panels make way (and take their medium rectangle with them).
    if (UI::PopupBase* p = ui ? ui->cheatPopup.get() : nullptr) p->Hide(true);
    if (UI::PopupBase* p = ui ? ui->settingPopup.get() : nullptr) p->Hide(true);
    if (UI::PopupBase* p = ui ? ui->luckyWheelPopup.get() : nullptr) p->Show();
    UIFeedback();
  });
  w.root->SetActive(false);
  return popup;
}

}  // namespace

SettingsPopups BuildSettingsPopups(engine::GameObject& canvas, UI::UIManager& ui) {
  SettingsPopups made;
  made.settings = CreateSettingPopup(canvas);
  made.cheat = CreateCheatPopup(canvas);
  // The wheel button's handler finds both panels through these two entries, so they have to be set
  // before it can close them.
  ui.settingPopup = made.settings;
  ui.cheatPopup = made.cheat;
  ui.RaiseClickBlocker(canvas);
  return made;
}

void EnsureSettingsSystems(engine::Engine& engine) {
  // Repeated calls end here once both systems exist. If one is missing, the new object receives
  // just that one, so the existing system isn't doubled.
  if (Zorblax::System::GraphicSystem::Instance() && LanguageSystem::Instance()) return;
  engine::GameObject* g = engine.CreateObject("SettingsSystems");
  // Kept inactive while components are added, so each has its persistence flag before activation
  // wakes it.
  g->SetActive(false);
  if (!Zorblax::System::GraphicSystem::Instance()) {
    g->AddComponent<Zorblax::System::GraphicSystem>()->IsDontDestroyOnLoad = true;
  }
  if (!LanguageSystem::Instance()) g->AddComponent<LanguageSystem>()->IsDontDestroyOnLoad = true;
  g->SetActive(true);
}

}  // namespace Tranquo::Settings
