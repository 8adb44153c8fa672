#include "minigames/fidget/bubblewrap/bubble.h"

#include "engine/core/random.h"
#include "minigames/fidget/bubblewrap/bubble_wrap_manager.h"
#include "shell/home/audio_systems.h"

namespace Tranquo::MiniGame::BubblWrap {
namespace {

template <class T>
const T* Pick(const std::vector<T>& list) {
  if (list.empty()) return nullptr;
  return &list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

engine::SpriteRenderer* Bubble::Renderer() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  return spriteRenderer.get();
}

void Bubble::OnPointerEnter(engine::PointerEventData&) { Pop(); }

void Bubble::Pop() {
  if (isPopped_) return;
  isPopped_ = true;
  if (auto* r = Renderer()) {
    if (const auto* s = Pick(poppedSpriteList)) r->sprite = *s;
  }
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
  if (auto* r = Renderer()) {
    if (const auto* s = Pick(unpopSpriteList)) r->sprite = *s;
  }
  isPopped_ = false;
}

void Bubble::Init(const glm::vec3& position, engine::Transform* parent) {
  transform().SetParent(parent);
  transform().SetPosition(position);
  ResetPop();
}

}  // namespace Tranquo::MiniGame::BubblWrap
