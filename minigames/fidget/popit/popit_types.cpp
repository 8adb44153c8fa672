/*
 * Runs a press from the finger to the turn of the toy. A pointer entering a bubble calls PopIt,
 * which checks the toy's face, moves the bubble to the opposite side and asks the toy whether the
 * face is complete; if so, the toy calls the manager's Flip after a short delay, and FlipPanel
 * does the turning. Two values describe the toy's face: side changes only when a turn ends and
 * decides what may be pressed, while turnDegrees_ follows the turn and decides what is drawn.
 * ToyTemplate puts together the toy these methods work on.
 */
#include "minigames/fidget/popit/popit_types.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/random.h"
#include "engine/physics3d/collider.h"
#include "engine/tween/shortcuts.h"
#include "minigames/fidget/popit/popit_art.h"
#include "minigames/fidget/popit/popit_manager.h"
#include "shell/home/audio_systems.h"
#include "toolkit/enum_names.h"

namespace Tranquo::MiniGame::PopIt {

// A pressed bubble no longer matches the toy's side, so entering it again does nothing until the
// toy has turned. If 7 of 10 bubbles are pressed on Up and the toy is then turned, those 7 can be
// pressed on Down, and the other 3 already count as pressed there.
bool Pop::CheckGoodToPop() {
  PopItFidget* toy = panel.get();
  isGoodToPop = toy && side_ == toy->side && !toy->IsFlipping();
  return isGoodToPop;
}

// With no clips the sound is skipped, but the vibration still plays.
void Pop::PlayPopFeedback() {
  if (!popAudioClip.empty()) {
    const auto& clip = popAudioClip[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(popAudioClip.size())))];
    if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(clip);
  }
  if (auto* haptics = VibrationSystem::Instance()) haptics->PlayVibration(HapticType::MediumImpact);
}

void Pop::PopIt() {
  if (!CheckGoodToPop()) return;
  // The side changes before the toy is asked, or the last press would not count towards its own
  // face. Pop1 keeps the same order in its override, which doesn't call this one.
  side_ = Opposite(side_);
  if (PopItFidget* toy = panel.get()) toy->CheckAllPopPoped();
  PlayPopFeedback();
}

void PopItFidget::Init(engine::Transform* parent, float scale) {
  transform().SetParent(parent, false);
  transform().SetLocalPosition(glm::vec3(0.0f));
  transform().SetLocalScale(glm::vec3(scale));
}

// A bubble that is gone doesn't hold the face back, but a toy with an empty list is not complete,
// so it doesn't ask for a turn.
bool PopItFidget::CheckAllPopPoped() {
  const PopItSide pressed = Opposite(side);
  for (const auto& p : popList) {
    if (const Pop* pop = p.get(); pop && pop->GetPopItSide() != pressed) return false;
  }
  return !popList.empty();
}

}  // namespace Tranquo::MiniGame::PopIt

namespace Tranquo::MiniGame::PopIt::PopIt1 {
namespace {

const glm::vec3 kTurnAxis{0.0f, 1.0f, 0.0f};  // the toy turns over about the screen's upright
const glm::vec3 kAway{0.0f, 0.0f, 1.0f};      // into the screen

glm::quat HalfTurn() { return glm::angleAxis(glm::radians(180.0f), kTurnAxis); }

}  // namespace

PopItFidget1* Pop1::Toy() const { return dynamic_cast<PopItFidget1*>(panel.get()); }

void Pop1::OnPointerEnter(engine::PointerEventData&) { PopIt(); }

void Pop1::PopIt() {
  if (!CheckGoodToPop()) return;
  // The bubble turns inside out: it squashes flat and springs through to the other side.
  if (engine::SpriteRenderer* r = look.get()) {
    engine::Transform& t = r->transform();
    engine::Tweens::Kill(t);
    const glm::vec3 s = t.localScale();
    const float full = std::abs(s.x);
    engine::Sequence squash = engine::Tweens::Sequence();
    // A look of scale 0.8 goes to 0.896 by 0.28 and then back to 0.8 by 0.8, a quarter of a second
    // in all.
    squash.Append(engine::DOScale(t, glm::vec3(full * 1.12f, full * 0.35f, 1.0f), 0.1f).SetEase(engine::Ease::OutQuad));
    squash.Append(engine::DOScale(t, glm::vec3(full, full, 1.0f), 0.15f).SetEase(engine::Ease::OutBack));
    squash.SetTarget(t);
  }
  SetPopItSide(Opposite(GetPopItSide()));
  PopItFidget1* toy = Toy();
  if (toy) {
    UpdateLook(toy->FaceOnShow());
    toy->CheckAllPopPoped();
  }
  PlayPopFeedback();
  if (toy) toy->Tilt(transform().position());
  if (auto* manager = PopItManager::Instance()) manager->UpdateFun();
}

// LateUpdate calls this each frame, so the sprite is assigned only when it changes. A dimple is
// darkened by 18 percent of the way to a dull violet: white becomes about (0.90, 0.89, 0.92).
void Pop1::UpdateLook(PopItSide faceOnShow) {
  engine::SpriteRenderer* r = look.get();
  if (!r) return;
  const bool bulges = GetPopItSide() == faceOnShow;
  const engine::SpritePtr& want = bulges ? domeSprite : dimpleSprite;
  if (r->sprite != want) r->sprite = want;
  r->color = bulges ? tint : engine::Color::LerpUnclamped(tint, engine::Color(0.45f, 0.4f, 0.55f), 0.18f);
}

// More than a query: a true result also schedules the turn, so an extra call on a complete face
// would schedule another. Presses can't cause that, because a complete face has no bubble left to
// press. The weak handle covers a toy replaced during the delay.
bool PopItFidget1::CheckAllPopPoped() {
  if (!PopItFidget::CheckAllPopPoped()) return false;
  engine::Weak<PopItFidget1> self(this);
  Invoke(
      [self] {
        if (!self) return;
        if (auto* manager = PopItManager::Instance()) manager->Flip();
      },
      kFlipDelay);
  return true;
}

glm::quat PopItFidget1::FaceRotation() const {
  return side == PopItSide::Down ? HalfTurn() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// The absolute value keeps the answer right when the easing overshoots either end, for example at
// a little above 0 or a little beyond -180.
PopItSide PopItFidget1::FaceOnShow() const {
  return std::abs(turnDegrees_) < 90.0f ? PopItSide::Up : PopItSide::Down;
}

void PopItFidget1::Tilt(const glm::vec3& bubbleWorldPosition) {
  if (isFlipping_) return;
  const glm::vec3 v = bubbleWorldPosition - transform().position();
  const float distance = glm::length(glm::vec2(v.x, v.y));
  glm::quat tilt(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 axis = glm::cross(glm::vec3(v.x, v.y, 0.0f), kAway);
  // A bubble at the toy's centre gives a zero axis, which can't be normalized, so the toy then
  // keeps its rest pose. Otherwise the pressed side leans into the screen: 2 world units at scale
  // 1 give 6 degrees, and at scale 0.5 they give 12.
  if (glm::length(axis) > 1e-4f) {
    tilt = glm::angleAxis(glm::radians(kTiltDegreesPerUnit * distance / std::max(transform().lossyScale().x, 0.01f)),
                          glm::normalize(axis));
  }
  seq.Kill();
  const glm::quat rest = FaceRotation();
  engine::Transform& t = transform();
  seq = engine::Tweens::Sequence();
  // The tilt multiplies from the left, so it leans about the parent's axes and goes the same way
  // on both faces. Starting from rest, not the current rotation, keeps quick presses from adding
  // up.
  seq.Append(engine::DOLocalRotateQuaternion(t, tilt * rest, 0.5f).SetEase(engine::Ease::OutQuad));
  seq.AppendInterval(0.3f);
  seq.Append(engine::DOLocalRotateQuaternion(t, rest, 0.5f).SetEase(engine::Ease::InOutQuad));
  seq.SetTarget(t);
}

void PopItFidget1::FlipPanel() {
  if (isFlipping_) return;
  if (flipAudioClip) {
    if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(flipAudioClip);
  }
  if (auto* haptics = VibrationSystem::Instance()) haptics->PlayVibration(HapticType::LightImpact);
  engine::Transform& t = transform();
  // Ends a running tilt, which has this transform as its target and would otherwise fight the turn
  // over the rotation.
  engine::Tweens::Kill(t);
  isFlipping_ = true;
  const bool fromUp = side != PopItSide::Down;
  const float from = fromUp ? 0.0f : -180.0f;
  const float to = fromUp ? -180.0f : 0.0f;
  turnDegrees_ = from;
  engine::Weak<PopItFidget1> self(this);
  turn_ = engine::DOFloat(from, to, kFlipSeconds, [self](float deg) {
            if (PopItFidget1* toy = self.get()) {
              toy->turnDegrees_ = deg;
              toy->transform().SetLocalRotation(glm::angleAxis(glm::radians(deg), kTurnAxis));
            }
          })
              .SetEase(engine::Ease::InOutBack)
              .SetTarget(t)
              .OnComplete([self, fromUp] {
                if (PopItFidget1* toy = self.get()) {
                  // Side and flag change together at the end, so during the turn presses, tilts
                  // and a second FlipPanel are all refused.
                  toy->side = fromUp ? PopItSide::Down : PopItSide::Up;
                  toy->isFlipping_ = false;
                }
              });
}

void PopItFidget1::LateUpdate() {
  // One reading serves all bubbles, so domes and dimples swap together as the toy passes edge-on
  // at 90 degrees.
  const PopItSide face = FaceOnShow();
  for (const auto& p : popList) {
    if (auto* pop = dynamic_cast<Pop1*>(p.get())) pop->UpdateLook(face);
  }
  if (engine::SpriteRenderer* b = board.get()) {
    // Seen from behind the plate shows its mirror image.
    b->flipX = false;
  }
}

}  // namespace Tranquo::MiniGame::PopIt::PopIt1

namespace Tranquo::MiniGame::PopIt {

engine::Template PopItArt::ToyTemplate(QuorTools::PopItFidgetId id) {
  return engine::Template("PopItFidget_" + QuorTools::EnumName(id), [id](engine::GameObject& root) {
    using namespace PopIt1;
    engine::Engine& e = root.engine();
    PopItArt& art = PopItArt::Get();
    auto* toy = root.AddComponent<PopItFidget1>();
    toy->flipAudioClip = art.FlipSound();
    engine::GameObject* boardObject = e.CreateObject("Board", &root);
    auto* board = boardObject->AddComponent<engine::SpriteRenderer>();
    board->sprite = art.Board(id);
    board->sortingOrder = 1;
    toy->board = board;
    int i = 0;
    for (const BubbleSpot& spot : Layout(id)) {
      engine::GameObject* b = e.CreateObject("Pop_" + std::to_string(i++), &root);
      b->transform().SetLocalPosition({spot.position.x, spot.position.y, -0.05f});
      b->AddComponent<engine::SphereCollider>()->SetRadius(spot.radius);
      auto* pop = b->AddComponent<Pop1>();
      pop->panel = toy;
      pop->popAudioClip = art.Pops();
      pop->domeSprite = art.Dome();
      pop->dimpleSprite = art.Dimple();
      pop->tint = engine::Color::LerpUnclamped(spot.color, engine::Color::White(), 0.08f);
      // The look is a child of its own, so squashing it leaves the collider's size alone.
      engine::GameObject* lookObject = e.CreateObject("Look", b);
      lookObject->transform().SetLocalScale(glm::vec3(spot.radius * 2.0f, spot.radius * 2.0f, 1.0f));
      auto* look = lookObject->AddComponent<engine::SpriteRenderer>();
      look->sortingOrder = 2;
      pop->look = look;
      // Has to follow the sprites, the tint and the look, all of which it uses.
      pop->UpdateLook(PopItSide::Up);
      toy->popList.push_back(pop);
    }
  });
}

}  // namespace Tranquo::MiniGame::PopIt
