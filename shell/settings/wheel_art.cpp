/*
 * Builds two popups in code, a prize wheel and a new-item card, and paints their sprites from
 * vector layers. BuildWheelPopups creates both windows under the canvas, leaves them inactive and
 * hands them to the UIManager. The wheel popup gives its PickerWheel a factory, MakePiece, and the
 * prize list, so sectors come from that callback and not from CreateWheelPopup itself. The wedge
 * is fixed at one seventh of a circle, so the sprite and the number of prizes have to change
 * together.
 */
#include "shell/settings/wheel_art.h"

#include <cmath>
#include <functional>
#include <map>

#include "engine/locale/localization.h"
#include "engine/ui/factory.h"
#include "shell/home/home_art.h"
#include "shell/home/sound_bank.h"
#include "shell/icon_painter.h"
#include "shell/settings/settings_art.h"

namespace Tranquo::Settings {

using engine::Color;
using engine::ShapeKind;
using engine::SpritePtr;
using namespace engine::ui;
using namespace Tranquo::Home::Art;
namespace LW = Tranquo::UI::LuckyWheelPopup;
namespace NI = Tranquo::UI::NewItemPopup;

namespace Art {

SpritePtr WedgeSprite() {
  return CachedSprite("wedge", [] {
    // One seventh of the disc, pointing up from the centre; tinted by the sector's colour.
    IconLayer w;
    w.kind = ShapeKind::Polygon;
    w.at = {0.5f, 0.5f};
    w.size = {1.0f, 1.0f};
    w.fill = {Color::White()};
    w.outline = Color::White();
    w.line = 0.006f;
    // Half the sector's angle: a seventh of a turn is 2π/7, so the wedge runs π/7, about 25.7
    // degrees, to either side of straight up.
    const float half = 3.14159265f / 7.0f;
    w.points.push_back({0.5f, 0.5f});
    // Thirteen arc points make twelve short chords. Sine goes to x and cosine to y, so k = 6 gives
    // t = 0 and the top point (0.5, 0.99), and the ends lie near x = 0.29 and 0.71. The radius
    // 0.49 keeps the outline inside the unit square.
    for (int k = 0; k <= 12; ++k) {
      const float t = -half + 2.0f * half * static_cast<float>(k) / 12.0f;
      w.points.push_back({0.5f + 0.49f * std::sin(t), 0.5f + 0.49f * std::cos(t)});
    }
    IconRecipe r;
    r.layers = {w};
    return IconPainter::Paint(r, 512);
  });
}

SpritePtr PointerSprite() {
  return CachedSprite("wheel-pointer", [] {
    IconLayer p;
    p.kind = ShapeKind::Polygon;
    p.at = {0.5f, 0.5f};
    p.size = {0.7f, 0.9f};
    p.fill = {Color::FromRGB(0xFF8FB1), Color::FromRGB(0xF0547C)};
    p.outline = Color::FromRGB(0x4B3F72);
    p.line = 0.03f;
    p.shadow = true;
    // y grows upwards, so the first point is the tip and the pointer aims down at the wheel. The
    // wide end with the white dot is on top.
    p.points = {{0.5f, 0.0f}, {1.0f, 0.75f}, {0.8f, 1.0f}, {0.2f, 1.0f}, {0.0f, 0.75f}};
    IconLayer dot;
    dot.kind = ShapeKind::Circle;
    dot.at = {0.5f, 0.72f};
    dot.size = {0.22f, 0.22f};
    dot.fill = {Color::White()};
    IconRecipe r;
    r.layers = {p, dot};
    return IconPainter::Paint(r, 192);
  });
}

namespace {

// Shared last step of the prize pictures. Layers are listed from back to front, so their order
// decides what covers what.
SpritePtr Painted(std::vector<IconLayer> layers) {
  IconRecipe r;
  r.layers = std::move(layers);
  return IconPainter::Paint(r, 256);
}

SpritePtr DogPicture() {
  const Color fur = Color::FromRGB(0xE0A96D);
  const Color ear = Color::FromRGB(0x9C6235);
  const Color ink = Color::FromRGB(0x3D2B1F);
  // The ears reach in to x = 0.34 while the head starts at 0.19, so the head, listed after them,
  // hides their inner edges.
  IconLayer earL = MakeIconLayer(ShapeKind::Ellipse, {0.22f, 0.56f}, {0.24f, 0.46f}, {ear}, ink, 0.02f);
  IconLayer earR = MakeIconLayer(ShapeKind::Ellipse, {0.78f, 0.56f}, {0.24f, 0.46f}, {ear}, ink, 0.02f);
  IconLayer head = MakeIconLayer(ShapeKind::Circle, {0.5f, 0.52f}, {0.62f, 0.62f}, {Color::Lerp(fur, Color::White(), 0.25f), fur}, ink,
                                 0.02f);
  head.shadow = true;
  IconLayer muzzle = MakeIconLayer(ShapeKind::Ellipse, {0.5f, 0.38f}, {0.36f, 0.26f}, {Color::FromRGB(0xFFF1DE)}, ink, 0.015f);
  IconLayer nose = MakeIconLayer(ShapeKind::Ellipse, {0.5f, 0.44f}, {0.14f, 0.09f}, {ink});
  IconLayer eyeL = MakeIconLayer(ShapeKind::Circle, {0.38f, 0.6f}, {0.08f, 0.08f}, {ink});
  IconLayer eyeR = MakeIconLayer(ShapeKind::Circle, {0.62f, 0.6f}, {0.08f, 0.08f}, {ink});
  // Spans y 0.23 to 0.33 against the muzzle's lower edge at 0.25, so the tongue hangs a little
  // below the muzzle.
  IconLayer tongue = MakeIconLayer(ShapeKind::Ellipse, {0.5f, 0.28f}, {0.1f, 0.1f}, {Color::FromRGB(0xF27A8C)}, ink, 0.012f);
  return Painted({earL, earR, head, muzzle, tongue, nose, eyeL, eyeR});
}

SpritePtr SharkPicture() {
  const Color skin = Color::FromRGB(0x6F9FD8);
  const Color ink = Color::FromRGB(0x1F3553);
  // The fin's base at y = 0.61 lies under the body, whose top is at 0.70, so no gap shows. The
  // tail overlaps the body in the same way, from x = 0.76 to 0.82.
  IconLayer fin = MakeIconLayer(ShapeKind::Polygon, {0.5f, 0.74f}, {0.26f, 0.26f}, {skin}, ink, 0.02f);
  // Points are relative to the layer's own box. The apex at 0.7 leans the fin back towards the
  // tail, as the shark faces left.
  fin.points = {{0.0f, 0.0f}, {0.7f, 1.0f}, {1.0f, 0.0f}};
  IconLayer tail = MakeIconLayer(ShapeKind::Polygon, {0.86f, 0.5f}, {0.2f, 0.36f}, {skin}, ink, 0.02f);
  tail.points = {{0.0f, 0.5f}, {1.0f, 1.0f}, {0.7f, 0.5f}, {1.0f, 0.0f}};
  IconLayer body = MakeIconLayer(ShapeKind::Ellipse, {0.46f, 0.5f}, {0.72f, 0.4f}, {Color::Lerp(skin, Color::White(), 0.2f), skin}, ink,
                                 0.02f);
  body.shadow = true;
  IconLayer belly = MakeIconLayer(ShapeKind::Ellipse, {0.42f, 0.42f}, {0.5f, 0.18f}, {Color::FromRGB(0xF4F8FF)});
  IconLayer mouth = MakeIconLayer(ShapeKind::Polygon, {0.24f, 0.42f}, {0.16f, 0.08f}, {Color::White()}, ink, 0.012f);
  // A zigzag between the box's top and bottom: the closing edge runs along the top and leaves two
  // teeth pointing down.
  mouth.points = {{0.0f, 1.0f}, {0.25f, 0.0f}, {0.5f, 1.0f}, {0.75f, 0.0f}, {1.0f, 1.0f}};
  IconLayer eye = MakeIconLayer(ShapeKind::Circle, {0.26f, 0.56f}, {0.07f, 0.07f}, {ink});
  return Painted({fin, tail, body, belly, mouth, eye});
}

}  // namespace

// A further item prize needs its own case here and its own cache key, since the key is what tells
// the pictures apart.
SpritePtr PrizePicture(QuorTools::LuckyWheelRewardId id) {
  switch (id) {
    case QuorTools::LuckyWheelRewardId::Reward5: return CachedSprite("prize-dog", DogPicture);
    case QuorTools::LuckyWheelRewardId::Reward6: return CachedSprite("prize-shark", SharkPicture);
    default: return nullptr;
  }
}

}  // namespace Art

namespace {

constexpr float kWheel = 820.0f;

// Makes one sector as a full wheel-sized square with the wedge in its upper part. Because the
// square's centre is the wheel's centre, turning the whole piece puts the wedge in its place. The
// icon gets no sprite here and the background no colour of its own.
LW::WheelPiece* MakePiece(engine::GameObject& parent) {
  RectTransform* root = CreateRect(parent, "WheelPiece", Place::Center({kWheel, kWheel}));
  engine::GameObject& g = root->gameObject();
  auto* piece = g.AddComponent<LW::WheelPiece>();
  Image* back = CreateImage(g, "Background", Art::WedgeSprite(), Place::Stretch());
  back->raycastTarget = false;
  piece->background = back;
  // Centred 0.3 × 820 = 246 above the wheel's centre, the icon covers heights 171 to 321. At 171
  // the wedge is about 165 wide, so the 150 wide icon still fits between its sides.
  Image* icon = CreateImage(g, "Icon", nullptr, Place::Center({150, 150}, {0, kWheel * 0.3f}));
  icon->raycastTarget = false;
  icon->preserveAspect = true;
  piece->icon = icon;
  // The won mark: the wedge greyed over, with a tick.
  Image* filter = CreateImage(g, "CheckedFilter", Art::WedgeSprite(), Place::Stretch(), Color::FromRGB(0x4B3F72).WithAlpha(0.45f));
  filter->raycastTarget = false;
  Text* tick = CreateText(filter->gameObject(), "Tick", "\xE2\x9C\x93", Place::Center({120, 120}, {0, kWheel * 0.3f}), 96.0f,
                          Color::White());
  tick->raycastTarget = false;
  // Hiding the filter's object hides the tick with it, as the tick is its child. The piece keeps
  // the object and not the image, so one switch shows both.
  filter->gameObject().SetActive(false);
  piece->checkedFilter = &filter->gameObject();
  return piece;
}

// Creates the window, then the wheel, then the texts and the button, and stores each part the
// popup works with in its fields. The window is switched off at the very end, once the wiring is
// complete.
LW::LuckyWheelPopup* CreateWheelPopup(engine::GameObject& canvas) {
  Window w = CreateWindow(canvas, "LuckyWheelPopup", {980, 1560}, Sun(), "Lucky Wheel", true);
  auto* popup = w.root->AddComponent<LW::LuckyWheelPopup>();
  popup->closeButton = w.close;
  engine::GameObject& body = *w.body;

  // Rim, the rotating disc with its sectors, the hub and the pointer at the top.
  CreateImage(body, "Rim", CircleSprite(), Place::Center({kWheel + 60, kWheel + 60}, {0, 140}), Color::FromRGB(0xA99BF0))
      ->raycastTarget = false;
  CreateImage(body, "RimInner", CircleSprite(), Place::Center({kWheel + 16, kWheel + 16}, {0, 140}), Color::White())
      ->raycastTarget = false;
  // The rims, hub and pointer are siblings of this disc and not its children, so they stay still
  // when it turns. They share the centre (0, 140) with it, apart from the pointer. The boxes of
  // 880, 836 and 820 leave a coloured ring of 22 and a white one of 8.
  RectTransform* disc = CreateRect(body, "WheelCircle", Place::Center({kWheel, kWheel}, {0, 140}));
  RectTransform* pieces = CreateRect(disc->gameObject(), "WheelPieces", Place::Stretch());
  // Created after the disc so that it covers the spot where the wedge tips meet.
  Image* hub = CreateImage(body, "Hub", CircleSprite(), Place::Center({130, 130}, {0, 140}), Color::White());
  hub->raycastTarget = false;
  CreateImage(hub->gameObject(), "HubStar", StarSprite(), Place::Center({90, 90}))->raycastTarget = false;
  // The disc's box ends at 140 + 410 = 550. The pointer is centred at 560 and 140 tall, so it
  // reaches down to 490 and overlaps the sectors.
  Image* pointer = CreateImage(body, "Pointer", Art::PointerSprite(), Place::Center({110, 140}, {0, 140 + kWheel * 0.5f + 10}));
  pointer->raycastTarget = false;

  auto* wheel = disc->gameObject().AddComponent<LW::PickerWheel>();
  wheel->wheelCircle = &disc->gameObject();
  wheel->wheelPiecesParent = &pieces->gameObject();
  // The wheel calls this with the parent a new piece should go under.
  wheel->pieceTemplate = [](engine::GameObject& parent) { return MakePiece(parent); };
  wheel->wheelPieceDataList = LW::DefaultPrizes();
  auto* tick = disc->gameObject().AddComponent<engine::AudioSource>();
  // Keeps the source silent when the popup becomes active.
  tick->playOnAwake = false;
  wheel->audioSource = tick;
  wheel->tickAudioClip = SoundBank::Get().Tick();
  popup->pickerWheel = wheel;
  popup->applauseAudioClip = SoundBank::Get().Applause();

  Text* free = CreateText(body, "FreeText", engine::Localization::Translate("Free spin!"), Place::Center({800, 80}, {0, -390}),
                          52.0f, Color::FromRGB(0xF0547C));
  free->raycastTarget = false;
  free->fontStyle = Text::FontStyle::Bold;
  // The same English text is the key for Translate and the stored term, so both strings must be
  // changed together.
  free->gameObject().AddComponent<TermText>()->term = "Free spin!";
  popup->freeText = &free->gameObject();
  Text* congra = CreateText(body, "CongraText", engine::Localization::Translate("You won every prize!"),
                            Place::Center({860, 120}, {0, -480}), 52.0f, Ink());
  congra->raycastTarget = false;
  congra->gameObject().AddComponent<TermText>()->term = "You won every prize!";
  // The box of this text, from -540 to -420, overlaps the spin button's, from -580 to -440, so it
  // starts hidden while the free-spin text starts visible.
  congra->gameObject().SetActive(false);
  popup->congraText = &congra->gameObject();

  Button* spin = CreatePillButton(body, "SpinButton", "Spin", Mint(),
                                  Place::Center({420, 140}, {0, -510}));
  auto* spinButton = spin->gameObject().AddComponent<LW::SpinButton>();
  spinButton->button = spin;
  // Anchored to the button's top right corner and made its child, so the badge moves and hides
  // with the button.
  Image* ad = CreateImage(spin->gameObject(), "AdsIcon", AdLockSprite(), Place::At({1.0f, 1.0f}, {90, 90}, {-10, -10}));
  ad->raycastTarget = false;
  spinButton->adsIcon = ad;
  popup->spinButton = spinButton;
  w.root->SetActive(false);
  return popup;
}

NI::NewItemPopup* CreateNewItemPopup(engine::GameObject& canvas) {
  Window w = CreateWindow(canvas, "NewItemPopup", {900, 900}, Pink(), "New item!", true);
  LowerBelowMrec(w);  // under the medium rectangle that this popup shows
  auto* popup = w.root->AddComponent<NI::NewItemPopup>();
  popup->closeButton = w.close;
  engine::GameObject& body = *w.body;
  CreateImage(body, "Glow", CircleSprite(), Place::Center({440, 440}, {0, 110}), Sun().WithAlpha(0.35f))->raycastTarget = false;
  Image* icon = CreatePanel(body, "Icon", Place::Center({360, 360}, {0, 100}), Color::White(), 60.0f);
  icon->raycastTarget = false;
  icon->preserveAspect = true;
  popup->icon = icon;
  Text* unlock = CreateText(body, "UnlockText", engine::Localization::Translate("Watch an ad to unlock this game"),
                            Place::Center({780, 100}, {0, -120}), 38.0f, InkSoft(), engine::TextAnchor::MiddleCenter, false);
  unlock->raycastTarget = false;
  unlock->gameObject().AddComponent<TermText>()->term = "Watch an ad to unlock this game";
  popup->unlockText = &unlock->gameObject();
  Button* accept = CreatePillButton(body, "AcceptButton", "", Mint(), Place::Center({540, 130}, {0, -260}));
  auto* acceptButton = accept->gameObject().AddComponent<NI::AcceptButton>();
  acceptButton->button = accept;
  // Picks up the label that CreatePillButton made, inactive children included. The lines below
  // dereference it, so the button must have a Text child.
  acceptButton->acceptText = accept->gameObject().GetComponentInChildren<Text>(true);
  Image* ad = CreateImage(accept->gameObject(), "AdsIcon", AdLockSprite(), Place::At({0.0f, 0.5f}, {86, 86}, {56, 0}));
  ad->raycastTarget = false;
  acceptButton->adsIcon = ad;
  // The label keeps clear of the ad icon, long words included.
  Place::Stretch({158, 0}, {24, 0}).ApplyTo(*acceptButton->acceptText->rectTransform());
  FitOneLine(acceptButton->acceptText.get(), 28.0f);
  popup->acceptButton = acceptButton;
  w.root->SetActive(false);
  return popup;
}

}  // namespace

WheelPopups BuildWheelPopups(engine::GameObject& canvas, UI::UIManager& ui) {
  WheelPopups made;
  made.wheel = CreateWheelPopup(canvas);
  made.newItem = CreateNewItemPopup(canvas);
  ui.luckyWheelPopup = made.wheel;
  ui.newItemPopup = made.newItem;
  // Comes after both popups are created, because they are added to the same canvas and the
  // blocker's place among its children matters.
  ui.RaiseClickBlocker(canvas);
  return made;
}

}  // namespace Tranquo::Settings
