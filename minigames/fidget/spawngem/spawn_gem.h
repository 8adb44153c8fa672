#pragma once
// The gem toy: a held finger pours gems from a sparkling cursor onto a heap, up to a limit; the
// press button then slams a press down on the heap, the camera shakes, the gems vanish with an
// effect and a crunch that grows with the heap, and once the press is up again the round-end
// interstitial may come before gems pour again.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "shell/home/popup_base.h"
#include "toolkit/helpers.h"
#include "toolkit/singleton.h"

namespace engine {
class BoxCollider2D;
}

namespace Tranquo::MiniGame::SpawnGem {

using Clip = std::shared_ptr<engine::AudioClip>;

class SpawnGemManager;

// The point the gems pour from: a sparkle effect and the looping pour sound.
class Cursor : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 3.0f;

  engine::Weak<engine::ParticleSystem> spawnEffect;
  engine::Weak<engine::AudioSource> audioSource;

  void SetPos(const glm::vec3& p) { transform().SetPosition(p); }
  glm::vec3 GetPos() const { return transform().position(); }
  // Sparkles on; the pour sound at full volume (started when it is not playing), sound switch
  // permitting.
  void TurnOnEffect();
  // Sparkles off; the pour sound fades out over three seconds and stops.
  void TurnOffEffect();
  bool IsPlaying() const;

 private:
  engine::Tween fade_;
};

// One gem of the heap (a pooled copy of the gem template).
class Gem : public engine::Component {
 public:
  // At p plus a random point of the unit ball, under the parent.
  void Init(const glm::vec3& p, engine::GameObject* parent);
};

// The press over the heap: one stroke down to downPosY and back.
class Press : public engine::Component {
 public:
  float upPosY = 0.0f;  // not read
  float downPosY = 0.0f;
  float duration = 0.35f;
  bool isRamping = false;  // not read
  engine::Weak<engine::BoxCollider2D> boxCollider;
  Clip pressAudioClip;

  // Down and back up (two yo-yo loops with the flash ease). At the bottom, once: onBottom, the
  // collider off and the press sound; at the end: onDone and the collider on again. The stroke
  // drives the press's kinematic body, so it pushes the gems in its way, falling ones included.
  void Ramp(std::function<void()> onBottom, std::function<void()> onDone);

 protected:
  void FixedUpdate() override;

 private:
  engine::BoxCollider2D* Collider();
  float strokeY_ = 0.0f;   // where the stroke wants the press now (world y)
  bool stroking_ = false;  // a stroke runs, or has just ended and the press takes its last step
  bool lastStep_ = false;
};

class SpawnGemCamera : public engine::Component {
 public:
  float shakeDuration = 0.45f;
  float shakeStrength = 0.35f;
  // Restarts the shake from the camera's rest position.
  void Shake();

 protected:
  void Start() override;

 private:
  glm::vec3 rest_{0.0f};
  bool hasRest_ = false;
  engine::Tween shakeAnimation_;
};

namespace UI {

class RampButton : public engine::Component {
 public:
  engine::Weak<engine::ui::Button> button;  // on its own object when unset
  void SetActive(bool active);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::ui::Button* Button();
  void OnClick();
  int listener_ = 0;
  engine::Weak<engine::ui::Button> listening_;
};

class GameplayPopup : public Tranquo::UI::PopupBase {
 public:
  engine::Weak<engine::GameObject> tutorialHand;
  engine::Weak<engine::GameObject> tutorialText;
  engine::Weak<RampButton> rampButton;

  void SetRampButton(bool active);
  void SetActiveTutorialText(bool active);
  void SetActiveHand(bool active);
};

}  // namespace UI

class SpawnGemManager : public QuorTools::Singleton<SpawnGemManager> {
 public:
  enum class Crunch { Low, Medium, High };

  engine::Template gemPrefab;
  float spawnTimmer = 0.0f;  // seconds until the next gem may pour; falls every frame
  float timeBetweenEachSpawn = 0.08f;
  int maxGem = 45;
  engine::Weak<engine::GameObject> _cacheGem;
  engine::Weak<engine::GameObject> gemPlacement;
  std::vector<engine::Weak<Gem>> allGemList;
  engine::Weak<Press> press;
  engine::Weak<SpawnGemCamera> spawnGemCamera;
  bool isDestroying = false;
  std::vector<engine::Weak<engine::ParticleSystem>> destroyEffectList;
  std::vector<engine::Weak<engine::ParticleSystem>> smallEffectList;
  Clip lowGemDestroyAudioClip;
  Clip medGemDestroyAudioClip;
  Clip highGemDestroyAudioClip;
  engine::Weak<UI::GameplayPopup> gameplayPopup;

  // The heap's weight classes, with n gems on a heap whose limit is m (products in single
  // precision, as the toy has always taken them).
  static bool IsSmallHeap(int n, int m);
  static Crunch CrunchFor(int n, int m);

  // One gem at p, when the timer has run out, below the limit and not pressing.
  void SpawnGem(const glm::vec3& p);
  bool IsMaxGem() const;
  // The press sequence.
  void DestroyAllGem();

 protected:
  void Start() override;
  void Update() override;

 private:
  void OnPressBottom();
  void OnPressDone();
};

// Reads the finger every frame and pours under it.
class ControlManager : public engine::Component {
 public:
  engine::Weak<Cursor> cursor;
  engine::Weak<engine::Camera> cam;
  engine::Weak<SpawnGemManager> spawnGemManager;
  QuorTools::Plane targetPlane;
  engine::Ray _cacheRay;
  glm::vec3 _cacheHitPoint{0.0f};

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace Tranquo::MiniGame::SpawnGem
