/*
 * Moves a brush after the finger, keeps its paint tools at its tip and sounds a loop while it is
 * dragged. Update turns the touch point into a limited step, and LateUpdate then copies the
 * position reached into the tools. Enabling and disabling the brush switches its tools with it.
 * The sound hangs on a child object: SetMusic activates or deactivates it, and BrushLoop starts or
 * stops the loop in response.
 */
#include "minigames/fidget/nails/nail_brush.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/art/palette.h"
#include "engine/input/input.h"
#include "engine/tween/shortcuts.h"
#include "minigames/fidget/nails/nail_paint_manager.h"
#include "shell/home/audio_systems.h"
#include "toolkit/touch_input.h"

namespace Tranquo::MiniGame::NailPaint {

void BrushLoop::OnEnable() {
  if (!source) source = GetComponent<engine::AudioSource>();
  if (auto* sound = SoundSystem::Instance(); sound && source && clip) sound->PlaySoundLoop(source.get(), clip);
}

void BrushLoop::OnDisable() {
  if (auto* sound = SoundSystem::Instance(); sound && source) sound->StopSoundLoop(source.get());
}

void Brush::Awake() { posStart = transform().localPosition(); }

// The colour is also kept in color_, because a sparkling brush works out its tool colours from it
// again in LateUpdate.
void Brush::SetColor(engine::Color c) {
  color_ = c;
  for (auto& tool : cwPaintSpheres) tool->color = c;
  if (engine::SpriteRenderer* r = tip.get()) r->color = c;
}

bool Brush::IsAnyPaintSphereActive() const {
  return std::any_of(cwPaintSpheres.begin(), cwPaintSpheres.end(), [](const auto& t) { return t->enabled; });
}

void Brush::SetActive(bool active) { gameObject().SetActive(active); }

void Brush::ResetPosition() { transform().SetLocalPosition(posStart); }

// The tween is returned so that ResetNail can start the hand's exit when the brush has arrived.
engine::Tween Brush::DOLocalMovePosStart() {
  tween = engine::DOLocalMove(transform(), posStart, 0.5f).SetEase(engine::Ease::OutQuad);
  return tween;
}

void Brush::OnEnable() {
  for (auto& tool : cwPaintSpheres) tool->enabled = true;
}

// The tools come from the painter's PaintManager, not from this object, so hiding the brush must
// switch them off explicitly.
void Brush::OnDisable() {
  for (auto& tool : cwPaintSpheres) tool->enabled = false;
  SetMusic(false);
}

// Called frame after frame from Update; comparing with the present state keeps a running loop from
// being switched again.
void Brush::SetMusic(bool on) {
  engine::GameObject* music = musicObject.get();
  if (music && music->activeSelf() != on) music->SetActive(on);
}

void Brush::Update() {
  const bool fingerDown = engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0);
  // Asked at the finger's place of this frame, so the first frame of a press on the panel counts.
  if (fingerDown && MouseHoverUI::IsPointerOverUIElement(glm::vec2(engine::Input::mousePosition()))) return;
  if (MouseHoverUI::IsPointerOverUIElement()) return;
  if (!fingerDown) {
    SetMusic(false);
    return;
  }
  if (auto* manager = NailPaintManager::Instance()) manager->SetTutorial();
  engine::Camera* cam = mainCamera.get();
  if (!cam) cam = engine::Camera::main();
  if (!cam) return;
  // The drag plane: the screen's plane through the brush's height at start.
  const engine::Ray ray = cam->ScreenPointToRay(glm::vec2(engine::Input::mousePosition()));
  // posStart is local, so the parent's height is added. A ray from z -10 with direction z 1 meets
  // a plane at z 0 at distance 10.
  const float planeZ = posStart.z + (transform().parent() ? transform().parent()->position().z : 0.0f);
  // A ray almost parallel to the plane would make the division below blow up.
  if (std::abs(ray.direction.z) < 1e-6f) return;
  const float distance = (planeZ - ray.origin.z) / ray.direction.z;
  if (distance < 0.0f) return;
  const glm::vec3 hitPoint = ray.GetPoint(distance);
  engine::GameObject* ruby = dragRuby.get();
  glm::vec3 direction(0.0f);
  float step = 0.0f;
  // The ruby still stands at the previous touch point, so the difference is the finger's movement.
  // At speed 0.3, a movement of 0.1 steps the brush 0.1, and a movement of 2 steps it 0.3.
  if (ruby) {
    const glm::vec3 d = hitPoint - ruby->transform().position();
    const float moved = glm::length(d);
    if (moved >= 0.00001f) direction = d / moved;
    // A slow finger is followed at its own pace: the step never outruns the finger's movement.
    step = std::min(speed, moved);
    ruby->transform().SetPosition(hitPoint);
  }
  glm::vec3 p = transform().position() + direction * step;
  p.x = std::clamp(p.x, minX, maxX);
  p.y = std::clamp(p.y, minY, maxY);
  p.z = std::clamp(p.z, minZ, maxZ);
  transform().SetPosition(p);
  if (IsAnyPaintSphereActive()) SetMusic(true);
}

void Brush::LateUpdate() {
  // The tools paint where the tip is now.
  ++frame_;
  // This local hides the member of the same name, which is the bristles' renderer.
  const glm::vec3 tip = transform().position();
  for (std::size_t i = 0; i < cwPaintSpheres.size(); ++i) {
    auto& tool = cwPaintSpheres[i];
    tool->position = tip;
    if (sparkle) {
      // Flecks of light in the polish: every few frames a much lighter dab.
      const bool fleck = (frame_ + static_cast<int>(i)) % 3 == 0;
      tool->color = fleck ? engine::art::Tint(color_, 0.7f) : color_;
    }
  }
}

}  // namespace Tranquo::MiniGame::NailPaint
