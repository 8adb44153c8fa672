/*
 * Supplies the default services and the default look for item chooser buttons. ChooserServices
 * passes ads, the lucky wheel, the current level and click feedback on to the shell, with
 * fallbacks when the UI manager or scene loader is absent. BuildChooserButtonLook assembles a
 * button from painted sprites and returns its parts with the badges hidden; ShowBadge then shows
 * or hides a badge and runs the shake made by MakeBadgeShake.
 */
#include "shell/kit/item_chooser_pattern.h"

#include <cmath>

#include "engine/art/canvas.h"
#include "engine/art/paint_cache.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/factory.h"
#include "shell/frame_hooks.h"
#include "shell/home/home_ads.h"
#include "shell/home/home_art.h"
#include "shell/home/ui_manager.h"
#include "shell/load_scene_manager.h"
#include "toolkit/strings_safe_access.h"

namespace Tranquo::MiniGame::ItemChooser {

// Returns the stored function by reference, so assigning to the result replaces the action for
// later callers. The default does nothing when there is no UI manager or no wheel popup.
std::function<void()>& ChooserServices::OpenLuckyWheel() {
  static std::function<void()> open = [] {
    UI::UIManager* ui = UI::UIManager::Instance();
    if (UI::PopupBase* wheel = ui ? ui->luckyWheelPopup.get() : nullptr) wheel->Show({}, 0.0f, true);
  };
  return open;
}

void ChooserServices::ShowRewardAds(const std::string& where, int level, std::function<void(bool)> callback) {
  HomeAds::Get().ShowRewardAds(where, level, std::move(callback));
}

// Without a loader the level is reported as MiniGameId::None, converted to its number.
int ChooserServices::CurrentLevel() {
  LoadSceneManager* loader = LoadSceneManager::Instance();
  return static_cast<int>(loader ? loader->currentGameScene : QuorTools::MiniGameId::None);
}

void ChooserServices::PlayClickFeedback() {
  FrameHooks::Feedback().PlayUIClick();
  FrameHooks::Feedback().PlayLightImpact();
}

std::string ChooserServices::RewardPlacement(const std::string& idName) {
  return std::string(QuorTools::StringsSafeAccess::REWARD_) + idName;
}

// One round swings for 0.08 + 0.16 + 0.12 + 0.08 = 0.44 seconds and rests for 1.4. The second step
// takes twice as long as the first because it turns twice as far, 28 degrees against 14. It loops
// without end, so whoever holds the tween has to kill it.
engine::Tween MakeBadgeShake(engine::Transform& badge) {
  engine::Sequence s = engine::Tweens::Sequence();
  s.Append(engine::DOLocalRotate(badge, {0.0f, 0.0f, 14.0f}, 0.08f))
      .Append(engine::DOLocalRotate(badge, {0.0f, 0.0f, -14.0f}, 0.16f))
      .Append(engine::DOLocalRotate(badge, {0.0f, 0.0f, 8.0f}, 0.12f))
      .Append(engine::DOLocalRotate(badge, {0.0f, 0.0f, 0.0f}, 0.08f))
      .AppendInterval(1.4f)
      .SetLoops(-1)
      .SetTarget(badge);
  return s;
}

// `shake` belongs to the caller and must stay with the same badge between calls, since a running
// shake is reused and not made again. A null badge is accepted, which suits buttons built without
// one.
void ShowBadge(engine::GameObject* badge, engine::Tween& shake, bool shown) {
  if (!badge) return;
  badge->SetActive(shown);
  if (shown) {
    if (!shake.IsActive()) shake = MakeBadgeShake(badge->transform());
    shake.Play();
  } else {
    shake.Kill();
    // Killing the tween can leave the badge part way through a swing, so it is set upright again.
    // The quaternion takes w first, which makes this no rotation.
    badge->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
}

// ------------------------------------------------------------------ the default button look

namespace {

namespace art = engine::art;
using engine::Color;

// A small prize wheel: six coloured wedges, a white rim and a golden hub.
engine::SpritePtr WheelBadgeSprite() {
  static engine::SpritePtr sprite;
  if (sprite) return sprite;
  constexpr int N = 96;
  engine::TexturePtr t = art::PaintedTexture("chooser:wheel_badge", N, N, [](art::Canvas& c) {
    const glm::vec2 o{N * 0.5f, N * 0.5f};
    // About 40 pixels. The white disc is 4 larger, which leaves a rim around the wedges and nearly
    // 4 pixels to the picture's edge for the shadow.
    const float R = N * 0.42f;
    art::Path disc;
    disc.AddCircle(o, R + 4.0f);
    art::ShapeStyle rim;
    rim.fill = art::Paint(Color::White());
    rim.dropShadow = art::ShadowStyle{{0.0f, -2.0f}, 2.5f, 0.0f, Color(0.2f, 0.1f, 0.3f, 0.35f)};
    c.DrawShape(disc, rim);
    const Color wedges[] = {Color::FromRGB(0xFF6B8B), Color::FromRGB(0xFFC23D), Color::FromRGB(0x56CC9D),
                            Color::FromRGB(0x4FA3FF), Color::FromRGB(0xA77BFF), Color::FromRGB(0xFF8A3D)};
    for (int i = 0; i < 6; ++i) {
      art::Path w;
      // From the centre out to the arc and back: wedge i covers 60i to 60(i + 1) degrees, so the
      // six close the circle without overlapping.
      w.MoveTo(o).Arc(o, R, 60.0f * static_cast<float>(i), 60.0f * static_cast<float>(i + 1)).Close();
      c.Fill(w, art::Paint(wedges[i]));
    }
    art::Path hub;
    // Drawn last so that it covers the point where the wedges meet.
    hub.AddCircle(o, R * 0.24f);
    art::ShapeStyle h;
    h.fill = art::Paint(Color::FromRGB(0xFFD66B));
    h.stroke = art::StrokeStyle{2.0f, art::LineJoin::Round, art::LineCap::Round};
    h.strokePaint = art::Paint(Color::White());
    c.DrawShape(hub, h);
  });
  sprite = engine::Sprite::Create(t);
  sprite->name = "ChooserWheelBadge";
  return sprite;
}

// A round, glossy cell: soft shadow, white frame, a pastel well for the picture.
engine::SpritePtr CellSprite() {
  static engine::SpritePtr sprite;
  if (sprite) return sprite;
  constexpr int N = 128;
  constexpr float kR = 34.0f;
  engine::TexturePtr t = art::PaintedTexture("chooser:cell", N, N, [](art::Canvas& c) {
    // Leaves 8 pixels below but 4 above, as the shadow is shifted downwards.
    engine::Rect box{6.0f, 8.0f, N - 12.0f, N - 12.0f};
    art::Path frame;
    frame.AddRoundedRect(box, kR);
    art::ShapeStyle s;
    s.fill = art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0xE9E3FA)}, {1.0f, Color::White()}}),
                                {0.0f, box.y}, {0.0f, box.yMax()});
    s.dropShadow = art::ShadowStyle{{0.0f, -3.0f}, 3.0f, 0.0f, Color(0.29f, 0.25f, 0.45f, 0.35f)};
    s.bevel = art::BevelStyle{5.0f, 1.0f, 110.0f, 40.0f, Color(1, 1, 1, 0.8f), Color(0.3f, 0.25f, 0.5f, 0.25f)};
    c.DrawShape(frame, s);
    art::Path well;
    // The corner radius shrinks by the same 9 pixels as the box, which keeps the white frame
    // equally wide round the corners.
    well.AddRoundedRect(box.Inflate(-9.0f), kR - 9.0f);
    art::ShapeStyle w;
    w.fill = art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0xFFF4FA)}, {1.0f, Color::FromRGB(0xF3EEFF)}}),
                                {0.0f, box.y}, {0.0f, box.yMax()});
    w.innerShadow = art::ShadowStyle{{0.0f, -2.0f}, 3.0f, 0.0f, Color(0.35f, 0.3f, 0.55f, 0.3f)};
    c.DrawShape(well, w);
  });
  // The border for nine-slice stretching. The rounded corners end 6 + 34 = 40 pixels in from the
  // side and 8 + 34 = 42 up from the bottom, so a border of 44 holds them whole, and just the
  // middle 40 of 128 pixels stretch.
  constexpr float kBorder = kR + 10.0f;
  sprite = engine::Sprite::Create(t, {0.5f, 0.5f}, 100.0f, glm::vec4(kBorder));
  sprite->name = "ChooserCell";
  return sprite;
}

}  // namespace

// Dresses `root` as a button. An existing RectTransform is reused and resized, but the Image and
// Button are added without a check, so call it once for each root.
ChooserButtonParts BuildChooserButtonLook(engine::GameObject& root, const ChooserButtonStyle& style) {
  using namespace engine::ui;
  ChooserButtonParts parts;
  RectTransform* rt = root.GetComponent<RectTransform>();
  if (!rt) rt = root.AddComponent<RectTransform>();
  rt->SetSizeDelta(style.size);
  Image* face = root.AddComponent<Image>();
  face->sprite = CellSprite();
  face->type = Image::Type::Sliced;
  Button* b = root.AddComponent<Button>();
  b->targetGraphic = face;
  parts.button = b;
  const glm::vec2 inner = style.size * 0.78f;
  // Starts without a sprite; the caller puts the item's picture in through parts.image.
  parts.image = CreateImage(root, "Icon", engine::SpritePtr{}, Place::Center(inner), Color::White());
  parts.image->preserveAspect = true;
  // The picture and the badges let touches through, so they reach the face that the button uses as
  // its target.
  parts.image->raycastTarget = false;
  // Sized from the shorter side, so a 200 x 240 button gets badges 76 across.
  const glm::vec2 badge = glm::vec2(std::min(style.size.x, style.size.y) * 0.38f);
  Image* ad = CreateImage(root, "AdsIcon", Home::Art::AdLockSprite(), Place::At({1.0f, 1.0f}, badge, {-badge.x * 0.3f, -badge.y * 0.3f}));
  ad->raycastTarget = false;
  ad->preserveAspect = true;
  parts.adsIcon = &ad->gameObject();
  if (style.luckyWheelIcon) {
    Image* wheel =
        CreateImage(root, "LuckyWheelIcon", WheelBadgeSprite(), Place::At({1.0f, 1.0f}, badge, {-badge.x * 0.3f, -badge.y * 0.3f}));
    wheel->raycastTarget = false;
    parts.luckyWheelIcon = &wheel->gameObject();
  }
  if (style.tickIcon) {
    Image* tick = CreateImage(root, "TickIcon", CheckSprite(), Place::At({0.0f, 0.0f}, badge * 0.8f, {badge.x * 0.45f, badge.y * 0.45f}),
                              Color::FromRGB(0x3DBE7A));
    tick->raycastTarget = false;
    parts.tickIcon = &tick->gameObject();
    parts.tickIcon->SetActive(false);
  }
  parts.adsIcon->SetActive(false);
  // The wheel and tick parts exist just when the style asks for them, so code that uses the
  // returned parts has to allow for null, as here.
  if (parts.luckyWheelIcon) parts.luckyWheelIcon->SetActive(false);
  return parts;
}

}  // namespace Tranquo::MiniGame::ItemChooser
