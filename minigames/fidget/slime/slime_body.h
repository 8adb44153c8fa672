#pragma once
// The slime: a soft blob that every finger on the screen works at once. A finger landing on it
// grabs and stretches it, one landing beside it pokes a dent as it slides in; let go and it
// wobbles back. It lies in the middle of the play area (the screen less the banner, below the
// home bar), breathes a little at rest, carries glitter that moves with its goo, and squishes,
// squelches and plops under the fingers.

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/softbody/soft_blob.h"

namespace Tranquo::MiniGame::Slime2 {

class SlimeBody : public engine::Component {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  static constexpr float kRadius = 3.3f;     // world units at rest
  static constexpr float kTopRoom = 2.6f;    // kept free for the home bar
  static constexpr float kSquelchGap = 0.16f;  // seconds between squelches while it is worked

  engine::Weak<engine::Camera> camera;  // Camera::main() when empty
  engine::Weak<engine::MeshRenderer> body;
  engine::Weak<engine::SpriteRenderer> shadow;
  std::vector<engine::Weak<engine::SpriteRenderer>> glitter;
  // Its face: two eyes that blink now and then and squeeze shut while it is squished.
  engine::Weak<engine::SpriteRenderer> leftEye;
  engine::Weak<engine::SpriteRenderer> rightEye;
  engine::Weak<engine::SpriteRenderer> mouth;
  engine::Color color = engine::Color::FromRGB(0x7CE8A4);
  std::vector<Clip> squishes;
  std::vector<Clip> plops;
  std::vector<Clip> squelches;

  engine::softbody::SoftBlob& blob() { return blob_; }
  const engine::softbody::SoftBlob& blob() const { return blob_; }
  // Where the slime rests (world units) for the play area of now.
  glm::vec2 HomeForPlayArea() const;
  // The blob is drawn wider than tall, a lump that has settled on the mat.
  static constexpr float kSpreadX = 1.14f;
  static constexpr float kSpreadY = 0.84f;
  // A world point in the blob's own plane and back (the mesh is turned round to face the camera
  // and spread out; the object stands at the origin).
  static glm::vec2 ToBlob(glm::vec2 world) { return {-world.x / kSpreadX, world.y / kSpreadY}; }
  static glm::vec2 ToWorld(glm::vec2 p) { return {-p.x * kSpreadX, p.y * kSpreadY}; }
  // How far a press squashes it (share of its size); springs back with a wobble.
  float squash() const { return squash_; }
  // The rim as drawn: the particles with their ripple smoothed away, as a smooth closed curve.
  static std::vector<glm::vec2> GooOutline(const std::vector<glm::vec2>& points, int perSegment);
  // A glossy dome over that rim: deeper colour towards the edge, a soft highlight up and to the
  // left (of the blob's own plane), normals that let the light shine on it.
  static engine::MeshPtr GooMesh(const std::vector<glm::vec2>& rim, glm::vec2 centre, engine::Color body,
                                 engine::Color highlight);
  // Sounds played so far (for tests and the scripted run's dump).
  int squishCount() const { return squishCount_; }
  int plopCount() const { return plopCount_; }
  int squelchCount() const { return squelchCount_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Sparkle {
    float angle;   // of its rim point at rest, as a share of the rim (0..1)
    float depth;   // share of the way from the centre to the rim
    float phase;   // twinkle
  };
  engine::Camera* Cam() const;
  void Touches(float dt);
  void Play(const std::vector<Clip>& bank, int& counter, float level);
  void Draw();
  // A spot of the face (offset from the middle, in rest units) where the goo is now, in world
  // units.
  glm::vec2 FacePoint(glm::vec2 offset) const;

  engine::softbody::SoftBlob blob_{{0.0f, 0.0f}, kRadius, 56};
  std::vector<int> down_;      // fingers the slime follows (not those that began on a button)
  std::vector<int> touching_;  // fingers that met the slime
  std::vector<Sparkle> sparkles_;
  float time_ = 0.0f;
  float squash_ = 0.0f;
  float squashSpeed_ = 0.0f;
  float blink_ = 0.0f;  // seconds into the current blink, or < 0 between blinks
  float nextBlink_ = 2.5f;
  float sinceSquelch_ = 0.0f;
  float lastDeformation_ = 0.0f;
  int squishCount_ = 0;
  int plopCount_ = 0;
  int squelchCount_ = 0;
  unsigned variant_ = 0;
};

}  // namespace Tranquo::MiniGame::Slime2
