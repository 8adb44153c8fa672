#pragma once
// The hint hand games show to a new player: a pointing hand seen from the back, index finger up,
// its fingertip at the sprite's pivot (so placing the sprite places the fingertip); and TapHint,
// which makes a hand tap a spot until the player has done what it shows.
//
//   renderer->sprite = Tranquo::MiniGame::HintHandSprite();  // 1.5 x 1.9 units at 100 px a unit
//   auto* tap = hint->AddComponent<Tranquo::MiniGame::TapHint>();
//   tap->rest = buttonTop;  tap->finished = [] { return pressedOnce; };

#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame {

engine::SpritePtr HintHandSprite(float pixelsPerUnit = 100.0f);

// Moves a hint hand (`hand`, or its own object when unset) up and down on a spot, frame by frame:
// `depth` world units down at the bottom of a tap, shrunk by `squash` there. Once `finished`
// answers true the hand hides for good.
class TapHint : public engine::Component {
 public:
  enum class Motion {
    Press,  // a press and a lift in the first half of every second, then a rest
    Bob,    // a steady bob, a little under a second each way and back
  };
  Motion motion = Motion::Press;
  engine::Weak<engine::GameObject> hand;
  engine::Weak<engine::GameObject> follow;  // when set, the spot is this object's position plus `rest`
  glm::vec3 rest{0.0f};                     // the spot (world), where the hand is between taps
  float depth = 0.35f;
  float squash = 0.08f;
  std::function<bool()> finished;

 protected:
  void Update() override;

 private:
  float t_ = 0.0f;
  bool done_ = false;
};

}  // namespace Tranquo::MiniGame
