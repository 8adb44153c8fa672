/*
 * Runs the pull-the-paper toy, from touch readings to the sheet, the roll and the stack. The
 * controller measures a drag in world units and calls SetSize for a fast downward flick or Wobble
 * for a slow one. IsOnClick and IsOnCompletePull gate it: a pull needs a press on the sheet and
 * the previous pull finished. Pull lengthens the sheet over several frames and counts, and on the
 * ninth count Reload sends the sheet off and restores the starting state, reopening the gate when
 * its tween completes.
 */
#include "minigames/fidget/boxtissues/box_tissues.h"

#include <glm/geometric.hpp>

#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "shell/home/audio_systems.h"
#include "toolkit/static_variables.h"
#include "toolkit/touch_input.h"

namespace Bopple::MiniGame::BoxTissues {

// ---------------------------------------------------------------- PaperStack

void PaperStack::SetSpritePaperStacks(int index) {
  // An index out of range leaves the present sprite in place.
  if (index < 0 || index >= static_cast<int>(paperStacks.size())) return;
  if (auto* r = _spriteRenderer.get()) r->sprite = paperStacks[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- Paper

void Paper::Start() {
  if (!_spriteRenderer) _spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (auto* r = _spriteRenderer.get()) r->drawMode = engine::SpriteDrawMode::Tiled;
  SetSheetSize(kSize);
  IsOnClick = false;
  IsOnCompletePull = true;
  _sizeStart = kSize;
  const glm::vec3 at = transform().localPosition();
  // Reload returns the sheet to this local position, so it has to be recorded before the first
  // send-away.
  _posStart = {at.x, at.y};
  if (auto* source = AudioSoure.get()) source->volume = 0.0f;
}

void Paper::OnEnable() {
  QuorTools::EventDispatcher::instance().AddListener(QuorTools::EventName::OnSettingPopupOpened,
                                                     QuorTools::EventHandler::Of(this, &Paper::OnSettingPopupOpened), 0);
}

void Paper::OnDisable() {
  QuorTools::EventDispatcher::instance().RemoveListener(QuorTools::EventName::OnSettingPopupOpened,
                                                        QuorTools::EventHandler::Of(this, &Paper::OnSettingPopupOpened));
}

void Paper::OnSettingPopupOpened(QuorTools::EventName, const std::any& payload) {
  // The pointer form of any_cast gives null for a payload of another type, which is then ignored
  // instead of throwing.
  const bool* open = std::any_cast<bool>(&payload);
  if (!open) return;
  if (auto* source = AudioSoure.get()) source->mute = *open;
}

void Paper::OnPointerDown(engine::PointerEventData&) { IsOnClick = true; }
void Paper::OnPointerUp(engine::PointerEventData&) { IsOnClick = false; }

glm::vec2 Paper::SheetSize() const {
  const auto* r = _spriteRenderer.get();
  return r ? r->size : glm::vec2(0.0f);
}

void Paper::SetSheetSize(glm::vec2 size) {
  if (auto* r = _spriteRenderer.get()) r->size = size;
  FitCollider();
}

void Paper::FitCollider() {
  auto* box = GetComponent<engine::BoxCollider2D>();
  const auto* r = _spriteRenderer.get();
  if (!box || !r || !r->sprite) return;
  // The sheet hangs from its top edge (the sprite's pivot).
  const glm::vec2 pivot = r->sprite->pivot();
  // With a pivot of (0.5, 1) and a size of 1.1 by 5.5, the centre is (0, -2.75), half the height
  // below the top edge.
  const glm::vec2 centre = (glm::vec2(0.5f) - pivot) * r->size;
  // LateUpdate calls this each frame, so the collider is touched only when a value differs.
  if (box->size() != r->size) box->SetSize(r->size);
  if (box->offset() != centre) box->SetOffset(centre);
}

void Paper::SetSize() { StartRoutine(Pull()); }

engine::Routine Paper::Pull() {
  // Clearing the press means that the next pull needs a new one.
  IsOnClick = false;
  float t = timeMove;
  ++numberOfPulls;
  if (auto* roll = Scroll.get()) roll->ScrollRotation();
  auto* source = AudioSoure.get();
  if (source && QuorTools::StaticVariables::IsSoundOn()) {
    source->volume = 1.0f;
    source->pitch = engine::Random::Range(0.9f, 1.1f);  // no two pulls sound quite alike
  }
  // IsOnCompletePull stays false on this branch until the tween in Reload ends. The volume goes
  // back to zero before any frame passes.
  if (numberOfPulls == kPullsPerRefill) {
    Reload();
    if (source) source->volume = 0.0f;
    co_return;
  }
  // The last step counts in full, so growth depends slightly on frame time. With 0.5 s and speed
  // 1.6, frames of 0.2 s take three steps and add 0.96 units, not 0.8.
  while (t > 0.0f) {
    const float dt = engine::Time::deltaTime();
    t -= dt;
    const glm::vec2 size = SheetSize();
    SetSheetSize({kSize.x, size.y + dt * speedMove});
    co_await engine::NextFrame{};
  }
  IsOnCompletePull = true;
  // The source is fetched again because it may have been destroyed while the routine was
  // suspended.
  if (auto* s = AudioSoure.get()) s->volume = 0.0f;
  if (numberOfPulls % 2 == 0) {
    // Pulls 2, 4, 6 and 8 give the indices 0, 1, 2 and 3.
    const int index = numberOfPulls / 2 - 1;
    if (auto* roll = Scroll.get()) roll->SetSpriteScroll(index);
    if (auto* stack = PaperStack.get()) stack->SetSpritePaperStacks(index);
  }
}

void Paper::Wobble() {
  ++wobbles;
  // A running wobble is finished and the scale reset first, so quick repeats cannot add up to a
  // lasting distortion.
  if (wobble_.IsActive()) wobble_.Complete();
  transform().SetLocalScale(glm::vec3(1.0f));
  wobble_ = engine::DOPunchScale(transform(), {0.08f, -0.05f, 0.0f}, 0.4f, 6, 0.6f);
  if (auto* haptics = Tranquo::VibrationSystem::Instance()) haptics->PlayVibration(Tranquo::HapticType::LightImpact);
}

void Paper::Reload() {
  // The tween may outlive the sheet, so its callback holds a weak handle and checks it.
  engine::Weak<Paper> self(this);
  engine::DOMoveY(transform(), y, timeMove).SetEase(engine::Ease::InQuad).OnComplete([self] {
    Paper* p = self.get();
    if (!p) return;
    if (auto* roll = p->Scroll.get()) roll->SetSpriteScroll(0);
    // The qualified name is needed because the member PaperStack hides the class of that name.
    if (auto* stack = p->PaperStack.get()) stack->SetSpritePaperStacks(BoxTissues::PaperStack::kFull);
    p->numberOfPulls = 0;
    p->SetSheetSize(p->_sizeStart);
    p->transform().SetLocalPosition({p->_posStart.x, p->_posStart.y, 0.0f});
    p->IsOnCompletePull = true;
  });
}

// ---------------------------------------------------------------- BoxTissuesController

void BoxTissuesController::Update() {
  if (engine::Input::touchCount() <= 0) return;
  if (MouseHoverUI::IsPointerOverUIElement()) return;
  BoxTissues::Paper* paper = Paper.get();
  if (!paper || !paper->IsOnCompletePull || !paper->IsOnClick) return;
  // The hint disappears only once a touch has passed all the gates above.
  if (auto* hint = PreparePopup.get()) hint->SetActive(false);
  _touch = engine::Input::GetTouch(0);
  engine::Camera* cam = Camera.get();
  if (!cam) cam = engine::Camera::main();
  if (!cam) return;
  const glm::vec3 w = cam->ScreenToWorldPoint({_touch.position.x, _touch.position.y, 0.0f});
  ReadTouch(_touch.phase, {w.x, w.y}, engine::Time::time());
}

void BoxTissuesController::ReadTouch(engine::TouchPhase phase, glm::vec2 world, float now) {
  BoxTissues::Paper* paper = Paper.get();
  switch (phase) {
    case engine::TouchPhase::Began:
      _wobbled = false;
      [[fallthrough]];
    case engine::TouchPhase::Stationary:
      // Resting restarts the measurement, so time spent holding still does not dilute the speed of
      // a later flick.
      _posStart = world;
      _timeStart = now;
      break;
    case engine::TouchPhase::Moved:
      _posEnd = world;
      _timeEnd = now;
      _deltaTime = _timeEnd - _timeStart;
      _distance = glm::distance(_posEnd, _posStart);
      // This is the average speed since the last rest. Moving down 0.6 units in 0.1 s gives 6 and
      // pulls; the same path in 0.3 s gives 2 and wobbles, as 0.6 exceeds kWobbleDistance. No
      // elapsed time counts as speed 0, which avoids a division by zero.
      _speed = _deltaTime > 0.0f ? _distance / _deltaTime : 0.0f;
      if (_speed > kMinimumSpeed && _posStart.y > _posEnd.y && paper) {
        paper->SetSize();
        // Closes the gate in Update until Pull or Reload sets it again.
        paper->IsOnCompletePull = false;
      } else if (!_wobbled && paper && _posStart.y - _posEnd.y >= kWobbleDistance) {
        _wobbled = true;
        paper->Wobble();
      }
      break;
    default:
      break;
  }
}

}  // namespace Bopple::MiniGame::BoxTissues
