#pragma once
// Watermelon seeds: a melon slice studded with seeds. A tap knocks a seed loose (it clicks and
// drops on the 2D physics); once every seed is out the round ends with a burst of juice and a
// cheer, and two seconds later the seeds go back. Every second round asks for an interstitial
// first and puts the seeds back when the ad flow is over.

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/physics2d/physics2d_types.h"
#include "engine/physics2d/rigidbody2d.h"
#include "toolkit/singleton.h"

namespace engine {
class ParticleSystem;
}

namespace Tranquo::MiniGame::WatermelonSeeds {

class Seed : public engine::Component, public engine::IPointerDownHandler {
 public:
  engine::Weak<engine::Rigidbody2D> rb;  // looked up on the seed's object when unset
  glm::vec3 initialPosition{0.0f};
  glm::quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::RigidbodyType2D initialBodyType = engine::RigidbodyType2D::Static;
  std::shared_ptr<engine::AudioClip> soundSeedFall;

  bool IsFalling() const { return isFalling_; }

  // Knocks the seed loose when it still sits in the slice (its body is static).
  void Knock();
  // Back to where, how and as what body it started; not falling.
  void ResetSeed();

  void OnPointerDown(engine::PointerEventData& data) override;

 protected:
  void Start() override;

 private:
  engine::Rigidbody2D* Body();
  bool isFalling_ = false;
};

class SeedsManager : public QuorTools::Singleton<SeedsManager> {
 public:
  static constexpr float kResetDelay = 2.0f;  // seconds from the last seed to the seeds' return

  std::vector<engine::Weak<Seed>> seeds;
  engine::Weak<engine::ParticleSystem> particleEndRound;
  int roundCount = 0;  // rounds finished since the scene started
  std::shared_ptr<engine::AudioClip> soundEndRound;

  // Ends the round when every seed is falling.
  void CheckAllSeedsFallen();
  // The end of a round: burst, sound, count; the seeds return 2 s later (after an ad on even rounds).
  void EndRound();
  void ResetSeed();

 protected:
  void Start() override;

 private:
  void AfterBurst();
};

}  // namespace Tranquo::MiniGame::WatermelonSeeds
