/*
 * Builds the salon in code: camera, backdrop, manager, hand, brushes and chooser panel. The
 * manager comes first because the other builders store their objects in it. BuildHand must run
 * before BuildBrushes, which fetches the painter from the manager to create its paint tools. At
 * run time the parts then reach each other through the manager's handles. Register merely files
 * the builder under the scene's name.
 */
#include "minigames/fidget/nails/nail_scene.h"

#include <string>

#include "engine/art/canvas.h"
#include "engine/art/paint_cache.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/factory.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "minigames/fidget/nails/nail_art.h"
#include "minigames/fidget/nails/nail_brush.h"
#include "minigames/fidget/nails/nail_paint_manager.h"
#include "minigames/fidget/nails/nail_ui.h"
#include "shell/home/home_art.h"
#include "shell/play_area.h"
#include "shell/scenes.h"
#include "toolkit/enum_names.h"
#include "shell/settings/settings_art.h"

namespace Tranquo::MiniGame::NailPaint {
namespace {

namespace art = engine::art;
using engine::Color;

const glm::vec3 kHandIn{0.0f, 1.5f, 0.0f};
// The hand is 560 pixels at 50 per unit, so 11.2 units tall. Centred at y -17 its top is at -11.4,
// below the view's lower edge at -9.6; a taller hand or view needs a lower value.
const glm::vec3 kHandOut{0.0f, -17.0f, 0.0f};
const glm::vec3 kBrushRest{4.3f, -2.4f, 0.0f};

struct BrushKind {
  BrushID id;
  bool isFree;
  float radius;
  bool sparkle;
};
// The rows must follow the order of BrushID: BuildBrushes appends the brushes in this order, and
// GetBrush uses the id as an index into that list.
constexpr BrushKind kBrushes[] = {
    {BrushID::LargeBrush, true, 0.30f, false},
    {BrushID::SmallBrush, true, 0.13f, false},
    {BrushID::Glitter, false, 0.26f, true},
};

engine::SpritePtr Backdrop() {
  return art::PaintedSprite("nails:backdrop", 216, 384, [](art::Canvas& c) {
    art::Path all;
    all.AddRect(c.bounds());
    c.Fill(all, art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0xF7C6DD)}, {1.0f, Color::FromRGB(0xFFEAF3)}}), {0, 0}, {0, 384}));
    // A towel under the hand, with a stitched border.
    art::Path towel;
    // Centred across the 216 pixels: 22 + 172 + 22. The stitched line lies 8 pixels inside on each
    // side, which makes it 156 by 234.
    towel.AddRoundedRect({22, 70, 172, 250}, 18.0f);
    c.Fill(towel, art::Paint(Color(1, 1, 1, 0.75f)));
    art::Path stitch;
    stitch.AddRoundedRect({30, 78, 156, 234}, 14.0f);
    c.Stroke(stitch, art::StrokeStyle{1.5f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color::FromRGB(0xF29DC2)));
  }, {0.5f, 0.5f}, 10.0f);
}

// Skin and nails are children of one object, so a single tween moves the whole hand. The drawing
// order is nail 1, skin 2, shine 3: the skin covers paint beyond the nail windows, and the shine
// lies over the paint.
void BuildHand(engine::Engine& e, engine::Scene& scene, NailPaintManager& manager) {
  NailArt& a = NailArt::Get();
  engine::GameObject* finger = scene.CreateObject("Finger");
  finger->transform().SetPosition(kHandOut);
  manager.finger = finger;
  manager.posStart = kHandIn;
  manager.posTarget = kHandOut;
  auto* skin = e.CreateObject("Hand", finger)->AddComponent<engine::SpriteRenderer>();
  skin->sprite = a.Hand();
  skin->sortingOrder = 2;

  engine::GameObject* painterObject = scene.CreateObject("NailPainter");
  auto* painter = painterObject->AddComponent<NailPainter>();
  manager.cwButtonClearAll = painter;
  const auto& rects = NailArt::NailRects();
  for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
    const engine::Rect& r = rects[static_cast<std::size_t>(i)];
    engine::GameObject* nail = e.CreateObject("Nail_" + std::to_string(i), finger);
    nail->transform().SetLocalPosition({r.center().x, r.center().y, 0.0f});
    auto surface = std::make_shared<engine::PaintableSprite>(a.BareNail(i));
    surface->size = {r.width, r.height};
    // A first value for the hand's hidden place; NailPainter::LateUpdate replaces it with the
    // nail's real position.
    surface->centre = {kHandOut.x + r.center().x, kHandOut.y + r.center().y};
    painter->paint.AddSurface(surface);
    // Both lists grow together, because LateUpdate pairs a surface with its object by index.
    painter->nails.push_back(surface);
    painter->nailObjects.push_back(nail);
    auto* look = nail->AddComponent<engine::SpriteRenderer>();
    // The sprite shows the very texture the surface paints on. Its size on screen is texels
    // divided by 100, while surface->size comes from the rectangle, so a nail 1.2 units wide needs
    // 120 texels for paint to land under the brush.
    look->sprite = engine::Sprite::Create(surface->texture(), {0.5f, 0.5f}, NailArt::kNailTexelsPerUnit);
    look->sprite->name = "NailPaint";
    look->sortingOrder = 1;
    auto* shine = e.CreateObject("Shine", nail)->AddComponent<engine::SpriteRenderer>();
    shine->sprite = a.Shine(i);
    shine->sortingOrder = 3;
  }
}

// Brushes are built at the scene's root, so their local rest place and the world bounds below
// share the same coordinates.
void BuildBrushes(engine::Engine& e, engine::Scene& scene, NailPaintManager& manager, engine::Camera* cam) {
  NailArt& a = NailArt::Get();
  auto* painter = manager.cwButtonClearAll.get();
  for (const BrushKind& kind : kBrushes) {
    engine::GameObject* g = scene.CreateObject("Brush_" + QuorTools::EnumName(kind.id));
    g->transform().SetLocalPosition(kBrushRest);
    // The tip is the pivot, so the tilt swings the handle to the right and leaves the painting
    // point in place.
    g->transform().SetLocalRotation(glm::angleAxis(glm::radians(-18.0f), glm::vec3(0, 0, 1)));
    auto* tipRenderer = e.CreateObject("Bristles", g)->AddComponent<engine::SpriteRenderer>();
    tipRenderer->sprite = a.Bristles(kind.id);
    tipRenderer->sortingOrder = 5;
    engine::GameObject* body = e.CreateObject("Body", g);
    body->transform().SetLocalPosition({0.0f, 0.02f, 0.0f});
    auto* bodyRenderer = body->AddComponent<engine::SpriteRenderer>();
    bodyRenderer->sprite = a.BrushBody(kind.id);
    bodyRenderer->sortingOrder = 6;
    engine::GameObject* music = e.CreateObject("BrushMusic", g);
    auto* source = music->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    auto* loop = music->AddComponent<BrushLoop>();
    loop->clip = a.BrushLoop();
    loop->source = source;
    // Stays inactive until the brush is dragged; activating it is what makes BrushLoop play.
    music->SetActive(false);
    // A root object rather than a child of the brush: it has to keep the last touch point while
    // the brush moves, or the next movement would be measured wrongly.
    engine::GameObject* ruby = scene.CreateObject("DragRuby_" + QuorTools::EnumName(kind.id));

    auto* brush = g->AddComponent<Brush>();
    brush->ID = kind.id;
    brush->IsFree = kind.isFree;
    brush->BrushIcon = a.BrushIcon(kind.id);
    brush->posStart = kBrushRest;
    brush->mainCamera = cam;
    brush->dragRuby = ruby;
    brush->musicObject = music;
    brush->tip = tipRenderer;
    brush->sparkle = kind.sparkle;
    // The tip stays over the hand: from the thumb to the little finger, up to the nails' tips
    // (clear of the reset button), down to the chooser panel; the rest place is inside.
    brush->minX = -4.0f;
    // Equal to the rest place's x. A smaller limit would make the brush jump inwards on the first
    // frame of a drag.
    brush->maxX = kBrushRest.x;
    brush->minY = -3.6f;
    brush->maxY = 6.6f;
    if (painter) {
      engine::PaintTool tool;
      tool.radius = kind.radius;
      tool.hardness = 0.85f;
      // The brush keeps the returned pointer and steers the tool through it: position, colour and
      // whether it is enabled.
      brush->cwPaintSpheres.push_back(painter->paint.AddTool(tool));
    }
    manager.brush.push_back(brush);
  }
}

// The chooser panel and the tutorial text belong to the popup, while the reset button stands
// beside it and so stays put when the panel slides.
void BuildPanel(engine::Engine& e, NailPaintManager& manager) {
  using namespace engine::ui;
  namespace HA = Tranquo::Home::Art;
  engine::GameObject* canvas = CreateCanvas(e, "NailsCanvas", 10);
  RectTransform* safe = CreateRect(*canvas, "SafeArea", Place::Stretch());
  safe->gameObject().AddComponent<KeepClearOfBanners>();
  engine::GameObject& area = safe->gameObject();

  // The reset button at the top right.
  Button* reset = CreateButton(area, "ResetButton", "", Place::At({1.0f, 1.0f}, {1.0f, 1.0f}, {150, 150}, {-34, -40}),
                               Color::FromRGB(0xFF7EB6));
  Image* icon = CreateImage(reset->gameObject(), "Icon", NailArt::Get().ResetIcon(), Place::Center({96, 96}));
  // Leaves presses on the icon to the button beneath it.
  icon->raycastTarget = false;
  reset->gameObject().AddComponent<UI::ButtonResetNail>()->button = reset;

  RectTransform* popupRect = CreateRect(area, "ScrollPopup", Place::Stretch());
  engine::GameObject& popupObject = popupRect->gameObject();
  auto* popup = popupObject.AddComponent<UI::ScrollPopup>();
  HA::AddController(popupObject);
  manager.scrollPopup = popup;

  Text* tutorial = CreateText(popupObject, "TutorialText", "Drag to paint the nails",
                              Place::At({0.5f, 1.0f}, {940, 96}, {0, -214}), 54.0f, Color::FromRGB(0x8A3F6B));
  tutorial->raycastTarget = false;
  tutorial->gameObject().AddComponent<Tranquo::Settings::TermText>()->term = "Drag to paint the nails";
  popup->tutorialText = tutorial;

  Image* panel = CreatePanel(popupObject, "ChooserPanel", Place::At({0.5f, 0.0f}, {0.5f, 0.0f}, {1080, 390}, {0, 0}),
                             Color::White().WithAlpha(0.92f), 40.0f);
  // Shown at 0 and hidden 460 lower: the panel is 390 tall, so its top ends 70 below the edge it
  // rests on.
  HA::AddMove(panel->gameObject(), {0, 0}, {0, -460}, 0.45f, engine::Ease::OutBack);
  // The two rows share the panel's 390: margin 12, brushes 196, colours 160 and margin 12 make
  // 380, which leaves 10 between them.
  ScrollRect* brushes = CreateScrollView(panel->gameObject(), "ChooseBrushScrollView",
                                         Place::At({0.5f, 1.0f}, {0.5f, 1.0f}, {1040, 196}, {0, -12}), false, true);
  auto* brushList = brushes->gameObject().AddComponent<UI::ChooseBrushScrollView>();
  brushList->family = UI::BrushFamily();
  brushList->source = [] { return UI::BrushRowOrder(); };
  ItemChooser::ChooserButtonStyle brushStyle;
  brushStyle.size = {170.0f, 170.0f};
  brushStyle.luckyWheelIcon = false;
  brushStyle.tickIcon = true;
  brushList->chooseButtonPrefab = ItemChooser::ChooserButtonTemplate<BrushID>("ChooseBrush", brushStyle);
  brushList->content = brushes->content;
  // Buttons 170 wide at a pitch of 186 stand 16 apart; the colour buttons below, 126 at 138, stand
  // 12 apart.
  brushList->buttonPitch = 186.0f;
  popup->chooseBrushScrollView = brushList;
  ScrollRect* colours = CreateScrollView(panel->gameObject(), "ChooseColorScrollView",
                                         Place::At({0.5f, 0.0f}, {0.5f, 0.0f}, {1040, 160}, {0, 12}), false, true);
  auto* colourList = colours->gameObject().AddComponent<UI::ChooseColorScrollView>();
  colourList->family = UI::ColorFamily();
  colourList->source = [] { return UI::ColorRowOrder(); };
  ItemChooser::ChooserButtonStyle colourStyle;
  colourStyle.size = {126.0f, 126.0f};
  colourStyle.luckyWheelIcon = false;
  colourStyle.tickIcon = true;
  colourList->chooseButtonPrefab = ItemChooser::ChooserButtonTemplate<ColorID>("ChooseColor", colourStyle);
  colourList->content = colours->content;
  colourList->buttonPitch = 138.0f;
  colourList->clearBeforeSpawn = true;
  popup->chooseColorScrollView = colourList;
}

}  // namespace

void BuildNailsScene(engine::Scene& scene) {
  engine::Engine& e = engine::Engine::Get();
  engine::GameObject* camObject = scene.CreateObject("NailsCamera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = Color::FromRGB(0xFBD3E6);

  auto* bg = scene.CreateObject("Backdrop")->AddComponent<engine::SpriteRenderer>();
  bg->sprite = Backdrop();
  bg->sortingOrder = -10;
  // The picture is 21.6 by 38.4 units at 10 pixels per unit. Halved, it is 10.8 by 19.2, exactly
  // as high as the view, which is twice the camera's 9.6.
  bg->transform().SetLocalScale(glm::vec3(0.5f));

  engine::GameObject* managerObject = scene.CreateObject("NailPaintManager");
  auto* manager = managerObject->AddComponent<NailPaintManager>();
  manager->colors = NailArt::Colors();
  // BrushID::None serves as the count, and filling in id order lets GetSprite index the list by
  // id.
  for (int i = 0; i < static_cast<int>(BrushID::None); ++i) manager->sprite.push_back(NailArt::Get().BrushIcon(static_cast<BrushID>(i)));

  BuildHand(e, scene, *manager);
  BuildBrushes(e, scene, *manager, cam);
  BuildPanel(e, *manager);
}

void Register() { SceneRegistry::Add(kSceneName, BuildNailsScene); }

}  // namespace Tranquo::MiniGame::NailPaint
