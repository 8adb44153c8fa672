#pragma once
// Finger rings: loose rings inside a maze frame that one finger turns like a dial around its
// centre. A ring that slides out through the frame's exit drops onto the hand below and scores.
// When every ring has left the frame the round-end interstitial is asked for, and the frame and
// the rings are put back. A looping sound plays while the finger turns the dial; the settings
// popup freezes the dial and mutes it.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/input/input.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/ui/text.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/singleton.h"

namespace Bopple::MiniGame::FingerRing {

using Clip = std::shared_ptr<engine::AudioClip>;

class Puzzle;
class Ring;

class GameManager : public QuorTools::Singleton<GameManager> {
 public:
  engine::Weak<engine::GameObject> ContainerRing;  // takes the rings that left the frame
  engine::Weak<Puzzle> puzzle;
  std::vector<engine::Weak<Ring>> rings;
  int numberOfRingOut = 0;

  int Score() const { return _score; }
  void AddScore();
  // One more ring out of the frame; when a whole round of rings is out, the round ends.
  void CheckRingInPuzzle();
  // The round-end interstitial; the frame and the rings are reset when its flow has ended.
  void Reload();

 protected:
  void Start() override;

 private:
  engine::Routine ResetRound();
  int _score = 0;
};

class PopUpGame : public QuorTools::Singleton<PopUpGame> {
 public:
  engine::Weak<engine::ui::Text> _txtScore;
  engine::ui::Text* TxtScore() const { return _txtScore.get(); }
};

// The frame.
class Puzzle : public engine::Component {
 public:
  static constexpr glm::vec3 kStartPosition{0.0f, 1.0f, 3.0f};
  static constexpr glm::vec3 kStartRotation{0.0f, -90.0f, 90.0f};
  // Back at its start place and turn.
  void Init();
};

// The dial: touch 0 turns the frame about the world Z axis by the change of its angle around
// the frame's centre.
class FingerRingController : public engine::Component {
 public:
  engine::Weak<engine::GameObject> mainCamera;
  engine::Weak<Puzzle> puzzle;
  engine::Weak<engine::AudioSource> AudioSource;  // the looping turn sound
  bool _isDrag = true;
  engine::Weak<engine::GameObject> _tutorial;
  engine::Touch touch;
  glm::vec3 posMouseDown{0.0f};
  glm::vec3 posMouseDrag{0.0f};
  float previousAngle = 0.0f;
  glm::vec3 dir{0.0f};

  void OnSettingPopupOpened(QuorTools::EventName, const std::any& payload);
  void SetMute(bool mute);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  glm::vec3 FingerPoint() const;
  void SetVolume(float volume);
};

class Ring : public engine::Component, public engine::ITriggerHandler {
 public:
  std::string _tagExit = "FRing_Exit";
  std::string _tagHand = "FRing_Hand";
  bool _isPlusScore = false;
  bool _isExit = false;
  engine::Weak<Puzzle> _puzzle;
  glm::vec3 _posStart{0.0f};
  engine::Weak<engine::Rigidbody> _rb;
  Clip _clipAddScore;

  static constexpr glm::vec3 kLocalRotation{0.0f, 90.0f, 0.0f};
  static constexpr float kDropDelay = 0.5f;
  // Back in the frame at its start place, held still for a moment, then free again.
  void Init();

  void OnTriggerStay(engine::Collider* other) override;
};

}  // namespace Bopple::MiniGame::FingerRing
