/*
 * Builds the four duel popups in code, and paints the flags, cup and icons they show from layered
 * shapes. Each builder makes a window on the canvas, adds the popup component to its root, fills
 * in the widgets that the component drives, wires the buttons and leaves the root inactive until
 * the popup is shown. BuildTwoPlayerPopups runs the builders and registers the results in
 * UIManager, where the popups look for one another. The match manager comes from
 * EnsureTwoPlayerManager and has to exist before the mode popup is enabled, or that popup adds no
 * listener to the start signal.
 */
#include "shell/kit/two_player_art.h"

#include <map>
#include <string>

#include "engine/ui/factory.h"
#include "shell/home/home_art.h"
#include "shell/icon_painter.h"

namespace Tranquo::Kit {

using engine::Color;
using engine::ShapeKind;
using engine::SpritePtr;
using namespace engine::ui;
using namespace Tranquo::Home::Art;
using namespace Tranquo::UI::_2PlayerGame;

namespace Art {

namespace {

// Layers are listed from back to front. Positions are centres and sizes in fractions of the
// picture with y upward, so the flag pole at 0.48 with height 0.86 ends at 0.91, just under the
// knob's centre at 0.92.
SpritePtr Paint(std::vector<IconLayer> layers, int size = 192) {
  IconRecipe r;
  r.layers = std::move(layers);
  return IconPainter::Paint(r, size);
}

const Color kInk = Color::FromRGB(0x4B3F72);

}  // namespace

SpritePtr FlagSprite(Color cloth) {
  IconLayer pole = MakeIconLayer(ShapeKind::RoundedRect, {0.2f, 0.48f}, {0.07f, 0.86f}, {Color::FromRGB(0xC9A36B)}, kInk, 0.015f);
  pole.radius = 0.03f;
  IconLayer knob = MakeIconLayer(ShapeKind::Circle, {0.2f, 0.92f}, {0.11f, 0.11f}, {Color::FromRGB(0xFFD66B)}, kInk, 0.015f);
  // A cloth with a wave in its free edge.
  IconLayer flag = MakeIconLayer(ShapeKind::Polygon, {0.55f, 0.7f}, {0.66f, 0.4f}, {Color::Lerp(cloth, Color::White(), 0.2f), cloth}, kInk,
                     0.02f);
  // Fractions of the cloth's own box, which runs from 0.22 to 0.88 across: (0, 0) is its lower
  // corner at the pole, whose width covers 0.165 to 0.235.
  flag.points = {{0.0f, 0.0f}, {0.35f, 0.1f}, {0.7f, 0.0f}, {1.0f, 0.08f}, {1.0f, 0.95f},
                 {0.7f, 0.88f}, {0.35f, 1.0f}, {0.0f, 0.9f}};
  flag.shadow = true;
  IconLayer star = MakeIconLayer(ShapeKind::Star, {0.52f, 0.71f}, {0.18f, 0.18f}, {Color::White().WithAlpha(0.9f)});
  return Paint({pole, knob, flag, star});
}

// The key alone names the cached picture, so each colour needs its own; a shared key would give
// two flags one sprite.
SpritePtr RedFlagSprite() { return CachedSprite("flag-red", [] { return FlagSprite(Color::FromRGB(0xF0545C)); }); }
SpritePtr BlueFlagSprite() { return CachedSprite("flag-blue", [] { return FlagSprite(Color::FromRGB(0x4C8DF0)); }); }
SpritePtr WhiteFlagSprite() { return CachedSprite("flag-white", [] { return FlagSprite(Color::FromRGB(0xF4F0FF)); }); }

SpritePtr CupSprite() {
  return CachedSprite("cup", [] {
    const Color gold1 = Color::FromRGB(0xFFE27A);
    const Color gold2 = Color::FromRGB(0xF2A93B);
    const Color line = Color::FromRGB(0x9A5B12);
    // A clear fill leaves only the ring. The bowl comes later in the list and hides the part of
    // each ring inside it, so what shows are two handles.
    IconLayer handleL = MakeIconLayer(ShapeKind::Ellipse, {0.24f, 0.68f}, {0.26f, 0.28f}, {Color::Clear()}, line, 0.05f);
    IconLayer handleR = MakeIconLayer(ShapeKind::Ellipse, {0.76f, 0.68f}, {0.26f, 0.28f}, {Color::Clear()}, line, 0.05f);
    IconLayer bowl = MakeIconLayer(ShapeKind::Polygon, {0.5f, 0.66f}, {0.56f, 0.44f}, {gold1, gold2}, line, 0.025f);
    bowl.points = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.85f, 0.3f}, {0.6f, 0.0f}, {0.4f, 0.0f}, {0.15f, 0.3f}};
    bowl.shadow = true;
    IconLayer stem = MakeIconLayer(ShapeKind::Rect, {0.5f, 0.37f}, {0.1f, 0.16f}, {gold2}, line, 0.02f);
    IconLayer base = MakeIconLayer(ShapeKind::RoundedRect, {0.5f, 0.22f}, {0.42f, 0.1f}, {gold1, gold2}, line, 0.02f);
    base.radius = 0.03f;
    IconLayer plinth = MakeIconLayer(ShapeKind::RoundedRect, {0.5f, 0.12f}, {0.56f, 0.1f}, {Color::FromRGB(0x8A6FD8)}, kInk, 0.02f);
    plinth.radius = 0.03f;
    IconLayer star = MakeIconLayer(ShapeKind::Star, {0.5f, 0.7f}, {0.2f, 0.2f}, {Color::White().WithAlpha(0.85f)});
    IconLayer shine = MakeIconLayer(ShapeKind::Ellipse, {0.35f, 0.76f}, {0.06f, 0.16f}, {Color::White().WithAlpha(0.6f)});
    // Painted at 256 instead of the default 192, since the result popup shows it 460 wide while
    // the other pictures here stay at 210 or less.
    return Paint({handleL, handleR, bowl, stem, base, plinth, star, shine}, 256);
  });
}

SpritePtr TwoPlayersSprite() {
  return CachedSprite("two-players", [] {
    const Color red = Color::FromRGB(0xF0545C);
    const Color blue = Color::FromRGB(0x4C8DF0);
    return Paint({MakeIconLayer(ShapeKind::Capsule, {0.3f, 0.3f}, {0.34f, 0.4f}, {red}, kInk, 0.02f),
                  MakeIconLayer(ShapeKind::Circle, {0.3f, 0.64f}, {0.26f, 0.26f}, {Color::FromRGB(0xFFE0C8)}, kInk, 0.02f),
                  MakeIconLayer(ShapeKind::Capsule, {0.7f, 0.3f}, {0.34f, 0.4f}, {blue}, kInk, 0.02f),
                  MakeIconLayer(ShapeKind::Circle, {0.7f, 0.64f}, {0.26f, 0.26f}, {Color::FromRGB(0xFFE0C8)}, kInk, 0.02f)});
  });
}

SpritePtr ComputerSprite() {
  return CachedSprite("computer", [] {
    IconLayer head = MakeIconLayer(ShapeKind::RoundedRect, {0.5f, 0.5f}, {0.7f, 0.56f}, {Color::FromRGB(0xD9E4F5), Color::FromRGB(0xA9B9D6)},
                       kInk, 0.025f);
    head.radius = 0.1f;
    IconLayer antenna = MakeIconLayer(ShapeKind::Rect, {0.5f, 0.84f}, {0.04f, 0.12f}, {kInk});
    IconLayer bulb = MakeIconLayer(ShapeKind::Circle, {0.5f, 0.91f}, {0.09f, 0.09f}, {Color::FromRGB(0xF0545C)}, kInk, 0.015f);
    IconLayer eyeL = MakeIconLayer(ShapeKind::Circle, {0.37f, 0.56f}, {0.13f, 0.13f}, {Color::FromRGB(0x4C8DF0)}, kInk, 0.015f);
    IconLayer eyeR = MakeIconLayer(ShapeKind::Circle, {0.63f, 0.56f}, {0.13f, 0.13f}, {Color::FromRGB(0x4C8DF0)}, kInk, 0.015f);
    IconLayer mouth = MakeIconLayer(ShapeKind::RoundedRect, {0.5f, 0.36f}, {0.34f, 0.07f}, {kInk});
    mouth.radius = 0.03f;
    return Paint({antenna, bulb, head, eyeL, eyeR, mouth});
  });
}

SpritePtr QuestionSprite() {
  return CachedSprite("question", [] {
    IconLayer ring = MakeIconLayer(ShapeKind::Circle, {0.5f, 0.5f}, {0.8f, 0.8f}, {Color::FromRGB(0xB9F0D8), Color::FromRGB(0x5CC79C)},
                       kInk, 0.025f);
    IconLayer hook = MakeIconLayer(ShapeKind::Ellipse, {0.5f, 0.6f}, {0.3f, 0.26f}, {Color::Clear()}, Color::White(), 0.06f);
    IconLayer stem = MakeIconLayer(ShapeKind::RoundedRect, {0.52f, 0.4f}, {0.07f, 0.12f}, {Color::White()});
    stem.radius = 0.03f;
    IconLayer dot = MakeIconLayer(ShapeKind::Circle, {0.52f, 0.25f}, {0.09f, 0.09f}, {Color::White()});
    return Paint({ring, hook, stem, dot});
  });
}

}  // namespace Art

namespace {

// The same values as the red and blue flags, so that the sides match the winner's flag.
const Color kRed = Color::FromRGB(0xF0545C);
const Color kBlue = Color::FromRGB(0x4C8DF0);

// The listener holds a weak handle, so a click after the popup is gone does nothing. P is deduced
// from both arguments, so fn has to be declared in the popup's own class.
template <class P>
Button* Wire(Button* b, P* popup, void (P::*fn)()) {
  engine::Weak<P> weak(popup);
  b->onClick.AddListener([weak, fn] {
    if (P* p = weak.get()) (p->*fn)();
  });
  return b;
}

// The red side above, the blue side below, behind the window.
void Sides(Window& w) {
  // Each side spans one half: red has anchors y 0.5 to 1, blue 0 to 0.5. With raycasts off, taps
  // pass through to what lies behind.
  Place top = Place::Stretch();
  top.anchorMin = {0.0f, 0.5f};
  Image* red = CreateImage(*w.root, "RedSide", kRed.WithAlpha(0.55f), top);
  Place bottom = Place::Stretch();
  bottom.anchorMax = {1.0f, 0.5f};
  Image* blue = CreateImage(*w.root, "BlueSide", kBlue.WithAlpha(0.55f), bottom);
  red->raycastTarget = blue->raycastTarget = false;
  red->transform().SetSiblingIndex(1);  // over the dimmed backdrop, under the window
  blue->transform().SetSiblingIndex(2);
}

PopupSelectMode* CreateSelectMode(engine::GameObject& canvas) {
  // Made without a close button: the way out is Home, which also unloads the game.
  Window w = CreateWindow(canvas, "PopupSelectMode", {900, 760}, Lavender(), "Choose a mode", false);
  Sides(w);
  LowerBelowMrec(w);
  auto* popup = w.root->AddComponent<PopupSelectMode>();
  engine::GameObject& body = *w.body;
  // One row per button, so a new choice needs only a row here and a method on the popup. The rows
  // are 170 apart and the pills 150 high, which leaves a gap of 20.
  struct Choice {
    const char* name;
    const char* label;
    SpritePtr icon;
    Color color;
    float y;
    void (PopupSelectMode::*fn)();
  };
  const Choice choices[] = {
      {"PlayVsPlayerButton", "2 Players", Art::TwoPlayersSprite(), Pink(), 190.0f, &PopupSelectMode::_OnPlayVsPlayer},
      {"PlayVsCPUButton", "Vs Computer", Art::ComputerSprite(), Sky(), 20.0f, &PopupSelectMode::_OnPlayVsCPU},
      {"HowToPlayButton", "How to play", Art::QuestionSprite(), Mint(), -150.0f, &PopupSelectMode::_OnHowToPlay},
  };
  for (const Choice& c : choices) {
    Button* b = CreatePillButton(body, c.name, c.label, c.color, Place::Center({640, 150}, {0, c.y}));
    CreateImage(b->gameObject(), "Icon", c.icon, Place::At({0.0f, 0.5f}, {130, 130}, {80, 0}))->raycastTarget = false;
    // The label takes the pill right of the icon.
    if (Text* label = b->gameObject().GetComponentInChildren<Text>(true)) {
      // Insets from the pill's edges: of 640 the label gets 226 to 616, clear of the icon, which
      // ends at 80 + 65 = 145.
      Place::Stretch({226, 0}, {24, 0}).ApplyTo(*label->rectTransform());
      FitOneLine(label, 28.0f);
    }
    Wire(b, popup, c.fn);
  }
  Button* home = CreateRoundButton(w.title->transform().parent()->gameObject(), "HomeButton", HouseSprite(), Peach(), "",
                                   Place::At({0.0f, 0.5f}, {96, 96}, {70, 0}));
  Wire(home, popup, &PopupSelectMode::_OnHomeButton);
  w.root->SetActive(false);
  return popup;
}

PopupChooseDifficulty* CreateChooseDifficulty(engine::GameObject& canvas) {
  Window w = CreateWindow(canvas, "PopupChooseDifficulty", {900, 760}, Sun(), "Difficulty", true);
  LowerBelowMrec(w);
  auto* popup = w.root->AddComponent<PopupChooseDifficulty>();
  popup->closeButton = w.close;
  engine::GameObject& body = *w.body;
  CreateImage(body, "Robot", Art::ComputerSprite(), Place::Center({150, 150}, {0, 190}))->raycastTarget = false;
  // The selected label sits in the frame; the strip slides under it with the slider.
  Image* frame = CreatePanel(body, "LabelFrame", Place::Center({260, 110}, {0, 40}), Sun().WithAlpha(0.35f), 40.0f);
  frame->raycastTarget = false;
  RectTransform* strip = CreateRect(body, "Difficultys", Place::Center({10, 100}, {0, 40}));
  const char* labels[] = {"Easy", "Medium", "Hard"};
  const Color colours[] = {Mint(), Peach(), Color::FromRGB(0xF26B6B)};
  for (int i = 0; i < 3; ++i) {
    // Labels stand 200 apart, so the last is at 400, which must equal posDifficultysXmax. At
    // slider 0.5 the strip moves by -200 and Medium, at 200, lands in the frame.
    Text* t = CreateText(strip->gameObject(), labels[i], labels[i], Place::Center({200, 90}, {200.0f * i, 0}), 40.0f,
                         Color::Lerp(colours[i], Ink(), 0.35f));
    t->raycastTarget = false;
    Localize(t, labels[i]);
  }
  Slider* slider = CreateSlider(body, "Slider", Place::Center({640, 70}, {0, -90}), 0.0f, 1.0f, 0.5f);
  popup->slider = slider;
  popup->transformDifficultys = strip;
  Button* play = CreatePillButton(body, "PlayButton", "Play", Mint(), Place::Center({420, 110}, {0, -215}));
  Wire(play, popup, &PopupChooseDifficulty::_OnPlayButton);
  // OnEnable adds its listeners only if the slider is set; by the time a show enables the root
  // again, it is.
  w.root->SetActive(false);
  return popup;
}

Tutorial2PlayerPopup* CreateTutorial(engine::GameObject& canvas) {
  // Not lowered like the other windows: its DoShow takes the rectangle ad down, so the full height
  // is free.
  Window w = CreateWindow(canvas, "Tutorial2PlayerPopup", {940, 1300}, Mint(), "How to play", true);
  auto* popup = w.root->AddComponent<Tutorial2PlayerPopup>();
  popup->closeButton = w.close;
  engine::GameObject& body = *w.body;
  Image* icon = CreatePanel(body, "Icon", Place::Center({520, 520}, {0, 250}), Color::FromRGB(0xEFFAF5), 48.0f);
  icon->raycastTarget = false;
  popup->icon = icon;
  Text* content = CreateText(body, "Content", "", Place::Center({820, 260}, {0, -150}), 44.0f, InkSoft(),
                             engine::TextAnchor::MiddleCenter, false);
  content->raycastTarget = false;
  popup->content = content;
  Button* previous = CreateRoundButton(body, "PreviousButton", ArrowUpSprite(), Lavender(), "",
                                       Place::Center({120, 120}, {-360, 250}));
  // The sprite points up; 90 degrees about z turns it left, and -90 turns the next arrow right.
  previous->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  Button* next = CreateRoundButton(body, "NextButton", ArrowUpSprite(), Lavender(), "", Place::Center({120, 120}, {360, 250}));
  next->transform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
  Wire(previous, popup, &Tutorial2PlayerPopup::PreviousPanel);
  Wire(next, popup, &Tutorial2PlayerPopup::NextPanel);
  popup->previousButton = previous;
  popup->nextButton = next;
  Button* okay = CreatePillButton(body, "OkayButton", "OK", Mint(), Place::Center({380, 130}, {0, -400}));
  // ChangePanel reaches the button through this component and enables it only on the last page.
  popup->okayButton = okay->gameObject().AddComponent<UI::TutorialPopup::OkayButton>();
  // The okay button closes these pages.
  engine::Weak<Tutorial2PlayerPopup> weak(popup);
  // OnCloseClick is inherited, so a pointer to it carries the base class type and does not fit
  // Wire, which wants the popup's own type.
  okay->onClick.AddListener([weak] {
    if (Tutorial2PlayerPopup* p = weak.get()) p->OnCloseClick();
  });
  w.root->SetActive(false);
  return popup;
}

WinGame2PlayerPopup* CreateWinGame(engine::GameObject& canvas) {
  Window w = CreateWindow(canvas, "WinGame2PlayerPopup", {900, 760}, Sun(), "Result", false);
  Sides(w);
  LowerBelowMrec(w);
  auto* popup = w.root->AddComponent<WinGame2PlayerPopup>();
  engine::GameObject& body = *w.body;
  // The celebration over the top half, where the medium rectangle comes once the ad is over.
  Image* cup = CreateImage(*w.root, "Cup", Art::CupSprite(), Place::Center({460, 460}, {0, 330}));
  // The cup is a child of the root rather than the body, so it is drawn over the window;
  // OnInterDone switches it off by itself.
  cup->raycastTarget = false;
  AddMove(cup->gameObject(), {0.0f, 330.0f}, {0.0f, 1500.0f}, 0.45f, engine::Ease::OutBack);
  popup->cup = &cup->gameObject();
  // Large copy of the result over the window, shown until the ad is done. The one in the body
  // stays.
  Text* after = CreateText(*w.root, "TxtPlayerWinAfter", "", Place::Center({1000, 150}, {0, 700}), 96.0f, Color::White());
  after->raycastTarget = false;
  FitOneLine(after, 48.0f);
  popup->txtPlayerWinAfter = after;
  Text* before = CreateText(body, "TxtPlayerWinBefor", "", Place::Center({820, 110}, {0, 200}), 68.0f, Ink());
  before->raycastTarget = false;
  FitOneLine(before, 36.0f);
  popup->txtPlayerWinBefor = before;
  // White until DoShow puts the winner's colour on both.
  Image* flag1 = CreateImage(body, "Flag1", Art::WhiteFlagSprite(), Place::Center({210, 210}, {-250, 20}));
  Image* flag2 = CreateImage(body, "Flag2", Art::WhiteFlagSprite(), Place::Center({210, 210}, {250, 20}));
  flag2->transform().SetLocalScale({-1.0f, 1.0f, 1.0f});  // waving the other way
  flag1->raycastTarget = flag2->raycastTarget = false;
  popup->imgFlag1 = flag1;
  popup->imgFlag2 = flag2;
  popup->spriteFlagRed = Art::RedFlagSprite();
  popup->spriteFlagBlue = Art::BlueFlagSprite();
  Button* home = CreateRoundButton(body, "BackHomeButton", HouseSprite(), Peach(), "", Place::Center({140, 140}, {-200, -190}));
  Wire(home, popup, &WinGame2PlayerPopup::_OnBackHome);
  Button* replay = CreatePillButton(body, "ReplayButton", "Replay", Mint(), Place::Center({360, 130}, {110, -190}));
  Wire(replay, popup, &WinGame2PlayerPopup::_OnReplay);
  w.root->SetActive(false);
  return popup;
}

}  // namespace

TwoPlayerPopups BuildTwoPlayerPopups(engine::GameObject& canvas, UI::UIManager& ui) {
  TwoPlayerPopups made;
  // Created before the difficulty and tutorial popups, which open while it is still up and so must
  // come later on the canvas to lie over it.
  made.selectMode = CreateSelectMode(canvas);
  made.chooseDifficulty = CreateChooseDifficulty(canvas);
  made.tutorial = CreateTutorial(canvas);
  made.winGame = CreateWinGame(canvas);
  ui.popupSelectMode = made.selectMode;
  ui.popupChooseDifficulty = made.chooseDifficulty;
  ui.tutorial2PlayerPopup = made.tutorial;
  ui.popupWinGame2Player = made.winGame;
  // Last, so that the blocker lies over the four new popups; below them it would not stop taps on
  // their buttons.
  ui.RaiseClickBlocker(canvas);
  return made;
}

// May be called repeatedly: an existing manager is returned as it is, with its listeners and
// scores.
TwoPlayerMiniGameManager* EnsureTwoPlayerManager(engine::Engine& engine) {
  if (TwoPlayerMiniGameManager* match = TwoPlayerMiniGameManager::Instance()) return match;
  engine::GameObject* g = engine.CreateObject("TwoPlayerMiniGameManager");
  // Inactive while it is set up, so that IsDontDestroyOnLoad is already true when the component
  // first wakes.
  g->SetActive(false);
  auto* match = g->AddComponent<TwoPlayerMiniGameManager>();
  match->IsDontDestroyOnLoad = true;
  g->SetActive(true);
  return match;
}

}  // namespace Tranquo::Kit
