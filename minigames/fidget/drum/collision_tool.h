#pragma once
// One instrument of the kit: when hit it plays its clip and punches, by scale (drums) or by a
// quick turn (cymbals), out to its target and back to where it started, over `time` each way.

#include <memory>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/particle_system.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace Tranquo::MiniGame::Drum {

class CollisionTool : public engine::Component {
 public:
  engine::Weak<engine::GameObject> instrument;  // what punches
  bool isScale = false;
  bool isRotaion = false;    // scale wins when both are set
  glm::vec3 target{1.0f};    // the punch scale, or the punch world Euler angles
  glm::vec3 targetStart{1.0f};  // taken when the scene starts
  float time = 0.05f;
  engine::Ease typeEase = engine::Ease::OutQuad;
  std::shared_ptr<engine::AudioClip> clipCollision;
  engine::Weak<engine::ParticleSystem> effect;

  // The clip, and the punch out and back.
  void Punch();
  int hits() const { return hits_; }

 protected:
  void Start() override;

 private:
  engine::Sequence punch_;
  int hits_ = 0;
};

}  // namespace Tranquo::MiniGame::Drum
