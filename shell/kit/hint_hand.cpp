/*
 * Draws the hint hand and moves it. TapHint computes a dip from 0 to 1 each frame and derives both
 * position and scale from it afresh, so nothing drifts over time; HintHandSprite paints the hand
 * with its pivot at the fingertip.
 */
#include "shell/kit/hint_hand.h"

#include <cmath>

#include "engine/art/canvas.h"
#include "engine/art/paint_cache.h"
#include "engine/core/time.h"

namespace Tranquo::MiniGame {

namespace art = engine::art;
using engine::Color;

void TapHint::Update() {
  engine::GameObject* g = hand.get();
  if (!g) g = &gameObject();
  // Once done_ is set `finished` is not asked again, so the hint stays away even if its answer
  // turns back to false.
  if (done_ || (finished && finished())) {
    done_ = true;
    if (g->activeSelf()) g->SetActive(false);
    return;
  }
  t_ += engine::Time::deltaTime();
  float dip = 0.0f;  // 0 at rest, 1 at the bottom of a tap
  if (motion == Motion::Bob) {
    // Runs from 0 to 1 and back in 2 pi / 5, about 1.26 seconds, starting half way down.
    dip = 0.5f + 0.5f * std::sin(t_ * 5.0f);
  } else {
    const float phase = std::fmod(t_, 1.0f);
    // Half a sine wave: phase 0.25 is the bottom of the tap, and from 0.5 on the hand rests.
    dip = phase < 0.5f ? std::sin(phase / 0.5f * 3.14159265f) : 0.0f;
  }
  const engine::GameObject* spot = follow.get();
  // With nothing to follow, `rest` is itself the world position; otherwise it is an offset from
  // the followed object.
  const glm::vec3 at = spot ? spot->transform().position() + rest : rest;
  g->transform().SetPosition(at + glm::vec3(0.0f, -depth * dip, 0.0f));
  if (squash != 0.0f) {
    // At the default squash of 0.08 the scale falls to 0.92 at the bottom. It replaces the hand's
    // own local scale; a squash of 0 leaves that alone.
    const float s = 1.0f - squash * dip;
    g->transform().SetLocalScale({s, s, 1.0f});
  }
}

engine::SpritePtr HintHandSprite(float pixelsPerUnit) {
  return art::PaintedSprite("kit:hint-hand", 150, 190, [](art::Canvas& c) {
    // A pointing hand, seen from the back: palm, a raised index finger, three folded fingers.
    art::Path palm;
    palm.AddRoundedRect({28.0f, 12.0f, 92.0f, 92.0f}, 34.0f);
    art::Path finger;
    finger.AddRoundedRect({52.0f, 70.0f, 32.0f, 112.0f}, 16.0f);
    art::Path thumb;
    thumb.AddRoundedRect({4.0f, 38.0f, 42.0f, 26.0f}, 13.0f);
    art::Path knuckles;
    // Centres step down from y = 98 to 82 and 66, with the last one moved 12 to the right.
    for (int i = 0; i < 3; ++i) knuckles.AddCircle({88.0f + 12.0f * static_cast<float>(i == 2), 98.0f - 16.0f * static_cast<float>(i)}, 15.0f);
    art::Path hand;
    hand.Append(palm).Append(finger).Append(thumb).Append(knuckles);
    // One outline around the whole hand: the union's coverage, grown, under the skin.
    art::Mask shape = c.Coverage(hand);
    c.DropShadow(shape, art::ShadowStyle{{3.0f, -6.0f}, 5.0f, 3.0f, Color(0.1f, 0.05f, 0.1f, 0.3f)});
    c.DropShadow(shape, art::ShadowStyle{{0.0f, 0.0f}, 0.6f, 4.0f, Color::FromRGB(0x7A4B3A)});
    c.FillMask(shape, art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0xFFD2B0)}, {1.0f, Color::FromRGB(0xFFF2E6)}}),
                                         {0.0f, 0.0f}, {0.0f, 190.0f}));
    // The nail, and a crease under the knuckles.
    art::Path nail;
    nail.AddRoundedRect({58.0f, 150.0f, 20.0f, 24.0f}, 9.0f);
    c.Fill(nail, art::Paint(Color(1.0f, 1.0f, 1.0f, 0.75f)));
    art::Path crease;
    crease.MoveTo({84.0f, 60.0f}).QuadTo({98.0f, 56.0f}, {108.0f, 62.0f});
    c.Stroke(crease, art::StrokeStyle{3.0f, art::LineJoin::Round, art::LineCap::Round}, art::Paint(Color(0.6f, 0.35f, 0.28f, 0.6f)));
  }, {0.45f, 0.95f}, pixelsPerUnit);
}

}  // namespace Tranquo::MiniGame
