#pragma once
// Water ring toss: rings float in a water tank with two pegs; a press on a water button shoots a
// burst of water up from the bottom that lifts the rings. A ring that drops over a peg from above,
// its centre passing the peg's top, middle and bottom sensors in that order, scores a point.
// There is no round end: the score grows while the scene is open.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/physics2d/physics2d_types.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "toolkit/singleton.h"

namespace Tranquo::MiniGame::Watering {

using Clip = std::shared_ptr<engine::AudioClip>;

// The tags of a peg's three sensors; the top sensor's object carries the top tag as its name.
inline constexpr const char* kTagTop = "BoxRingTop";
inline constexpr const char* kTagCenter = "BoxRingCenter";
inline constexpr const char* kTagBottom = "BoxRingBottom";

// The score on the screen.
class ScoreText : public QuorTools::Singleton<ScoreText> {
 public:
  engine::Weak<engine::ui::Text> scoreText;
  std::vector<Clip> soundScore;  // one is picked per point
  int score = 0;

  // Shows the score, chimes, pulses and asks for an interstitial.
  void setScore(int number);

 private:
  int chime_ = 0;
};

// A pooled burst of water: a body pushed up from the bottom that shoves the rings it meets.
class Rocket : public engine::Component {
 public:
  float jumpForce = 2000.0f;
  engine::Weak<engine::Rigidbody2D> myBody;
};

// The bubbles that rise from a button's nozzle.
class Bubble : public engine::Component {
 public:
  engine::Weak<engine::ParticleSystem> particleSystem;
  void Play();
};

// A water button under the tank.
class SmallButton : public engine::Component, public engine::IPointerDownHandler {
 public:
  static constexpr float kBurstLife = 0.3f;  // seconds a burst lives before it goes back to the pool
  static constexpr float kRestZ = 3.0f;
  static constexpr float kDownZ = 2.7f;
  static constexpr float kDipTime = 0.1f;

  engine::Template rocket;
  engine::Weak<Bubble> bubble;
  std::vector<Clip> soundButton;
  engine::Weak<engine::GameObject> pos;  // where the bursts start
  engine::Weak<engine::GameObject> cap;  // the button's top, squashed on a press
  engine::Weak<engine::GameObject> hint;  // hidden for good on the first press

  void OnPointerDown(engine::PointerEventData& eventData) override;
  // The press itself: sound, haptic, bubbles, the dip and one burst.
  void Press();

 private:
  int sound_ = 0;
};

// The scoring sensor at a ring's centre: remembers which sensors it passed on the way down.
class Sphere : public engine::Component, public engine::ITriggerHandler2D {
 public:
  std::vector<std::string> listNameBox;
  engine::Weak<engine::Rigidbody2D> myBody;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  // One sensor met, by its tag and object name; returns true when it scored.
  bool Pass(const std::string& tag, const std::string& name);
};

// A plain marker of a spot in the scene.
class Holder : public engine::Component {
 public:
  engine::Transform& GetTranform() { return transform(); }
};

}  // namespace Tranquo::MiniGame::Watering
