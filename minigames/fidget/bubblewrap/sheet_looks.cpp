/*
 * Compares the density the sheet is shown at with the one its pictures were painted for, and swaps
 * the sprites on the plastic and the bubbles once a new value has held long enough.
 */
#include "minigames/fidget/bubblewrap/sheet_looks.h"

#include <algorithm>
#include <cmath>

#include "minigames/fidget/bubblewrap/bubble_wrap_art.h"

namespace Tranquo::MiniGame::BubblWrap {
namespace {

// Densities this close draw the sheet within a third of a pixel of its picture's size.
bool Same(float a, float b) { return std::abs(a - b) <= 2e-4f * std::max(a, b); }

}  // namespace

float SheetLooks::PixelsPerUnit(const engine::Camera& camera) {
  // Subtracting two projected points cancels the camera's own position and leaves only the pixels
  // in one unit.
  return std::abs(camera.WorldToScreenPoint({1.0f, 0.0f, 0.0f}).x - camera.WorldToScreenPoint({0.0f, 0.0f, 0.0f}).x);
}

float SheetLooks::ShownDensity() const {
  engine::Camera* cam = camera.get();
  if (!cam) cam = engine::Camera::main();
  if (!cam) return 0.0f;
  return PixelsPerUnit(*cam) * std::abs(transform().lossyScale().x);
}

void SheetLooks::Apply() {
  const float d = ShownDensity();
  steadyFrames_ = 0;
  if (d <= 0.0f) return;
  const BubbleWrapArt::Looks& looks = BubbleWrapArt::Get().LooksFor(d);
  density_ = d;
  if (auto* p = plastic.get()) p->sprite = looks.sheet;
  for (const auto& b : bubbles) {
    if (auto* bubble = b.get()) bubble->SetLooks(looks.whole, looks.popped);
  }
}

void SheetLooks::LateUpdate() {
  const float d = ShownDensity();
  if (d <= 0.0f || Same(d, density_)) {
    steadyFrames_ = 0;
    return;
  }
  // Later frames are compared with the value that began the count, so a slow drift restarts it as
  // well as a jump.
  if (steadyFrames_ == 0 || !Same(d, pending_)) {
    pending_ = d;
    steadyFrames_ = 1;
  } else {
    ++steadyFrames_;
  }
  if (steadyFrames_ >= kSettleFrames) Apply();
}

}  // namespace Tranquo::MiniGame::BubblWrap
