#pragma once
// The paper toy: press on the hanging sheet and flick down fast. Each flick pulls the sheet
// longer for a moment while the roll turns and the pull sounds; every second pull the roll and
// the spare stack look thinner, and the ninth flick sends the sheet away and fills everything up.

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "toolkit/event_dispatcher.h"

namespace engine {
class Animator;
}

namespace Bopple::MiniGame::BoxTissues {

class Scroll : public engine::Component {
 public:
  engine::Weak<engine::SpriteRenderer> _spriteRenderer;
  std::vector<engine::SpritePtr> _scrolls;  // full first, at least 4
  engine::Weak<engine::Animator> _animator;

  const std::vector<engine::SpritePtr>& Scrolls() const { return _scrolls; }
  void SetSpriteScroll(int index);
  void ScrollRotation();
};

class PaperStack : public engine::Component {
 public:
  static constexpr int kFull = 4;
  engine::Weak<engine::SpriteRenderer> _spriteRenderer;
  std::vector<engine::SpritePtr> paperStacks;  // 0..3 ever thinner, 4 full

  const std::vector<engine::SpritePtr>& Scrolls() const { return paperStacks; }
  void SetSpritePaperStacks(int index);
};

class Paper : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  static constexpr glm::vec2 kSize{1.1f, 5.5f};  // the sheet's first size, world units
  static constexpr int kPullsPerRefill = 9;

  engine::Weak<engine::SpriteRenderer> _spriteRenderer;  // drawn tiled, its size changed
  float speedMove = 1.6f;  // height the sheet grows per second of a pull
  float timeMove = 0.5f;   // seconds of a pull and of the send-away
  float y = -14.0f;        // world height the sheet is sent to
  bool IsOnClick = false;
  bool IsOnCompletePull = true;
  engine::Weak<BoxTissues::PaperStack> PaperStack;
  engine::Weak<BoxTissues::Scroll> Scroll;
  engine::Weak<engine::AudioSource> AudioSoure;
  int numberOfPulls = 0;
  glm::vec2 _sizeStart{0.0f};
  glm::vec2 _posStart{0.0f};

  // Starts a pull (the ninth sends the sheet away instead).
  void SetSize();
  // Sends the sheet away, then restores the sheet, the roll and the stack.
  void Reload();
  // A small sway of the sheet: the answer to a drag too slow to pull it.
  void Wobble();
  int wobbles = 0;  // how many times the sheet has wobbled
  glm::vec2 SheetSize() const;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override { FitCollider(); }

 private:
  engine::Routine Pull();
  void SetSheetSize(glm::vec2 size);
  void FitCollider();
  void OnSettingPopupOpened(QuorTools::EventName key, const std::any& payload);
  engine::Tween wobble_;
};

class BoxTissuesController : public engine::Component {
 public:
  // World units per second, and faster: 1,000 px/s on the camera's 200 px a unit, which a
  // brisk flick passes easily and a slow drag does not.
  static constexpr float kMinimumSpeed = 5.0f;
  // A downward drag this long (world units) that is too slow to pull wobbles the sheet once.
  static constexpr float kWobbleDistance = 0.3f;

  engine::Weak<engine::Camera> Camera;
  glm::vec2 _posStart{0.0f};
  glm::vec2 _posEnd{0.0f};
  float _timeStart = 0.0f;
  float _timeEnd = 0.0f;
  float _deltaTime = 0.0f;
  float _distance = 0.0f;
  float _speed = 0.0f;
  engine::Touch _touch;
  engine::Weak<BoxTissues::Paper> Paper;
  engine::Weak<engine::GameObject> PreparePopup;
  bool _wobbled = false;  // the slow drag of this touch has wobbled the sheet already

  // One reading of the first touch: its phase, its world point and the time now.
  void ReadTouch(engine::TouchPhase phase, glm::vec2 world, float now);

 protected:
  void Update() override;
};

// Marks the sprites' object; it has nothing to do.
class SpriteController : public engine::Component {};

}  // namespace Bopple::MiniGame::BoxTissues
