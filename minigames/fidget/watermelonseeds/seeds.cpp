/*
 * Lets the seeds of a melon be knocked loose one by one and starts a new round once all have
 * fallen. A touch turns a seed's static body into a dynamic one, and the seed then has the manager
 * look through its list. The last knock ends the round with burst and sound; after kResetDelay the
 * seeds go back, on even rounds only when the interstitial has called back.
 */
#include "minigames/fidget/watermelonseeds/seeds.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/kit/scene_parts.h"
#include "shell/load_scene_manager.h"
#include "toolkit/strings_safe_access.h"

namespace Tranquo::MiniGame::WatermelonSeeds {

// ---------------------------------------------------------------- Seed

engine::Rigidbody2D* Seed::Body() {
  // Looked up on first use and kept; it is null if the object has no body, which the callers test
  // for.
  if (!rb) rb = GetComponent<engine::Rigidbody2D>();
  return rb.get();
}

void Seed::Start() {
  initialPosition = transform().position();
  initialRotation = transform().rotation();
  if (engine::Rigidbody2D* body = Body()) initialBodyType = body->bodyType();
  isFalling_ = false;
}

void Seed::OnPointerDown(engine::PointerEventData&) { Knock(); }

void Seed::Knock() {
  engine::Rigidbody2D* body = Body();
  // A seed already falling is ignored, so a second touch neither repeats the sound nor ends the
  // round twice.
  if (!body || body->bodyType() != engine::RigidbodyType2D::Static) return;
  Kit::PlayOnce(soundSeedFall);
  body->SetBodyType(engine::RigidbodyType2D::Dynamic);
  body->WakeUp();
  // Set before the manager looks, or the last seed would still count as hanging and the round
  // would not end.
  isFalling_ = true;
  if (SeedsManager* manager = SeedsManager::Instance()) manager->CheckAllSeedsFallen();
}

void Seed::ResetSeed() {
  transform().SetPosition(initialPosition);
  transform().SetRotation(initialRotation);
  if (engine::Rigidbody2D* body = Body()) {
    // Back to the recorded type, normally static, without which Knock would refuse the seed in the
    // next round.
    body->SetBodyType(initialBodyType);
    body->SetPosition({initialPosition.x, initialPosition.y});
    // The quaternion yields radians while the body is given degrees: a quarter turn of 1.571
    // becomes 90.
    body->SetRotation(glm::degrees(glm::eulerAngles(initialRotation).z));
    // Clears the speed of the fall, so the next knock starts from rest.
    body->SetVelocity({0.0f, 0.0f});
    body->SetAngularVelocity(0.0f);
  }
  isFalling_ = false;
}

// ---------------------------------------------------------------- SeedsManager

void SeedsManager::Start() {
  seeds.clear();
  // Gathered once, so a seed created later is not waited for and not reset.
  for (Seed* seed : engine::Engine::Get().FindObjectsOfType<Seed>()) seeds.emplace_back(seed);
}

void SeedsManager::CheckAllSeedsFallen() {
  for (const auto& s : seeds) {
    // A seed gone from the scene cannot be knocked any more: it holds the round open.
    if (!s || !s->IsFalling()) return;
  }
  EndRound();
}

void SeedsManager::EndRound() {
  if (engine::ParticleSystem* burst = particleEndRound.get()) {
    burst->gameObject().SetActive(true);
    burst->Play();
  }
  Kit::PlayOnce(soundEndRound);
  ++roundCount;
  Invoke([this] { AfterBurst(); }, kResetDelay);
}

void SeedsManager::AfterBurst() {
  if (engine::ParticleSystem* burst = particleEndRound.get()) burst->gameObject().SetActive(false);
  // The count was already raised in EndRound: round 1 resets at once, round 2 goes on to the
  // interstitial, and so on in turn.
  if (roundCount % 2 == 1) {
    ResetSeed();
    return;
  }
  auto* loader = LoadSceneManager::Instance();
  const int level = static_cast<int>(loader ? loader->currentGameScene : QuorTools::MiniGameId::None);
  // The callback may come after the scene has been left; the weak reference then makes it do
  // nothing.
  engine::Weak<SeedsManager> self(this);
  FrameHooks::Facade().ShowInterAds(
      0.0f, QuorTools::StringsSafeAccess::INTER_END_ROUND_WATERMELONSEEDS, level,
      [self] {
        if (SeedsManager* manager = self.get()) manager->ResetSeed();
      },
      false);
}

void SeedsManager::ResetSeed() {
  for (const auto& s : seeds) {
    if (Seed* seed = s.get()) seed->ResetSeed();
  }
}

}  // namespace Tranquo::MiniGame::WatermelonSeeds
