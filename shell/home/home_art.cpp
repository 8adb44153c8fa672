/*
 * Builds the home screen's look in code: cached icon sprites, tag ribbons, shelf tiles and rows,
 * buttons and popup windows, along with the fade items and translated texts they use. The sprite
 * makers describe layers and hand them to Paint, and the builders then arrange the finished
 * sprites into trees of game objects. An animated part registers itself with the nearest
 * controller above it at the moment it is added, so AddController has to run before AddMove,
 * AddFade or AddGroupFade. Captions and titles pass through Localize, which attaches a TermText
 * that rewrites them when the language changes. The caches are static and shared by the whole home
 * screen.
 */
#include "shell/home/home_art.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/locale/localization.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "shell/home/sound_bank.h"
#include "shell/icon_painter.h"

namespace Tranquo::Home::Art {

using engine::Color;
using engine::ShapeKind;
using engine::SpritePtr;
using namespace engine::ui;
using QuorTools::UIAnimation::MenuAnimationControl;
using QuorTools::UIAnimation::MenuItemFade;
using QuorTools::UIAnimation::MenuItemMove;
using QuorTools::UIAnimation::MenuItemState;

namespace {

// Takes the layer by value, so it changes and returns a copy and can wrap a MakeIconLayer call
// directly.
IconLayer Outlined(IconLayer l, Color outline, float line) {
  l.outline = outline;
  l.line = line;
  return l;
}

// Layers are listed from back to front. Their centres and sizes are fractions of the icon with y
// pointing up, so the same recipe works at whatever size is asked for.
SpritePtr Paint(std::vector<IconLayer> layers, int size = 128) {
  IconRecipe r;
  r.layers = std::move(layers);
  return IconPainter::Paint(r, size);
}

const Color kWhite = Color::White();

}  // namespace

SpritePtr Gradient(Color top, Color bottom) {
  // The colours go in as (bottom, top) because the gradient at 90 degrees runs upwards. A new
  // texture is made on every call, so a caller that needs the picture repeatedly has to keep the
  // sprite, as RowSprite does.
  return engine::Sprite::Create(engine::Texture::LinearGradient(8, 256, engine::Gradient(bottom, top), 90.0f));
}

SpritePtr HeartSprite() {
  // The key names the picture in the cache and the lambda paints it only when it is not there yet.
  // Each icon needs a key of its own, or two makers would share one picture.
  return CachedSprite("heart", [] {
    IconLayer h = Outlined(MakeIconLayer(ShapeKind::Heart, {0.5f, 0.48f}, {0.86f, 0.8f},
                             {Color::FromRGB(0xFF9EBB), Color::FromRGB(0xF2557A)}),
                           kWhite, 0.07f);
    IconLayer shine = MakeIconLayer(ShapeKind::Ellipse, {0.33f, 0.62f}, {0.16f, 0.1f}, {kWhite.WithAlpha(0.7f)});
    shine.rotate = 30.0f;
    return Paint({h, shine}, 96);
  });
}

SpritePtr HeartOutlineSprite() {
  return CachedSprite("heart-outline", [] {
    IconLayer h = Outlined(MakeIconLayer(ShapeKind::Heart, {0.5f, 0.48f}, {0.86f, 0.8f}, {Color::FromRGB(0xFFE3EC)}),
                           Color::FromRGB(0xF2557A), 0.05f);
    return Paint({h}, 144);
  });
}

SpritePtr AdLockSprite() {
  return CachedSprite("ad-lock", [] {
    IconLayer badge = Outlined(MakeIconLayer(ShapeKind::Circle, {0.5f, 0.5f}, {0.9f, 0.9f},
                                 {Color::FromRGB(0xFFB65C), Color::FromRGB(0xFF7A45)}),
                               kWhite, 0.08f);
    badge.shadow = true;
    IconLayer screen = MakeIconLayer(ShapeKind::RoundedRect, {0.47f, 0.53f}, {0.46f, 0.34f}, {kWhite});
    screen.radius = 0.06f;
    IconLayer play = MakeIconLayer(ShapeKind::Polygon, {0.48f, 0.53f}, {0.16f, 0.18f}, {Color::FromRGB(0xFF7A45)});
    // Polygon points are fractions of the layer's own box. These three put the flat side on the
    // left and the tip at the middle of the right side, which gives a play triangle.
    play.points = {{0.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 1.0f}};
    IconLayer lockBody = MakeIconLayer(ShapeKind::RoundedRect, {0.72f, 0.26f}, {0.26f, 0.2f}, {Color::FromRGB(0x6D5BA8)});
    lockBody.radius = 0.04f;
    // The clear fill leaves only the outline, a ring. The shackle spans 0.28 to 0.48 in height and
    // the body 0.16 to 0.36, so the body, painted later, hides the ring's lower part and leaves an
    // arch.
    IconLayer shackle = Outlined(MakeIconLayer(ShapeKind::Ellipse, {0.72f, 0.38f}, {0.17f, 0.2f}, {Color::Clear()}),
                                 Color::FromRGB(0x6D5BA8), 0.045f);
    return Paint({badge, screen, play, shackle, lockBody});
  });
}

SpritePtr DiceSprite() {
  return CachedSprite("dice", [] {
    IconLayer body = Outlined(MakeIconLayer(ShapeKind::RoundedRect, {0.5f, 0.5f}, {0.74f, 0.74f}, {kWhite}),
                              Color::FromRGB(0x3FAE86), 0.05f);
    body.radius = 0.16f;
    body.rotate = -10.0f;
    std::vector<IconLayer> layers{body};
    const glm::vec2 pips[] = {{0.32f, 0.68f}, {0.68f, 0.68f}, {0.5f, 0.5f}, {0.32f, 0.32f}, {0.68f, 0.32f}};
    for (glm::vec2 p : pips) layers.push_back(MakeIconLayer(ShapeKind::Circle, p, {0.13f, 0.13f}, {Color::FromRGB(0x3FAE86)}));
    return Paint(layers);
  });
}

SpritePtr GearSprite() {
  return CachedSprite("gear", [] {
    std::vector<IconLayer> layers;
    for (int k = 0; k < 8; ++k) {
      // Eight teeth stand 45 degrees apart. For k = 1 the centre is 0.5 + 0.33 * 0.707, about
      // 0.73, on both axes. Each tooth reaches from 0.23 to 0.43 along its radius, and the disc of
      // radius 0.32 painted afterwards covers the inner end.
      const float a = 3.14159265f * 2.0f * static_cast<float>(k) / 8.0f;
      IconLayer tooth = MakeIconLayer(ShapeKind::RoundedRect, {0.5f + 0.33f * std::cos(a), 0.5f + 0.33f * std::sin(a)}, {0.2f, 0.17f},
                          {kWhite});
      tooth.radius = 0.04f;
      // The layer's rotation is in degrees while cos and sin take radians. Turning the tooth by
      // its own angle keeps its long side pointing away from the centre.
      tooth.rotate = a * 180.0f / 3.14159265f;
      layers.push_back(tooth);
    }
    layers.push_back(MakeIconLayer(ShapeKind::Circle, {0.5f, 0.5f}, {0.64f, 0.64f}, {kWhite}));
    // The hole is a painted purple disc, not a transparent one, so it keeps this colour whatever
    // the gear is drawn on.
    layers.push_back(MakeIconLayer(ShapeKind::Circle, {0.5f, 0.5f}, {0.26f, 0.26f}, {Color::FromRGB(0x8C7BE0)}));
    return Paint(layers);
  });
}

SpritePtr HouseSprite() {
  return CachedSprite("house", [] {
    IconLayer roof = MakeIconLayer(ShapeKind::Polygon, {0.5f, 0.66f}, {0.86f, 0.42f}, {kWhite});
    // The roof's base lies at 0.45 and the walls reach up to 0.56. The overlap leaves no gap
    // between the two white shapes, and the door painted last stays visible.
    roof.points = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}};
    IconLayer body = MakeIconLayer(ShapeKind::RoundedRect, {0.5f, 0.34f}, {0.62f, 0.44f}, {kWhite});
    body.radius = 0.05f;
    IconLayer door = MakeIconLayer(ShapeKind::RoundedRect, {0.5f, 0.27f}, {0.18f, 0.28f}, {Color::FromRGB(0xFF9F6B)});
    door.radius = 0.06f;
    return Paint({roof, body, door});
  });
}

SpritePtr ArrowUpSprite() {
  return CachedSprite("arrow-up", [] {
    IconLayer head = MakeIconLayer(ShapeKind::Polygon, {0.5f, 0.62f}, {0.6f, 0.36f}, {kWhite});
    head.points = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}};
    IconLayer stem = MakeIconLayer(ShapeKind::RoundedRect, {0.5f, 0.36f}, {0.2f, 0.34f}, {kWhite});
    stem.radius = 0.05f;
    return Paint({head, stem});
  });
}

SpritePtr CloseSprite() {
  return CachedSprite("close", [] {
    IconLayer a = MakeIconLayer(ShapeKind::Capsule, {0.5f, 0.5f}, {0.7f, 0.16f}, {kWhite});
    a.rotate = 45.0f;
    IconLayer b = a;
    b.rotate = -45.0f;
    return Paint({a, b});
  });
}

SpritePtr ClockSprite() {
  return CachedSprite("clock", [] {
    IconLayer face = Outlined(MakeIconLayer(ShapeKind::Circle, {0.5f, 0.5f}, {0.84f, 0.84f}, {kWhite}), Lavender(), 0.07f);
    // Both hands start at 0.47, just short of the centre, one going up and one going right. The
    // hub painted last covers the place where they meet.
    IconLayer hour = MakeIconLayer(ShapeKind::Capsule, {0.5f, 0.6f}, {0.08f, 0.26f}, {Lavender()});
    IconLayer minute = MakeIconLayer(ShapeKind::Capsule, {0.62f, 0.5f}, {0.3f, 0.08f}, {Lavender()});
    IconLayer hub = MakeIconLayer(ShapeKind::Circle, {0.5f, 0.5f}, {0.1f, 0.1f}, {Lavender()});
    return Paint({face, hour, minute, hub});
  });
}

SpritePtr CloudOffSprite() {
  return CachedSprite("cloud-off", [] {
    const Color c = Color::FromRGB(0xB9C8F0);
    // Four shapes of one colour without outlines overlap and read as a single cloud. An outline on
    // any of them would show the seams.
    std::vector<IconLayer> layers{MakeIconLayer(ShapeKind::Circle, {0.36f, 0.46f}, {0.34f, 0.34f}, {c}),
                                  MakeIconLayer(ShapeKind::Circle, {0.56f, 0.56f}, {0.44f, 0.44f}, {c}),
                                  MakeIconLayer(ShapeKind::Circle, {0.72f, 0.44f}, {0.3f, 0.3f}, {c}),
                                  MakeIconLayer(ShapeKind::RoundedRect, {0.54f, 0.36f}, {0.56f, 0.16f}, {c})};
    // The white outline keeps the red stroke apart from the cloud behind it. The slash has to be
    // the last layer to cross the whole shape.
    IconLayer slash = Outlined(MakeIconLayer(ShapeKind::Capsule, {0.5f, 0.48f}, {0.9f, 0.09f}, {Color::FromRGB(0xF26B6B)}), kWhite,
                               0.025f);
    slash.rotate = -40.0f;
    layers.push_back(slash);
    return Paint(layers, 160);
  });
}

SpritePtr StarSprite() {
  return CachedSprite("star", [] {
    IconLayer s = Outlined(MakeIconLayer(ShapeKind::Star, {0.5f, 0.48f}, {0.92f, 0.92f}, {Color::FromRGB(0xFFE27A), Sun()}),
                           Color::FromRGB(0xF2A93B), 0.04f);
    return Paint({s}, 160);
  });
}

SpritePtr SmileSprite() {
  return CachedSprite("smile", [] {
    IconLayer face = MakeIconLayer(ShapeKind::Circle, {0.5f, 0.5f}, {0.92f, 0.92f}, {Color::FromRGB(0xFFE0A8), Peach()});
    IconLayer eyeL = MakeIconLayer(ShapeKind::Capsule, {0.36f, 0.58f}, {0.16f, 0.06f}, {Ink()});
    IconLayer eyeR = eyeL;
    eyeR.at = {0.64f, 0.58f};
    IconLayer mouth = MakeIconLayer(ShapeKind::Ellipse, {0.5f, 0.36f}, {0.3f, 0.18f}, {Ink()});
    // A skin-coloured ellipse set slightly higher covers the top of the dark one. At the middle
    // the mouth spans 0.27 to 0.45 and the cut starts at 0.32, so a thin crescent is left as the
    // smile. The cut therefore has to come after the mouth in the list.
    IconLayer cut = MakeIconLayer(ShapeKind::Ellipse, {0.5f, 0.4f}, {0.32f, 0.16f}, {Color::FromRGB(0xFFD29A)});
    IconLayer cheekL = MakeIconLayer(ShapeKind::Ellipse, {0.24f, 0.42f}, {0.14f, 0.09f}, {Color::FromRGB(0xFF9EB5).WithAlpha(0.8f)});
    IconLayer cheekR = cheekL;
    cheekR.at = {0.76f, 0.42f};
    return Paint({face, eyeL, eyeR, mouth, cut, cheekL, cheekR}, 192);
  });
}

SpritePtr RowSprite(int variant) {
  static SpritePtr rows[3];
  // The % operator keeps the sign of a negative number, so 3 is added and the remainder taken
  // again. Variant 4 gives 1, and variant -1 gives -1 + 3 = 2, always a valid index.
  const int v = ((variant % 3) + 3) % 3;
  if (!rows[v]) {
    const Color tints[3] = {Color::FromRGB(0xFFD7E4), Color::FromRGB(0xD4F2E6), Color::FromRGB(0xE2DCFF)};
    // The tint fades from clear at the top to 85 percent at the bottom.
    rows[v] = Gradient(tints[v].WithAlpha(0.0f), tints[v].WithAlpha(0.85f));
  }
  return rows[v];
}

SpritePtr RibbonSprite(MiniGameTag tag) {
  static std::map<int, SpritePtr> cache;
  // The reference points into the map, so assigning to it below stores the sprite. A tag seen for
  // the first time gets an empty pointer here, which is what starts the painting.
  SpritePtr& s = cache[static_cast<int>(tag)];
  if (!s) {
    Color top, bottom;
    switch (tag) {
      case MiniGameTag::New: top = Color::FromRGB(0x86E3B5), bottom = Color::FromRGB(0x45C28C); break;
      case MiniGameTag::Special: top = Color::FromRGB(0xC3A6FF), bottom = Color::FromRGB(0x9671F0); break;
      case MiniGameTag::Hot: top = Color::FromRGB(0xFF9A8A), bottom = Color::FromRGB(0xF2566A); break;
      case MiniGameTag::Best: top = Color::FromRGB(0xFFD77A), bottom = Color::FromRGB(0xF5A623); break;
      // None still yields a valid sprite, a fully clear pill. TagLabels does not ask for it and
      // uses a null sprite for that tag.
      case MiniGameTag::None: top = bottom = Color::Clear(); break;
    }
    engine::Style style = engine::Style::Linear(engine::Gradient(bottom, top), 90.0f);
    s = engine::Sprite::FromShape(engine::Shape::RoundedRect({96.0f, 48.0f}, 22.0f, style), 100.0f, 2.0f);
  }
  return s;
}

// Returns a string literal, never null, so the result can go straight into a std::string. None
// gives an empty text.
const char* RibbonText(MiniGameTag tag) {
  switch (tag) {
    case MiniGameTag::New: return "NEW";
    case MiniGameTag::Special: return "SPECIAL";
    case MiniGameTag::Hot: return "HOT";
    case MiniGameTag::Best: return "BEST";
    case MiniGameTag::None: break;
  }
  return "";
}

// ---------------------------------------------------------------- animation items

void GroupFadeItem::SetAlpha(float alpha) {
  if (auto* g = GetComponent<CanvasGroup>()) g->alpha = alpha;
}

// An inactive object is left as it is: no state change and no tween.
void GroupFadeItem::StartShow() {
  if (gameObject().activeSelf()) IEStartShow();
}

void GroupFadeItem::StartHide() {
  if (gameObject().activeSelf()) IEStartHide();
}

// The running tween is killed first, or it would go on writing the alpha and could later set its
// own end state. Showing always restarts from hideAlpha, even when a hide was only half done.
void GroupFadeItem::IEStartShow() {
  KillTween();
  ThisMenuItemState = MenuItemState::Showing;
  SetAlpha(hideAlpha);
  FadeTo(showAlpha, TimeShow, DelayShow, MenuItemState::Showed);
}

// Unlike showing, hiding starts from the current alpha. A panel caught at 0.4 fades from 0.4 to
// hideAlpha over the full TimeHide, without a jump.
void GroupFadeItem::IEStartHide() {
  KillTween();
  ThisMenuItemState = MenuItemState::Hiding;
  FadeTo(hideAlpha, TimeHide, DelayHide, MenuItemState::Hidden);
}

// Needs a CanvasGroup on the object, which AddGroupFade provides. The state `done` is set only
// when the tween completes, so a fade killed halfway never reports Showed or Hidden.
void GroupFadeItem::FadeTo(float alpha, float duration, float delay, MenuItemState done) {
  auto* group = GetComponent<CanvasGroup>();
  if (!group) return;
  // The tween's callbacks can run after the component or its group is destroyed. They hold weak
  // handles and check them instead of keeping raw pointers.
  engine::Weak<CanvasGroup> weak(group);
  engine::Weak<MenuItem> self(this);
  Track(engine::Tweens::To([weak] { return weak ? weak->alpha : 0.0f; },
                           [weak](float a) {
                             if (weak) weak->alpha = a;
                           },
                           alpha, duration)
            .SetDelay(delay)
            .SetEase(engine::Ease::Linear)
            .SetTarget(&gameObject())
            .OnComplete([self, done] {
              if (MenuItem* m = self.get()) m->ThisMenuItemState = done;
            }));
}

// Takes the group's current alpha as the end value of later shows; SetThisAsHide does the same for
// hides. Neither changes what is on screen.
void GroupFadeItem::SetThisAsShow() {
  if (auto* g = GetComponent<CanvasGroup>()) showAlpha = g->alpha;
}

void GroupFadeItem::SetThisAsHide() {
  if (auto* g = GetComponent<CanvasGroup>()) hideAlpha = g->alpha;
}

// Jumps to the end state without a tween. A fade still running has to be killed first, or its next
// step would overwrite the alpha set here.
void GroupFadeItem::PreviewShow() {
  KillTween();
  SetAlpha(showAlpha);
  ThisMenuItemState = MenuItemState::Showed;
}

void GroupFadeItem::PreviewHide() {
  KillTween();
  SetAlpha(hideAlpha);
  ThisMenuItemState = MenuItemState::Hidden;
}

MenuAnimationControl* AddController(engine::GameObject& g) { return g.AddComponent<MenuAnimationControl>(); }

namespace {
// Looks for the controller once, when the item is added; a controller placed higher up later does
// not pick the item up. The search starts at the object itself, so a controller and its item may
// share one object. If none is found, the item exists but is in no list.
void Register(engine::GameObject& g, QuorTools::UIAnimation::MenuItem* item) {
  // The nearest controller at or above the item lists it.
  for (engine::GameObject* p = &g; p; p = p->parent()) {
    if (auto* c = p->GetComponent<MenuAnimationControl>()) {
      c->menuItems.push_back(item);
      return;
    }
  }
}
}  // namespace

// Stores the two places and the timing without moving the rectangle itself. Hiding takes 80
// percent of the show time, so 0.35 seconds in becomes 0.28 out, and it uses InQuad whichever show
// ease is given.
MenuItemMove* AddMove(engine::GameObject& g, glm::vec2 shown, glm::vec2 hidden, float seconds, engine::Ease easeShow) {
  auto* m = g.AddComponent<MenuItemMove>();
  m->showPos = {shown, 0.0f};
  m->hidePos = {hidden, 0.0f};
  m->TimeShow = seconds;
  m->TimeHide = seconds * 0.8f;
  m->easeShow = easeShow;
  m->easeHide = engine::Ease::InQuad;
  Register(g, m);
  return m;
}

// shownAlpha should equal the alpha in the image's own colour, as with the backdrop, which is made
// at 0.5 and fades to 0.5.
MenuItemFade* AddFade(engine::GameObject& g, float shownAlpha, float seconds) {
  auto* f = g.AddComponent<MenuItemFade>();
  f->showAlpha = shownAlpha;
  f->hideAlpha = 0.0f;
  f->TimeShow = seconds;
  f->TimeHide = seconds;
  Register(g, f);
  return f;
}

GroupFadeItem* AddGroupFade(engine::GameObject& g, float seconds) {
  // A group that is already there is kept with its settings. The fade runs between the item's
  // default alphas, 0 and 1.
  if (!g.GetComponent<CanvasGroup>()) g.AddComponent<CanvasGroup>();
  auto* f = g.AddComponent<GroupFadeItem>();
  f->TimeShow = seconds;
  f->TimeHide = seconds;
  Register(g, f);
  return f;
}

// ---------------------------------------------------------------- tiles and rows

std::vector<UI::ChooseGameButton::TagLabelData> TagLabels() {
  std::vector<UI::ChooseGameButton::TagLabelData> out;
  for (MiniGameTag tag : {MiniGameTag::None, MiniGameTag::New, MiniGameTag::Special, MiniGameTag::Hot, MiniGameTag::Best}) {
    out.push_back({tag, tag == MiniGameTag::None ? nullptr : RibbonSprite(tag), RibbonText(tag)});
  }
  return out;
}

// Children are drawn in the order they are made, so the shadow comes first and the coming-soon
// panel lies over the icon, title, ribbon, heart and ad lock. The ChooseGameButton at the end
// receives pointers to the parts it has to switch or fill.
UI::ChooseGameButton* CreateTile(engine::GameObject& parent, const std::string& name) {
  constexpr float kW = 500.0f;
  constexpr float kH = 228.0f;
  RectTransform* root = CreateRect(parent, name, Place::Center({kW, kH}));
  engine::GameObject& g = root->gameObject();

  Image* shadow = CreateImage(g, "Shadow", RoundedSprite(44), Place::Stretch({4, -10}, {-4, 6}),
                              Color::FromRGB(0x6D5BA8).WithAlpha(0.14f));
  // Decorations give up raycasts so that a touch on them reaches the card, which is the button's
  // target graphic.
  shadow->raycastTarget = false;
  Image* card = CreatePanel(g, "Card", Place::Stretch(), Color::White(), 44.0f);
  Image* iconBack = CreateImage(g, "IconBack", RoundedSprite(36), Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {200, 200}, {14, 0}),
                                Color::FromRGB(0xF6F1FF));
  iconBack->raycastTarget = false;
  // Centred on its back plate, which starts at 14 and is 200 wide: 14 + 100 = 114. It has no
  // sprite yet, and preserveAspect keeps a picture that is not square from being stretched.
  Image* icon = CreateImage(g, "Icon", nullptr, Place::At({0.0f, 0.5f}, {0.5f, 0.5f}, {188, 188}, {114, 0}));
  icon->preserveAspect = true;

  // The right edge is at 500 - 24 = 476 and the left at 476 - 262 = 214, exactly where the icon's
  // plate ends. Long names shrink from 38 to 26 inside this box.
  Text* title = CreateText(g, "Name", "", Place::At({1.0f, 0.5f}, {1.0f, 0.5f}, {262, 120}, {-24, -22}), 38.0f, Ink(),
                           engine::TextAnchor::MiddleLeft, true);
  title->raycastTarget = false;
  title->resizeTextForBestFit = true;
  title->resizeTextMinSize = 26.0f;
  title->resizeTextMaxSize = 38.0f;

  // Spans 228 to 360 across the tile, clear of the heart, which starts at 500 - 40 - 32 = 428.
  // Sliced drawing stretches the middle of the pill and keeps its round ends.
  Image* ribbon = CreateImage(g, "Ribbon", RibbonSprite(MiniGameTag::Hot), Place::At({0.0f, 1.0f}, {0.0f, 1.0f}, {132, 46}, {228, -26}));
  ribbon->type = Image::Type::Sliced;
  ribbon->raycastTarget = false;
  Text* ribbonText = CreateText(ribbon->gameObject(), "Label", "HOT", Place::Stretch({6, 2}, {6, 2}), 24.0f, Color::White());
  ribbonText->raycastTarget = false;

  Image* heart = CreateImage(g, "Heart", HeartSprite(), Place::At({1.0f, 1.0f}, {0.5f, 0.5f}, {64, 64}, {-40, -38}));
  heart->raycastTarget = false;
  Image* adLock = CreateImage(g, "AdLock", AdLockSprite(), Place::At({0.0f, 0.5f}, {0.5f, 0.5f}, {78, 78}, {188, -66}));
  adLock->raycastTarget = false;

  Image* soon = CreatePanel(g, "ComingSoon", Place::Stretch({10, 10}, {10, 10}), Color::FromRGB(0xF3EFFF), 36.0f);
  soon->raycastTarget = false;
  CreateImage(soon->gameObject(), "Clock", ClockSprite(), Place::At({0.0f, 0.5f}, {0.5f, 0.5f}, {110, 110}, {104, 0}))
      ->raycastTarget = false;
  Text* soonText = CreateText(soon->gameObject(), "Label", "Coming soon", Place::At({1.0f, 0.5f}, {1.0f, 0.5f}, {280, 100}, {-20, 0}),
                              38.0f, InkSoft(), engine::TextAnchor::MiddleLeft, true);
  soonText->raycastTarget = false;

  Text* unsupported = CreateText(g, "NotSupported", "Not supported on this device", Place::Stretch({20, 10}, {20, 150}),
                                 24.0f, Color::FromRGB(0xC0506A));
  unsupported->raycastTarget = false;
  // Only this notice starts hidden. The coming-soon panel, the heart and the ad lock are left
  // active here.
  unsupported->gameObject().SetActive(false);

  auto* button = g.AddComponent<Button>();
  button->targetGraphic = card;
  button->colors.pressedColor = Color(0.9f, 0.88f, 0.96f, 1.0f);
  auto* tile = g.AddComponent<UI::ChooseGameButton>();
  tile->button = button;
  tile->gameIconImage = icon;
  tile->nameText = title;
  tile->comingSoonObject = &soon->gameObject();
  tile->notSupportedObject = &unsupported->gameObject();
  tile->heartObject = &heart->gameObject();
  tile->adsIconObject = &adLock->gameObject();
  tile->tagLabel = ribbon;
  tile->tagName = ribbonText;
  tile->bigScale = glm::vec3(1.0f);
  tile->smallScale = glm::vec3(0.78f);
  tile->tagLabelList = TagLabels();
  // With no running engine there is no sound bank, and the tile is built with its two clips unset.
  if (engine::Engine* e = engine::Engine::Current()) {
    SoundBank& bank = e->GetModule<SoundBank>();
    tile->chooseFavoriteAudioClip = bank.Favorite();
    tile->unchooseFavoriteAudioClip = bank.Unfavorite();
  }
  return tile;
}

UI::Shelf* CreateShelfRow(engine::GameObject& content) {
  RectTransform* root = CreateRect(content, "Row", Place::Center({100, UI::ShelfScrollView::kRowHeight}));
  engine::GameObject& g = root->gameObject();
  Image* band = CreateImage(g, "Background", RowSprite(0), Place::Stretch({8, 2}, {8, 2}));
  band->raycastTarget = false;
  auto* row = g.AddComponent<UI::Shelf>();
  row->background = band;
  row->backgroundSpriteList = {RowSprite(0), RowSprite(1), RowSprite(2)};
  UI::ChooseGameButton* left = CreateTile(g, "Tile1");
  UI::ChooseGameButton* right = CreateTile(g, "Tile2");
  // CreateTile centres each tile, so both would lie on top of each other until these places are
  // applied. In a row 1080 wide the centres fall at 270 + 4 = 274 and 810 - 4 = 806, the tiles
  // cover 24 to 524 and 556 to 1056, and 32 remain between them.
  Place l = Place::At({0.25f, 0.5f}, {0.5f, 0.5f}, {500, 228}, {4, 4});
  Place r = Place::At({0.75f, 0.5f}, {0.5f, 0.5f}, {500, 228}, {-4, 4});
  l.ApplyTo(*left->GetComponent<RectTransform>());
  r.ApplyTo(*right->GetComponent<RectTransform>());
  row->chooseGameButton1 = left;
  row->chooseGameButton2 = right;
  return row;
}

// The results are dropped because the calls are made to fill the sprite caches. The radii 44 and
// 36 are the ones CreateTile asks for, so a radius or sprite changed there has to be changed here
// too, or the first row pays for painting it.
void PaintShelfRowArt() {
  for (int v = 0; v < 3; ++v) RowSprite(v);
  TagLabels();
  RoundedSprite(44);
  RoundedSprite(36);
  HeartSprite();
  AdLockSprite();
  ClockSprite();
}

// ---------------------------------------------------------------- windows and buttons

Button* CreateRoundButton(engine::GameObject& parent, const std::string& name, SpritePtr icon, Color color,
                          const std::string& caption, const Place& place) {
  RectTransform* root = CreateRect(parent, name, place);
  engine::GameObject& g = root->gameObject();
  // A caption reserves 56 at the bottom, 50 for the text and 6 of space. A place of 150 x 200 with
  // a caption gives min(150, 144) = 144, and one of 96 x 96 without a caption gives the full 96.
  const float d = std::min(place.size.x, place.size.y - (caption.empty() ? 0.0f : 56.0f));
  Image* shadow = CreateImage(g, "Shadow", CircleSprite(), Place::At({0.5f, 1.0f}, {0.5f, 1.0f}, {d, d}, {0, -10}),
                              Color::FromRGB(0x4B3F72).WithAlpha(0.16f));
  shadow->raycastTarget = false;
  Image* disc = CreateImage(g, "Disc", CircleSprite(), Place::At({0.5f, 1.0f}, {0.5f, 1.0f}, {d, d}, {0, 0}), color);
  // A pale ellipse over the upper half of the disc: 12 percent in from each side, half the
  // diameter up from the bottom and 6 percent down from the top.
  Image* ring = CreateImage(disc->gameObject(), "Shine", CircleSprite(), Place::Stretch({d * 0.12f, d * 0.5f}, {d * 0.12f, d * 0.06f}),
                            Color::White().WithAlpha(0.22f));
  ring->raycastTarget = false;
  Image* glyph = CreateImage(disc->gameObject(), "Icon", icon, Place::Center({d * 0.56f, d * 0.56f}));
  glyph->raycastTarget = false;
  if (!caption.empty()) {
    Text* label = CreateText(g, "Caption", caption, Place::Bottom(50, 0), 34.0f, Ink());
    label->raycastTarget = false;
    Localize(label, caption);
  }
  auto* button = g.AddComponent<Button>();
  button->targetGraphic = disc;
  return button;
}

namespace {

// The pill's shadow is a sibling drawn under it: it comes and goes with the button.
class ShadowFollower : public engine::Component {
 public:
  // Weak because the shadow is a separate sibling and may be destroyed before the button.
  engine::Weak<engine::GameObject> shadow;

 protected:
  void OnEnable() override { Follow(); }
  void OnDisable() override { Follow(); }

 private:
  // Copies the button's own active flag, not whether it is visible. When a parent is hidden that
  // flag stays set, so the shadow's flag stays too and both return together with the parent. Only
  // the active state is copied: code that moves the button later has to move the shadow as well.
  void Follow() {
    if (engine::GameObject* s = shadow.get(); s && s->activeSelf() != gameObject().activeSelf()) s->SetActive(gameObject().activeSelf());
  }
};

}  // namespace

Button* CreatePillButton(engine::GameObject& parent, const std::string& name, const std::string& label, Color color,
                         const Place& place) {
  // Made before the button so that it is drawn beneath it. A radius of half the height gives fully
  // round ends, 60 for a pill 120 high.
  Image* shadow = CreatePanel(parent, name + "Shadow", place, Color::FromRGB(0x4B3F72).WithAlpha(0.15f), place.size.y * 0.5f);
  shadow->raycastTarget = false;
  shadow->rectTransform()->SetAnchoredPosition(place.position + glm::vec2(0.0f, -8.0f));
  Button* b = CreateButton(parent, name, label, place, color, 46.0f);
  if (auto* img = b->gameObject().GetComponent<Image>()) img->sprite = RoundedSprite(place.size.y * 0.5f);
  if (!label.empty()) Localize(b->gameObject().GetComponentInChildren<Text>(true), label);
  // The handle is set after the component is added. If OnEnable runs during the adding, it finds
  // no shadow and does nothing, which is right since both objects are active then.
  b->gameObject().AddComponent<ShadowFollower>()->shadow = &shadow->gameObject();
  return b;
}

// Returns plain pointers into the object tree, valid only while the root lives. No click handler
// is attached to the close button, so the caller has to connect it.
Window CreateWindow(engine::GameObject& parent, const std::string& name, glm::vec2 size, Color header,
                    const std::string& title, bool withClose) {
  Window w;
  RectTransform* root = CreateRect(parent, name, Place::Stretch());
  w.root = &root->gameObject();
  // Comes before the fade and the moves below, because each of them looks for its controller as it
  // is added.
  AddController(*w.root);
  w.backdrop = CreateImage(*w.root, "Backdrop", Color::FromRGB(0x2B2140).WithAlpha(0.5f), Place::Stretch());
  AddFade(w.backdrop->gameObject(), 0.5f, 0.25f);
  // LowerBelowMrec finds this object by the name "WindowShadow", so the name has to stay the same
  // in both places. Being a sibling of the panel, it needs its own slide with the same distance,
  // time and ease.
  Image* shadow = CreatePanel(*w.root, "WindowShadow", Place::Center(size, {0, -14}), Color::FromRGB(0x2B2140).WithAlpha(0.2f), 64.0f);
  shadow->raycastTarget = false;
  w.panel = CreatePanel(*w.root, "Window", Place::Center(size), Color::FromRGB(0xFFFBF7), 64.0f);
  // Hidden, the window's centre lies 2200 below its shown place. On a screen 1920 high the lower
  // edge is 960 below the middle, so even a full-height window, whose top is then at -2200 + 960 =
  // -1240, is out of sight.
  AddMove(w.panel->gameObject(), {0.0f, 0.0f}, {0.0f, -2200.0f}, 0.35f, engine::Ease::OutBack);
  // The shadow follows the window.
  AddMove(shadow->gameObject(), {0.0f, -14.0f}, {0.0f, -2214.0f}, 0.35f, engine::Ease::OutBack);
  engine::GameObject& panel = w.panel->gameObject();
  Image* band = CreatePanel(panel, "Header", Place::Top(150, 0), header, 64.0f);
  band->raycastTarget = false;
  // Covers the rounding at the header's lower corners, so only its upper corners follow the
  // window's shape.
  Image* bandFoot = CreateImage(band->gameObject(), "HeaderFoot", header, Place::Bottom(60, 0));
  bandFoot->raycastTarget = false;
  // Clear of the close button (96 wide, 70 in from the right edge) on both sides, so it stays centred.
  w.title = CreateText(band->gameObject(), "Title", title, Place::Stretch({180, 0}, {180, 0}), 60.0f, Color::White());
  w.title->raycastTarget = false;
  FitOneLine(w.title, 36.0f);  // clear of the close button in every language
  Localize(w.title, title);
  if (withClose) {
    w.close = CreateRoundButton(band->gameObject(), "Close", CloseSprite(), Color::FromRGB(0xF26B8A), "",
                                Place::At({1.0f, 0.5f}, {96, 96}, {-70, 0}));
  }
  // The upper margin of 170 is the header's 150 plus 20 of space.
  w.body = &CreateRect(panel, "Body", Place::Stretch({30, 30}, {30, 170}))->gameObject();
  return w;
}

// Expects a window from CreateWindow. The free band runs from 170 to 1920 - 750 = 1170, so its
// middle is at 670, and 670 - 960 = -290. The shift is added to the current position, so it must
// be applied only once per window.
void LowerBelowMrec(Window& w) {
  // The ad is 750 high at the top of a 1920 screen, the banner 170 at its foot: the band's middle
  // lies 290 below the screen's.
  constexpr float dy = -290.0f;
  for (engine::GameObject* g : {&w.panel->gameObject(), &w.root->transform().Find("WindowShadow")->gameObject()}) {
    auto* rect = g->GetComponent<RectTransform>();
    rect->SetAnchoredPosition(rect->anchoredPosition() + glm::vec2(0.0f, dy));
    // The slide's end points move too, or the next show would bring the window back to the centre.
    // The panel's change from 0 and -2200 to -290 and -2490, the shadow's from -14 and -2214 to
    // -304 and -2504.
    if (auto* move = g->GetComponent<QuorTools::UIAnimation::MenuItemMove>()) {
      move->showPos.y += dy;
      move->hidePos.y += dy;
    }
  }
}

void TermText::Write() {
  const std::string translated = engine::Localization::Translate(term);
  // Capitals are made after the translation, since the term is the lookup key and has to reach
  // Translate unchanged.
  const std::string text = upper ? engine::Localization::ToUpper(translated) : translated;
  if (auto* t = gameObject().GetComponent<Text>()) t->text = text;
  if (auto* m = gameObject().GetComponent<engine::TextMesh>()) m->text = text;
}

// Reuses a TermText already on the object, so two of them never compete for the same text. It
// leaves `upper` as it was, while Localize sets it every time.
TermText& TermText::Show(engine::GameObject& object, std::string term) {
  TermText* t = object.GetComponent<TermText>();
  if (!t) t = object.AddComponent<TermText>();
  t->term = std::move(term);
  t->Write();
  return *t;
}

// The listener holds a weak handle, so a call that arrives after the component is gone does
// nothing. The Write at the end catches up with a language change made while the object was
// disabled.
void TermText::OnEnable() {
  engine::Weak<TermText> self(this);
  listener_ = engine::Localization::AddLanguageChanged([self](const std::string&) {
    if (TermText* me = self.get()) me->Write();
  });
  Write();
}

void TermText::OnDisable() {
  engine::Localization::RemoveLanguageChanged(listener_);
  // Clears the handle so that a removed listener's number is not kept.
  listener_ = 0;
}

void FitOneLine(Text* text, float minSize) {
  if (!text) return;
  text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  text->resizeTextForBestFit = true;
  // The current font size becomes the upper limit, so the text can shrink but not grow. Set the
  // font size before calling this, because a later change does not move the limit.
  text->resizeTextMaxSize = text->fontSize;
  text->resizeTextMinSize = minSize;
}

Text* Localize(Text* text, const std::string& term, bool upper) {
  if (!text) return text;
  auto* t = text->gameObject().GetComponent<TermText>();
  if (!t) t = text->gameObject().AddComponent<TermText>();
  t->term = term;
  t->upper = upper;
  // Written explicitly because a component that was already enabled gets no new OnEnable, and a
  // new one may have been enabled before its term was set.
  t->Write();
  return text;
}

}  // namespace Tranquo::Home::Art
