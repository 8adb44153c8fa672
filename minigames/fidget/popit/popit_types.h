#pragma once
// The pop-it toy and its bubbles. A bubble bulges towards one face of the toy (its side); a
// finger entering it presses it through to the other face, once per face, and only while the toy
// shows the face it bulges towards. When every bubble of the face on show is pressed, the toy
// turns over and the bubbles can be pressed back from the other side.

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "toolkit/enum_names.h"

namespace Tranquo::MiniGame::PopIt {

// For a toy: the face now turned to the player; for a bubble: the face it bulges towards.
enum class PopItSide : int { None = 0, Up = 1, Down = 2 };

inline PopItSide Opposite(PopItSide s) {
  return s == PopItSide::Up ? PopItSide::Down : s == PopItSide::Down ? PopItSide::Up : PopItSide::None;
}

class PopItFidget;

class Pop : public engine::Component {
 public:
  engine::Weak<PopItFidget> panel;
  std::vector<std::shared_ptr<engine::AudioClip>> popAudioClip;  // one drawn at random per press
  bool isGoodToPop = false;                                     // the outcome of the last press

  PopItSide GetPopItSide() const { return side_; }
  void SetPopItSide(PopItSide side) { side_ = side; }

  // Presses the bubble through when it may be pressed now.
  virtual void PopIt();

 protected:
  void OnEnable() override { side_ = PopItSide::Up; }
  // Whether the bubble may be pressed now (and records it in isGoodToPop).
  bool CheckGoodToPop();
  void PlayPopFeedback();

 private:
  PopItSide side_ = PopItSide::Up;
};

class PopItFidget : public engine::Component {
 public:
  PopItSide side = PopItSide::Up;
  std::shared_ptr<engine::AudioClip> flipAudioClip;
  std::vector<engine::Weak<Pop>> popList;  // the toy's bubbles

  bool IsFlipping() const { return isFlipping_; }
  PopItSide GetPanelSide() const { return side; }

  // Parents the toy, at local position zero with a uniform local scale.
  void Init(engine::Transform* parent, float scale);
  // Whether every bubble bulges towards the face away from the player.
  virtual bool CheckAllPopPoped();
  virtual void FlipPanel() {}

 protected:
  bool isFlipping_ = false;
};

}  // namespace Tranquo::MiniGame::PopIt

namespace Tranquo::MiniGame::PopIt::PopIt1 {

class PopItFidget1;

// A bubble that also tilts the toy towards itself and fills the stress meter.
class Pop1 : public Pop, public engine::IPointerEnterHandler {
 public:
  // The look: a dome when it bulges towards the face on show, a dimple otherwise; tinted.
  engine::Weak<engine::SpriteRenderer> look;
  engine::SpritePtr domeSprite;
  engine::SpritePtr dimpleSprite;
  engine::Color tint = engine::Color::White();

  void PopIt() override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  // Shows the look for the face the toy turns to the player now.
  void UpdateLook(PopItSide faceOnShow);

 private:
  PopItFidget1* Toy() const;
};

class PopItFidget1 : public PopItFidget {
 public:
  static constexpr float kTiltDegreesPerUnit = 3.0f;
  static constexpr float kFlipSeconds = 1.0f;
  static constexpr float kFlipDelay = 0.5f;  // after the last press of a face

  engine::Sequence seq;  // the running tilt
  engine::Weak<engine::SpriteRenderer> board;  // the silicone plate, behind the bubbles

  bool CheckAllPopPoped() override;
  void FlipPanel() override;
  // Leans the toy towards a bubble and back.
  void Tilt(const glm::vec3& bubbleWorldPosition);
  // The face turned to the player at this moment of a turn (the flip shows the other face halfway).
  PopItSide FaceOnShow() const;

 protected:
  void LateUpdate() override;

 private:
  glm::quat FaceRotation() const;
  float turnDegrees_ = 0.0f;  // about the vertical axis, 0 with the Up face on show
  engine::Tween turn_;
};

}  // namespace Tranquo::MiniGame::PopIt::PopIt1

namespace QuorTools {
template <>
struct EnumTable<Tranquo::MiniGame::PopIt::PopItSide> {
  using E = Tranquo::MiniGame::PopIt::PopItSide;
  static constexpr EnumEntry<E> entries[] = {{E::None, "None"}, {E::Up, "Up"}, {E::Down, "Down"}};
};
}  // namespace QuorTools
