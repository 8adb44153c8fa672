/*
 * Builds the test ad, the ad views and yes/no questions in code, as overlay canvases, and takes
 * them down again. There is one full-screen ad at a time, one view per unit id and one question
 * per name; showing a panel first removes its predecessor. State holds weak pointers to the
 * canvases, so a panel destroyed elsewhere simply reads as not visible. The full-screen ad keeps
 * no time of its own: its owner passes in the countdown through UpdateFullScreenAd and takes the
 * panel down after a close.
 */
#include "engine/sdk/panels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"

namespace engine::sdk {
namespace {

using ui::Place;

constexpr Color kBackdrop = Color::FromBytes(0x17, 0x14, 0x1F, 0xF2);
constexpr Color kHeader = Color::FromRGB(0x6C63C9);  // deep lavender
constexpr Color kHeaderText = Color::FromRGB(0xFFFFFF);
constexpr Color kSubtle = Color::FromRGB(0x8A849A);
constexpr Color kViewColor = Color::FromRGB(0x2F2A3A);

struct PositionName {
  AdViewPosition position;
  std::string_view name;
  glm::vec2 anchor;
};

// The rows must stay in the order of the enum, because AdViewPositionName, ShowAdView and
// BannerInsets index the table by the enum's value. Anchors run from 0 to 1, with y = 1 at the top
// of the screen; BannerInsets tells top from bottom by exactly these y values.
constexpr std::array<PositionName, 9> kPositions{{
    {AdViewPosition::TopLeft, "TopLeft", {0.0f, 1.0f}},
    {AdViewPosition::TopCenter, "TopCenter", {0.5f, 1.0f}},
    {AdViewPosition::TopRight, "TopRight", {1.0f, 1.0f}},
    {AdViewPosition::CenterLeft, "CenterLeft", {0.0f, 0.5f}},
    {AdViewPosition::Centered, "Centered", {0.5f, 0.5f}},
    {AdViewPosition::CenterRight, "CenterRight", {1.0f, 0.5f}},
    {AdViewPosition::BottomLeft, "BottomLeft", {0.0f, 0.0f}},
    {AdViewPosition::BottomCenter, "BottomCenter", {0.5f, 0.0f}},
    {AdViewPosition::BottomRight, "BottomRight", {1.0f, 0.0f}},
}};

// An object already marked for destruction counts as gone, even while the weak pointer still
// reaches it.
bool Alive(const Weak<GameObject>& g) { return g && !g->destroyRequested(); }

// Clears the pointer in either case and does not ask twice for the same object to be destroyed.
void DestroyIfAlive(Weak<GameObject>& g) {
  if (Alive(g)) Destroy(g.get());
  g.reset();
}

// An overlay canvas that outlives scene changes.
GameObject* MakeOverlay(Engine& engine, const std::string& name, int sortingOrder) {
  GameObject* canvas = ui::CreateCanvas(engine, name, sortingOrder);
  DontDestroyOnLoad(canvas);
  return canvas;
}

// A button with no tint of its own (the whole card is one).
ui::Button* MakeTapArea(ui::Image& image, std::function<void()> onTap) {
  ui::Button* b = image.gameObject().AddComponent<ui::Button>();
  b->transition = ui::Selectable::Transition::None;
  b->onClick.AddListener(std::move(onTap));
  return b;
}

}  // namespace

std::string_view AdViewPositionName(AdViewPosition position) { return kPositions[static_cast<int>(position)].name; }

// The match is exact, including case; an unknown name gives nullopt and leaves the fallback to the
// caller.
std::optional<AdViewPosition> AdViewPositionFromName(std::string_view name) {
  for (const auto& p : kPositions) {
    if (p.name == name) return p.position;
  }
  return std::nullopt;
}

// What is on screen now. The widgets belong to their canvases and are only watched from here, so
// check a pointer before using it.
struct Panels::State {
  // the full-screen test ad
  Weak<GameObject> ad;
  Weak<ui::Text> countdown;
  Weak<ui::RectTransform> progressFill;
  Weak<ui::Button> close;
  // The full width of the progress track, kept so that updates can scale the fill.
  float progressWidth = 0.0f;
  // The seconds and close state last written, so that UpdateFullScreenAd can skip unchanged text.
  // A count is never negative, so -1 makes the first update write.
  int shownSeconds = -1;
  bool shownAvailable = false;
  std::function<void()> onClose;
  std::function<void()> onClick;
  // banners and medium rectangles, questions
  struct View {
    Weak<GameObject> canvas;
    Weak<ui::RectTransform> rect;
    AdFormat format = AdFormat::Banner;
    AdViewPosition position = AdViewPosition::BottomCenter;
  };
  // Keyed by unit id, while questions are keyed by their canvas name.
  std::map<std::string, View> views;
  std::map<std::string, Weak<GameObject>> questions;
};

Panels::Panels(Engine& engine) : engine_(engine), state_(std::make_unique<State>()) {}

// Defined here because unique_ptr needs the complete State type to delete it.
Panels::~Panels() = default;

// ---------------------------------------------------------------- the full-screen test ad

void Panels::ShowFullScreenAd(const FullScreenPanelText& text, std::function<void()> onClose,
                              std::function<void()> onClick) {
  // Has to come before the callbacks are stored, since it clears them along with the old panel.
  HideFullScreenAd();
  State& s = *state_;
  s.onClose = std::move(onClose);
  s.onClick = std::move(onClick);
  s.shownSeconds = -1;
  s.shownAvailable = false;

  GameObject* canvas = MakeOverlay(engine_, "SdkTestAd", kAdSortingOrder);
  s.ad = canvas;
  // The backdrop takes every touch that misses the card and the close button.
  ui::CreateImage(*canvas, "Backdrop", kBackdrop, Place::Stretch());

  const glm::vec2 cardSize{860.0f, 1160.0f};
  ui::Image* card = ui::CreatePanel(*canvas, "Card", Place::Center(cardSize, {0.0f, -20.0f}), ui::Palette::Panel(), 48.0f);
  MakeTapArea(*card, [this] {
    // Hiding the panel clears state_->onClick. Calling a copy keeps the function and what it
    // captured alive until it returns.
    std::function<void()> fn = state_->onClick;  // the call may hide the panel
    if (fn) fn();
  });
  GameObject& c = card->gameObject();

  // Header: a coloured band with the title and the format.
  const float inset = 24.0f;
  ui::Image* header = ui::CreatePanel(c, "Header", Place::Top(420.0f, inset), kHeader, 36.0f);
  // Takes no touches, so a tap on the header reaches the card below and counts as a click on the
  // ad.
  header->raycastTarget = false;
  // The negative width is measured against the card: 860 - 2 * 24 leaves a header 812 wide.
  header->rectTransform()->SetSizeDelta({-2.0f * inset, 420.0f});
  GameObject& h = header->gameObject();
  ui::CreateText(h, "Network", text.network, Place::At({0.5f, 1.0f}, {cardSize.x - 120.0f, 60.0f}, {0.0f, -50.0f}),
                 40.0f, kHeaderText.WithAlpha(0.8f), TextAnchor::MiddleCenter, false);
  ui::CreateText(h, "Title", "Test Ad", Place::At({0.5f, 1.0f}, {cardSize.x - 120.0f, 150.0f}, {0.0f, -110.0f}), 120.0f,
                 kHeaderText);
  ui::Image* badge = ui::CreatePanel(h, "Badge", Place::At({0.5f, 0.0f}, {380.0f, 76.0f}, {0.0f, 60.0f}),
                                     ui::Palette::Warm(), 38.0f);
  badge->raycastTarget = false;
  ui::CreateText(badge->gameObject(), "Label", std::string(AdFormatTitle(text.format)), Place::Stretch(), 40.0f,
                 ui::Palette::TextDark());

  // Body: what is being shown.
  const float textWidth = cardSize.x - 100.0f;
  ui::CreateText(c, "UnitCaption", "AD UNIT", Place::Center({textWidth, 50.0f}, {0.0f, 70.0f}), 32.0f, kSubtle);
  ui::CreateText(c, "Unit", text.unitId, Place::Center({textWidth, 80.0f}, {0.0f, 15.0f}), 56.0f,
                 ui::Palette::TextDark());
  ui::CreateText(c, "PlacementCaption", "PLACEMENT", Place::Center({textWidth, 50.0f}, {0.0f, -75.0f}), 32.0f, kSubtle);
  // An empty placement is spelled out, so the field does not look as if it failed to fill in.
  ui::CreateText(c, "Placement", text.placement.empty() ? std::string("(none)") : text.placement,
                 Place::Center({textWidth, 80.0f}, {0.0f, -130.0f}), 56.0f, ui::Palette::TextDark());
  ui::CreateText(c, "Note", "This is a test ad. Nothing here is real.",
                 Place::Center({textWidth, 60.0f}, {0.0f, -235.0f}), 36.0f, kSubtle, TextAnchor::MiddleCenter, false);

  // Progress to the moment the ad can be closed.
  const float trackWidth = cardSize.x - 160.0f;
  ui::Image* track = ui::CreatePanel(c, "Progress", Place::At({0.5f, 0.0f}, {trackWidth, 28.0f}, {0.0f, 200.0f}),
                                     ui::Palette::Track(), 14.0f);
  track->raycastTarget = false;
  // The fill starts as wide as it is high, 28 with a corner radius of 14, so zero progress shows
  // as a round dot.
  ui::Image* fill = ui::CreatePanel(track->gameObject(), "Fill", Place::At({0.0f, 0.5f}, {28.0f, 28.0f}, {0.0f, 0.0f}),
                                    ui::Palette::Primary(), 14.0f);
  fill->raycastTarget = false;
  s.progressFill = fill->rectTransform();
  s.progressWidth = trackWidth;
  ui::Text* countdown = ui::CreateText(c, "Countdown", "", Place::At({0.5f, 0.0f}, {trackWidth, 70.0f}, {0.0f, 110.0f}),
                                       40.0f, ui::Palette::TextDark(), TextAnchor::MiddleCenter, false);
  s.countdown = countdown;

  // The close button, top right of the screen; it works once the wait is over.
  ui::Image* closeImage =
      ui::CreateImage(*canvas, "Close", ui::CircleSprite(), Place::At({1.0f, 1.0f}, {132.0f, 132.0f}, {-48.0f, -48.0f}),
                      Color::White());
  ui::Button* close = closeImage->gameObject().AddComponent<ui::Button>();
  close->targetGraphic = closeImage;
  // The button is visible but faded while the wait runs.
  close->colors.disabledColor = Color(1.0f, 1.0f, 1.0f, 0.35f);
  close->onClick.AddListener([this] {
    // Copied for the same reason as the card's click: HideFullScreenAd clears onClose while the
    // call is still running.
    std::function<void()> fn = state_->onClose;  // the call hides the panel
    if (fn) fn();
  });
  ui::CreateText(closeImage->gameObject(), "Label", "\xC3\x97", Place::Stretch({0.0f, 6.0f}, {0.0f, 0.0f}), 96.0f,
                 ui::Palette::TextDark());
  // Starts disabled, so a tap cannot close the ad before UpdateFullScreenAd says it may be closed.
  close->SetInteractable(false);
  s.close = close;
}

// Meant to be called repeatedly while the ad is up, and does nothing when there is none. It shows
// the values it is given and does not work out whether the wait is over.
void Panels::UpdateFullScreenAd(float secondsLeft, float progress, bool closeAvailable) {
  State& s = *state_;
  if (!Alive(s.ad)) return;
  if (ui::RectTransform* fill = s.progressFill.get()) {
    // Progress is clamped to 0..1 and the width never drops below the 28 of the round ends. On the
    // 700 wide track, 0.5 gives 350, while 0.02 gives 14 and is raised to 28.
    float w = std::max(28.0f, s.progressWidth * std::clamp(progress, 0.0f, 1.0f));
    if (fill->sizeDelta().x != w) fill->SetSizeDelta({w, 28.0f});
  }
  // Rounded up, so 2.1 seconds left reads as 3 and the count reaches 0 only when no time is left.
  // Negative values count as 0.
  int seconds = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
  // The text and the button are touched only when the whole second or the close state changes, not
  // on each call.
  if (seconds != s.shownSeconds || closeAvailable != s.shownAvailable) {
    s.shownSeconds = seconds;
    s.shownAvailable = closeAvailable;
    if (ui::Text* t = s.countdown.get()) {
      t->text = closeAvailable ? "Tap \xC3\x97 to close" : "You can close this ad in " + std::to_string(seconds) + " s";
    }
    if (ui::Button* b = s.close.get()) b->SetInteractable(closeAvailable);
  }
}

// Can be called with no ad up. Clearing the callbacks also means that a tap arriving while the
// canvas is on its way out finds nothing to call.
void Panels::HideFullScreenAd() {
  State& s = *state_;
  DestroyIfAlive(s.ad);
  s.countdown.reset();
  s.progressFill.reset();
  s.close.reset();
  s.onClose = nullptr;
  s.onClick = nullptr;
}

bool Panels::fullScreenAdVisible() const { return Alive(state_->ad); }

// ---------------------------------------------------------------- banners and medium rectangles

void Panels::ShowAdView(const std::string& unitId, AdFormat format, AdViewPosition position,
                        std::function<void()> onClick) {
  // An existing view of this unit is rebuilt rather than moved, so a new position or format takes
  // effect.
  DestroyAdView(unitId);
  GameObject* canvas = MakeOverlay(engine_, "SdkAdView_" + unitId, kAdViewSortingOrder);
  // The reference stays valid while the view is built, as std::map does not move its elements.
  State::View& entry = state_->views[unitId];
  entry.canvas = canvas;
  entry.format = format;
  entry.position = position;

  const bool banner = format == AdFormat::Banner;
  const glm::vec2 size = banner ? glm::vec2{1080.0f, 170.0f} : glm::vec2{900.0f, 750.0f};
  const glm::vec2 anchor = kPositions[static_cast<int>(position)].anchor;
  ui::Image* view = banner ? ui::CreateImage(*canvas, "View", kViewColor, Place::At(anchor, size))
                           : ui::CreatePanel(*canvas, "View", Place::At(anchor, size), kViewColor, 32.0f);
  // This callback lives in the button itself, so it should not destroy the view while it runs;
  // MediationSdk posts its click event for later.
  MakeTapArea(*view, std::move(onClick));
  entry.rect = view->rectTransform();
  GameObject& v = view->gameObject();
  if (banner) {
    ui::CreateText(v, "Title", "Test Banner", Place::Center({size.x - 60.0f, 70.0f}, {0.0f, 24.0f}), 52.0f, kHeaderText);
    ui::CreateText(v, "Unit", unitId, Place::Center({size.x - 60.0f, 50.0f}, {0.0f, -42.0f}), 32.0f,
                   kHeaderText.WithAlpha(0.7f), TextAnchor::MiddleCenter, false);
  } else {
    ui::CreateText(v, "Title", "Test Ad", Place::Center({size.x - 60.0f, 130.0f}, {0.0f, 60.0f}), 100.0f, kHeaderText);
    ui::CreateText(v, "Format", std::string(AdFormatTitle(format)), Place::Center({size.x - 60.0f, 60.0f}, {0.0f, -40.0f}),
                   44.0f, kHeaderText.WithAlpha(0.85f), TextAnchor::MiddleCenter, false);
    ui::CreateText(v, "Unit", unitId, Place::Center({size.x - 60.0f, 50.0f}, {0.0f, -110.0f}), 34.0f,
                   kHeaderText.WithAlpha(0.7f), TextAnchor::MiddleCenter, false);
  }
}

// Hiding removes the canvas altogether and the next show builds a new one. Whether a unit is
// loaded or wanted on screen is remembered by MediationSdk, not here.
void Panels::HideAdView(const std::string& unitId) { DestroyAdView(unitId); }

void Panels::DestroyAdView(const std::string& unitId) {
  auto it = state_->views.find(unitId);
  if (it == state_->views.end()) return;
  // The canvas goes before the entry, because the entry holds the pointer needed to reach it.
  DestroyIfAlive(it->second.canvas);
  state_->views.erase(it);
}

bool Panels::adViewVisible(const std::string& unitId) const {
  auto it = state_->views.find(unitId);
  return it != state_->views.end() && Alive(it->second.canvas);
}

// Measures how much of the screen's top and bottom edges banners cover, for layouts that have to
// stay clear of them. It reads the real on-screen rectangles, so it follows the canvas scale
// instead of assuming the 170 units of ShowAdView. Medium rectangles and banners at middle height
// add nothing.
ScreenInsets Panels::BannerInsets() const {
  ScreenInsets insets;
  const float height = static_cast<float>(Screen::height());
  for (const auto& [unit, view] : state_->views) {
    if (view.format != AdFormat::Banner || !Alive(view.canvas) || !view.canvas->activeInHierarchy()) continue;
    ui::RectTransform* rect = view.rect.get();
    if (!rect) continue;
    std::optional<Rect> r = ui::ScreenRectOf(rect->gameObject());
    if (!r) continue;
    const float anchorY = kPositions[static_cast<int>(view.position)].anchor.y;
    // With y counted upwards on a screen 1920 high, a bottom banner whose upper edge is at 170
    // gives a bottom inset of 170, and a top banner whose lower edge is at 1750 gives 1920 - 1750
    // = 170. Several banners on one edge give the largest inset, not the sum, and clamping keeps a
    // banner partly off screen from giving a negative one.
    if (anchorY == 0.0f) insets.bottom = std::max(insets.bottom, std::clamp(r->yMax(), 0.0f, height));
    if (anchorY == 1.0f) insets.top = std::max(insets.top, std::clamp(height - r->y, 0.0f, height));
  }
  return insets;
}

// ---------------------------------------------------------------- questions

void Panels::ShowQuestion(const std::string& name, const std::string& title, const std::string& text,
                          const std::string& yesLabel, const std::string& noLabel, std::function<void(bool)> onAnswer) {
  // A question still open under this name is dropped without an answer, so its callback is not
  // run.
  CloseQuestion(name);
  GameObject* canvas = MakeOverlay(engine_, name, kQuestionSortingOrder);
  state_->questions[name] = canvas;
  ui::CreateImage(*canvas, "Backdrop", kBackdrop, Place::Stretch());

  const glm::vec2 cardSize{880.0f, 860.0f};
  ui::Image* card = ui::CreatePanel(*canvas, "Card", Place::Center(cardSize), ui::Palette::Panel(), 48.0f);
  GameObject& c = card->gameObject();
  ui::CreateText(c, "Title", title, Place::At({0.5f, 1.0f}, {cardSize.x - 100.0f, 120.0f}, {0.0f, -120.0f}), 64.0f,
                 ui::Palette::TextDark());
  ui::Text* body = ui::CreateText(c, "Text", text, Place::Center({cardSize.x - 120.0f, 340.0f}, {0.0f, 40.0f}), 42.0f,
                                  kSubtle, TextAnchor::MiddleCenter, false);
  body->lineSpacing = 1.15f;

  // Both buttons share this one function, so the first tap uses it up. If Yes and No are tapped
  // before the panel is gone, the second tap finds it empty and is ignored.
  auto answer = std::make_shared<std::function<void(bool)>>(std::move(onAnswer));
  auto reply = [answer](bool yes) {
    if (!*answer) return;
    // Moved into a local first, because the callback may close the question and with it the
    // buttons that hold this lambda. The shared copy is then set to null, as a moved-from function
    // is not guaranteed to be empty.
    auto fn = std::move(*answer);
    *answer = nullptr;
    fn(yes);
  };
  // Answering does not take the panel down; the owner calls CloseQuestion, as
  // Notifications::Answer does. The centres lie 380 apart and the buttons are 340 wide, which
  // leaves a gap of 40.
  ui::Button* yes = ui::CreateButton(c, "Yes", yesLabel, Place::At({0.5f, 0.0f}, {340.0f, 140.0f}, {190.0f, 110.0f}),
                                     ui::Palette::Primary(), 50.0f);
  yes->onClick.AddListener([reply] { reply(true); });
  ui::Button* no = ui::CreateButton(c, "No", noLabel, Place::At({0.5f, 0.0f}, {340.0f, 140.0f}, {-190.0f, 110.0f}),
                                    ui::Palette::Track(), 50.0f);
  no->onClick.AddListener([reply] { reply(false); });
}

// Closes without answering, and does nothing for a name that is not open.
void Panels::CloseQuestion(const std::string& name) {
  auto it = state_->questions.find(name);
  if (it == state_->questions.end()) return;
  DestroyIfAlive(it->second);
  state_->questions.erase(it);
}

bool Panels::questionVisible(const std::string& name) const {
  auto it = state_->questions.find(name);
  return it != state_->questions.end() && Alive(it->second);
}

}  // namespace engine::sdk
