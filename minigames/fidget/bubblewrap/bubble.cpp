/*
 * Keeps a bubble's state and picture in step: Pop and ResetPop set the flag, draw a random look
 * for it and call Show, which puts that look on the renderer. Pop also tells the sheet, then plays
 * a sound and a pulse where those systems exist.
 */
#include "minigames/fidget/bubblewrap/bubble.h"

#include "engine/core/random.h"
#include "minigames/fidget/bubblewrap/bubble_wrap_manager.h"
#include "shell/home/audio_systems.h"

namespace Tranquo::MiniGame::BubblWrap {
namespace {

template <class T>
const T* Pick(const std::vector<T>& list) {
  if (list.empty()) return nullptr;
  // The pointer leads into the list itself, so it is good until the list changes.
  return &list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

int PickIndex(std::size_t size) { return size == 0 ? 0 : engine::Random::Range(0, static_cast<int>(size)); }

}  // namespace

engine::SpriteRenderer* Bubble::Renderer() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  return spriteRenderer.get();
}

void Bubble::OnPointerEnter(engine::PointerEventData&) { Pop(); }

void Bubble::Pop() {
  if (isPopped_) return;
  // Set before the sheet is told, so that IsPopped is already true when it checks.
  isPopped_ = true;
  look_ = PickIndex(poppedSpriteList.size());
  Show();
  if (auto* sheet = BubbleWrapManager::Instance()) {
    sheet->CheckIsAllPopped();
    sheet->UpdateScrore();
  }
  if (const auto* clip = Pick(popAudioClipList)) {
    if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(*clip);
  }
  if (auto* haptics = VibrationSystem::Instance()) haptics->PlayVibration(HapticType::LightImpact);
}

void Bubble::ResetPop() {
  isPopped_ = false;
  look_ = PickIndex(unpopSpriteList.size());
  Show();
}

void Bubble::SetLooks(std::vector<engine::SpritePtr> unpop, std::vector<engine::SpritePtr> popped) {
  unpopSpriteList = std::move(unpop);
  poppedSpriteList = std::move(popped);
  Show();
}

void Bubble::Show() {
  const auto& list = isPopped_ ? poppedSpriteList : unpopSpriteList;
  if (list.empty()) return;
  // The remainder keeps the index valid if SetLooks brings a shorter list: look 4 of 3 shows 1.
  if (auto* r = Renderer()) r->sprite = list[static_cast<std::size_t>(look_) % list.size()];
}

void Bubble::Init(const glm::vec3& position, engine::Transform* parent) {
  transform().SetParent(parent);
  transform().SetPosition(position);
  ResetPop();
}

}  // namespace Tranquo::MiniGame::BubblWrap
