/*
 * Builds the home screen in code and provides simple panels that switch it on and off.
 * BuildHomeScene makes the camera, the canvas and one screen object, then lays out a tile for each
 * catalogue entry that is not null. A tile whose icon is not painted yet gets a placeholder and a
 * place in the ShelfIconPainter queue, which is worked off over the following frames. The screen
 * object is finally handed to HomeScenePanels, whose ShowShelf and HideShelf toggle it.
 */
#include "shell/home_scene.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/factory.h"
#include "shell/game_manager.h"
#include "shell/icon_painter.h"
#include "shell/mini_games.h"
#include "shell/scenes.h"

namespace Tranquo {

// ---------------------------------------------------------------- the stand-in panels

void HomeScenePanels::Awake() {
  // Takes the role only while the default panels are in place, so a registry that was installed
  // earlier keeps it.
  if (FrameHooks::PanelsAreDefault()) FrameHooks::SetPanels(this);
}

void HomeScenePanels::OnDestroy() { FrameHooks::ClearPanels(this); }

void HomeScenePanels::ShowShelf() {
  if (auto* g = shelf.get()) g->SetActive(true);
}

void HomeScenePanels::HideShelf(bool) {
  if (auto* g = shelf.get()) g->SetActive(false);
}

void HomeScenePanels::ShowUpdatePopup() { engine::Log::Info("[shell] A newer version is published"); }

void HomeScenePanels::ShowNoInternetPopup() {
  // No popup exists here; the flag alone answers IsNoInternetPopupShown until the hide call resets
  // it.
  noInternetShown_ = true;
  engine::Log::Info("[shell] No internet connection");
}

void HomeScenePanels::HideNoInternetPopup(bool) { noInternetShown_ = false; }

void ShelfIconPainter::Add(engine::ui::Image* image, std::shared_ptr<MiniGameData> game) {
  queue_.emplace_back(image, std::move(game));
}

// Paints up to perFrame icons per call, in the order they were added. With perFrame at 2, five
// queued icons take three frames: 2, 2 and 1. Entries whose image is gone or whose game is null
// are stepped over without using up the frame's share.
void ShelfIconPainter::Update() {
  for (int painted = 0; painted < perFrame && next_ < queue_.size(); ++next_) {
    auto& [image, game] = queue_[next_];
    engine::ui::Image* target = image.get();
    if (!target || !game) continue;
    target->sprite = game->IconGame();
    target->type = engine::ui::Image::Type::Simple;
    // The placeholder's tint has to go, or it would colour the painted icon.
    target->color = engine::Color::White();
    ++painted;
  }
  if (done()) {
    // Emptying the queue also releases its references to the game data. next_ must return to 0
    // along with it, or it would point past entries added later. Add does not enable the component
    // again, so icons have to be queued before the queue runs out.
    queue_.clear();
    queue_.shrink_to_fit();
    next_ = 0;
    SetEnabled(false);
  }
}

// ---------------------------------------------------------------- the scene

namespace {

using engine::Color;
using namespace engine::ui;

constexpr int kColumns = 3;
constexpr float kTileW = 312.0f;
constexpr float kTileH = 384.0f;
constexpr float kGap = 24.0f;
// A ribbon reaches 6 units left of its tile and 10 above it, so a margin of 12 keeps those of the
// first row and column inside the content.
constexpr float kPad = 12.0f;

engine::SpritePtr Gradient(Color top, Color bottom) {
  // The colours go in bottom first because the gradient runs upwards at 90 degrees. It varies only
  // in height, so a texture 8 pixels wide is enough to stretch over the screen.
  return engine::Sprite::Create(engine::Texture::LinearGradient(8, 256, engine::Gradient(bottom, top), 90.0f));
}

// A small padlock for locked games, drawn once.
const engine::SpritePtr& LockSprite() {
  static engine::SpritePtr sprite;
  if (!sprite) {
    IconRecipe r;
    IconLayer badge;
    badge.kind = engine::ShapeKind::Ellipse;
    badge.size = {0.96f, 0.96f};
    badge.fill = {Color::FromRGB(0x6D5BA8)};
    IconLayer shackle;
    shackle.kind = engine::ShapeKind::Ellipse;
    shackle.at = {0.5f, 0.58f};
    shackle.size = {0.36f, 0.4f};
    // Filled in the badge's colour, so that only the white outline shows and the ellipse reads as
    // a ring.
    shackle.fill = {Color::FromRGB(0x6D5BA8)};
    shackle.outline = Color::White();
    shackle.line = 0.07f;
    IconLayer body;
    body.kind = engine::ShapeKind::RoundedRect;
    body.at = {0.5f, 0.38f};
    body.size = {0.5f, 0.36f};
    body.radius = 0.07f;
    body.fill = {Color::FromRGB(0xFFFFFF)};
    IconLayer hole;
    hole.kind = engine::ShapeKind::Ellipse;
    hole.at = {0.5f, 0.4f};
    hole.size = {0.1f, 0.1f};
    hole.fill = {Color::FromRGB(0x6D5BA8)};
    // Listed from back to front. The body spans heights 0.20 to 0.56 and covers the lower part of
    // the shackle, which spans 0.38 to 0.78; the keyhole goes on top.
    r.layers = {badge, shackle, body, hole};
    sprite = IconPainter::Paint(r, 64);
  }
  return sprite;
}

struct Ribbon {
  const char* label;
  std::uint32_t rgb;
};

Ribbon RibbonOf(MiniGameTag tag) {
  switch (tag) {
    case MiniGameTag::New: return {"NEW", 0x5CC98F};
    case MiniGameTag::Special: return {"SPECIAL", 0xA77BEA};
    case MiniGameTag::Hot: return {"HOT", 0xFF6F7D};
    case MiniGameTag::Best: return {"BEST", 0xF5B335};
    case MiniGameTag::None: break;
  }
  // A null label tells BuildTile to draw no ribbon.
  return {nullptr, 0};
}

void BuildTile(engine::GameObject& content, const std::shared_ptr<MiniGameData>& entry, int index,
               ShelfIconPainter& icons) {
  MiniGameData& game = *entry;
  const int row = index / kColumns;
  const int col = index % kColumns;
  // Tiles hang from the content's top left corner, so y grows more negative with each row. Index 4
  // gives row 1, column 1 and the position (348, -420).
  const glm::vec2 at{kPad + static_cast<float>(col) * (kTileW + kGap), -(kPad + static_cast<float>(row) * (kTileH + kGap))};
  const std::string name = QuorTools::EnumName(game.iD);

  // Created before the tile so that it is drawn behind it, showing 8 units below the tile's lower
  // edge.
  CreateImage(content, "TileShadow", RoundedSprite(40),
              Place::At({0, 1}, {0, 1}, {kTileW, kTileH}, at + glm::vec2(0.0f, -8.0f)), Color(0.35f, 0.25f, 0.5f, 0.12f));
  Image* tile = CreatePanel(content, "Tile_" + name, Place::At({0, 1}, {0, 1}, {kTileW, kTileH}, at),
                            Color::White(), 40.0f);
  tile->raycastTarget = false;
  engine::GameObject& t = tile->gameObject();
  // A soft placeholder until the painter gets to this icon.
  Image* icon = CreateImage(t, "Icon", RoundedSprite(52), Place::At({0.5f, 1.0f}, {236, 236}, {0, -22}),
                            Color::FromRGB(0xF1ECFA));
  icon->raycastTarget = false;
  // An icon that exists already is used at once; otherwise the painter asks the game for it later.
  // Tiles are built in index order, which is why the top rows are painted first.
  if (game.iconGame) {
    icon->sprite = game.iconGame;
    icon->type = Image::Type::Simple;
    icon->color = Color::White();
  } else {
    icons.Add(icon, entry);
  }
  // displayName is a localization key. A game without one shows its enum name untranslated.
  const std::string title = game.displayName.empty() ? name : engine::Localization::Translate(game.displayName);
  Text* label = CreateText(t, "Name", title, Place::At({0.5f, 0.0f}, {kTileW - 24, 110}, {0, 10}), 34.0f,
                           Color::FromRGB(0x4A4458), engine::TextAnchor::MiddleCenter, true);
  label->raycastTarget = false;
  // Long or translated titles shrink from 34 down to 24 to fit the label's box.
  label->resizeTextForBestFit = true;
  label->resizeTextMinSize = 24.0f;
  label->resizeTextMaxSize = 34.0f;

  Ribbon ribbon = RibbonOf(game.tag);
  if (ribbon.label) {
    Image* band = CreatePanel(t, "Ribbon", Place::At({0.0f, 1.0f}, {0.0f, 1.0f}, {150, 48}, {-6, 10}),
                              Color::FromRGB(ribbon.rgb), 24.0f);
    band->raycastTarget = false;
    Text* text = CreateText(band->gameObject(), "Label", ribbon.label, Place::Stretch(), 26.0f, Color::White());
    text->raycastTarget = false;
  }
  if (!game.isFree) {
    Image* lock = CreateImage(t, "Lock", LockSprite(), Place::At({1.0f, 1.0f}, {1.0f, 1.0f}, {64, 64}, {8, 8}));
    lock->raycastTarget = false;
  }
}

}  // namespace

void BuildHomeScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();

  engine::GameObject* camObject = scene.CreateObject("HomeCamera");
  camObject->SetTag("MainCamera");
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = Color::FromRGB(0xFFF1E6);
  camObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  camObject->AddComponent<MainHomeCamera>()->cam = cam;

  engine::GameObject* canvas = CreateCanvas(engine, "HomeCanvas", 0);
  // Both components sit on the canvas and not on the screen object below it, so hiding the screen
  // does not deactivate them and queued icons go on being painted.
  auto* panels = canvas->AddComponent<HomeScenePanels>();
  auto* icons = canvas->AddComponent<ShelfIconPainter>();

  // Everything of the home screen sits in one panel, hidden while a game is played.
  engine::GameObject* screen = &CreateRect(*canvas, "HomeScreen", Place::Stretch())->gameObject();

  // Backdrop and the title band.
  CreateImage(*screen, "Backdrop", Gradient(Color::FromRGB(0xCDE8FF), Color::FromRGB(0xFFE9F1)), Place::Stretch())
      ->raycastTarget = false;
  struct Dot {
    glm::vec2 at;
    float d;
    std::uint32_t rgb;
  };
  const Dot dots[] = {{{-400, 860}, 260, 0xFFFFFF}, {{420, 900}, 180, 0xFFF2C4}, {{330, 760}, 90, 0xFFD7E5},
                      {{-250, 740}, 70, 0xDDF6E8}};
  for (const Dot& d : dots) {
    CreateImage(*screen, "Bubble", CircleSprite(), Place::Center({d.d, d.d}, d.at), Color::FromRGB(d.rgb).WithAlpha(0.6f))
        ->raycastTarget = false;
  }
  Text* title = CreateText(*screen, "Title", "Tranquo", Place::Top(150, 60), 112.0f, Color::FromRGB(0x5B4B8A));
  title->raycastTarget = false;
  CreateText(*screen, "Subtitle", "Pick a toy and breathe out", Place::Top(60, 210), 40.0f, Color::FromRGB(0x8A7FB0),
             engine::TextAnchor::MiddleCenter, false)
      ->raycastTarget = false;

  // Every game of the catalogue as a tile.
  ScrollRect* shelf = CreateScrollView(*screen, "Shelf", Place::Stretch({24, 24}, {24, 300}), true, false);
  // Only the view's own background is made transparent, letting the backdrop show through; the
  // image itself stays.
  if (auto* img = shelf->gameObject().GetComponent<Image>()) img->color = Color::White().WithAlpha(0.0f);
  shelf->movementType = ScrollRect::MovementType::Clamped;
  MiniGames::List& games = MiniGames::GetCategoryMiniGameData(TypeGameCategory::All);
  int index = 0;
  for (const MiniGames::Entry& game : games) {
    // The index advances only for a real entry, so a null one leaves no hole in the grid and index
    // ends as the number of tiles.
    if (game) BuildTile(shelf->content->gameObject(), game, index++, *icons);
  }
  // Rounds up, so a partly filled last row counts: 7 tiles give 3 rows. The height is then 24 +
  // 1152 + 48 + 16 = 1240. The max keeps an empty catalogue from adding a negative gap.
  const int rows = (index + kColumns - 1) / kColumns;
  shelf->content->SetSizeDelta({0.0f, 2.0f * kPad + static_cast<float>(rows) * kTileH + static_cast<float>(std::max(rows - 1, 0)) * kGap + 16.0f});
  // The panels get the whole screen and not just the scroll view, so hiding the shelf also takes
  // away the backdrop and title.
  panels->shelf = screen;
}

}  // namespace Tranquo
