/*
 * Builds the loading screen in code and runs its progress bar and fade-out. Create assembles the
 * canvas and leaves it inactive; Show, SetProgress and Hide then drive it, and Update carries a
 * fade through to deactivation. fadeLeft_ is the state they share: above zero a fade is running,
 * and the panel still counts as shown until it ends.
 */
#include "shell/loading_popup.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/render/texture.h"
#include "engine/ui/factory.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Tranquo {
namespace {

// Length of the fill at full progress. The track is 16 units larger each way, which leaves a
// margin of 8 around the fill.
constexpr float kBarWidth = 720.0f;
constexpr float kBarHeight = 44.0f;

engine::SpritePtr VerticalGradient(engine::Color top, engine::Color bottom) {
  auto tex = engine::Texture::LinearGradient(8, 256, engine::Gradient(bottom, top), 90.0f);
  return engine::Sprite::Create(tex);
}

}  // namespace

void StartupLoadingPanel::Show() {
  // Only a panel that is up and not fading needs no work. During a fade the call goes on, cancels
  // the fade and restores full opacity, which is also needed after a finished fade, as that leaves
  // alpha at 0.
  if (IsShow() && fadeLeft_ <= 0.0f) return;
  fadeLeft_ = 0.0f;
  if (auto* g = group.get()) g->alpha = 1.0f;
  gameObject().SetActive(true);
}

void StartupLoadingPanel::Hide(bool animated) {
  if (!IsShow()) return;
  // Without a group there is nothing to fade, and a fadeSeconds of zero would become a divisor in
  // Update, so both cases hide at once. Hide(false) also cuts a running fade short.
  if (!animated || fadeSeconds <= 0.0f || !group) {
    fadeLeft_ = 0.0f;
    gameObject().SetActive(false);
    return;
  }
  // A repeated Hide leaves a running fade alone instead of starting it over.
  if (fadeLeft_ <= 0.0f) fadeLeft_ = fadeSeconds;
}

bool StartupLoadingPanel::IsShow() const { return gameObject().activeSelf(); }

void StartupLoadingPanel::SetProgress(float value) {
  progress_ = std::clamp(value, 0.0f, 1.0f);
  if (auto* fill = barFill.get()) {
    // Progress 0.5 gives 360 units. Near zero the width stops at minFillWidth, so the bar never
    // shrinks away; progress_ itself keeps the true value.
    float width = std::max(minFillWidth, progress_ * kBarWidth);
    fill->SetSizeDelta({width, fill->sizeDelta().y});
  }
}

void StartupLoadingPanel::Update() {
  if (fadeLeft_ <= 0.0f) return;
  fadeLeft_ -= engine::Time::deltaTime();
  // Opacity is the share of the fade still left: with fadeSeconds at 0.5 and 0.25 remaining it is
  // 0.5. The last frame usually overshoots below zero, hence the max.
  if (auto* g = group.get()) g->alpha = std::max(0.0f, fadeLeft_ / fadeSeconds);
  if (fadeLeft_ <= 0.0f) {
    fadeLeft_ = 0.0f;
    gameObject().SetActive(false);
  }
}

StartupLoadingPanel* StartupLoadingPanel::Create(engine::Engine& engine, engine::GameObject* parent) {
  using namespace engine::ui;
  using engine::Color;
  engine::GameObject* canvas = CreateCanvas(engine, "LoadingCanvas", 500, 0.0f, parent);
  auto* panel = canvas->AddComponent<StartupLoadingPanel>();
  panel->group = canvas->AddComponent<CanvasGroup>();

  CreateImage(*canvas, "Backdrop", VerticalGradient(Color::FromRGB(0xBFE3FF), Color::FromRGB(0xFFE3EE)),
              Place::Stretch());
  // Soft bubbles drifting behind the title.
  struct Bubble {
    // Offset from the canvas centre; d serves as both width and height.
    glm::vec2 at;
    float d;
    std::uint32_t rgb;
  };
  const Bubble bubbles[] = {{{-330, 620}, 220, 0xFFFFFF}, {{360, 760}, 150, 0xFFF4C2},
                            {{300, -520}, 260, 0xFFFFFF}, {{-360, -700}, 180, 0xD8F5E3},
                            {{-120, 880}, 90, 0xFFD6E4},  {{420, 180}, 110, 0xE4DCFF}};
  for (const Bubble& b : bubbles) {
    CreateImage(*canvas, "Bubble", CircleSprite(), Place::Center({b.d, b.d}, b.at), Color::FromRGB(b.rgb).WithAlpha(0.55f));
  }
  // A calm round face as the mark.
  CreateImage(*canvas, "MarkShadow", CircleSprite(), Place::Center({300, 300}, {8, 262}), Color(0.3f, 0.2f, 0.4f, 0.12f));
  CreateImage(*canvas, "Mark", CircleSprite(), Place::Center({300, 300}, {0, 280}), Color::FromRGB(0xFFD59E));
  CreateImage(*canvas, "MarkCheekL", CircleSprite(), Place::Center({56, 40}, {-86, 236}), Color::FromRGB(0xFF9EB5).WithAlpha(0.8f));
  CreateImage(*canvas, "MarkCheekR", CircleSprite(), Place::Center({56, 40}, {86, 236}), Color::FromRGB(0xFF9EB5).WithAlpha(0.8f));
  CreateImage(*canvas, "MarkEyeL", RoundedSprite(6), Place::Center({54, 14}, {-58, 300}), Color::FromRGB(0x4A4458));
  CreateImage(*canvas, "MarkEyeR", RoundedSprite(6), Place::Center({54, 14}, {58, 300}), Color::FromRGB(0x4A4458));
  CreateImage(*canvas, "MarkSmile", CircleSprite(), Place::Center({70, 44}, {0, 222}), Color::FromRGB(0x4A4458));
  // Covers the upper part of the dark ellipse in the face colour. The ellipse spans 200 to 244 in
  // height and the cover starts at 216, so a crescent 16 units deep remains as the smile. It must
  // be created after the ellipse to lie on top.
  CreateImage(*canvas, "MarkSmileCut", CircleSprite(), Place::Center({74, 40}, {0, 236}), Color::FromRGB(0xFFD59E));

  Text* title = CreateText(*canvas, "Title", "Tranquo", Place::Center({900, 170}, {0, 20}), 132.0f,
                           Color::FromRGB(0x5B4B8A));
  title->fontStyle = Text::FontStyle::Bold;
  CreateText(*canvas, "Subtitle", "Take a breath, tap a toy", Place::Center({900, 70}, {0, -80}), 44.0f,
             Color::FromRGB(0x8A7FB0), engine::TextAnchor::MiddleCenter, false);

  Image* track = CreatePanel(*canvas, "BarTrack", Place::Center({kBarWidth + 16, kBarHeight + 16}, {0, -420}),
                             Color::White().WithAlpha(0.85f), (kBarHeight + 16) * 0.45f);
  // The fill: two round caps and a plain middle, so it stays a clean pill at any length.
  RectTransform* fill = CreateRect(track->gameObject(), "BarFill",
                                   Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {panel->minFillWidth, kBarHeight}, {8.0f, 0.0f}));
  const Color pink = Color::FromRGB(0xF7A8C0);
  // Inset by half a cap on each side, so its square ends lie hidden behind the round caps.
  CreateImage(fill->gameObject(), "Middle", pink, Place::Stretch({kBarHeight * 0.5f, 0.0f}, {kBarHeight * 0.5f, 0.0f}));
  CreateImage(fill->gameObject(), "CapLeft", CircleSprite(), Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {kBarHeight, kBarHeight}, {0, 0}), pink);
  // Anchored to the fill's right edge, so it follows when SetProgress changes the width. The fill
  // is pinned at its left end and grows to the right.
  CreateImage(fill->gameObject(), "CapRight", CircleSprite(), Place::At({1.0f, 0.5f}, {1.0f, 0.5f}, {kBarHeight, kBarHeight}, {0, 0}), pink);
  panel->barFill = fill;
  CreateText(*canvas, "Caption", "Loading...", Place::Center({720, 70}, {0, -500}), 42.0f,
             Color::FromRGB(0x7A6FA0), engine::TextAnchor::MiddleCenter, true);

  // Deactivated once everything is built, so IsShow starts out false and the caller decides when
  // the screen appears.
  canvas->SetActive(false);
  return panel;
}

}  // namespace Tranquo
