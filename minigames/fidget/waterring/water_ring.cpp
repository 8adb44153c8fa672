/*
 * Runs the water ring toss: a button press fires a pooled burst of water upwards, and a sensor in
 * each ring decides when a ring has gone over a peg. Sphere records the peg sensors it meets and,
 * on a full pass from top to bottom, raises the score kept in ScoreText, which then shows and
 * celebrates it. Most collaborators are weak handles or singletons tested before use, so a missing
 * sound, label or cap skips its own effect and the rest goes on.
 */
#include "minigames/fidget/waterring/water_ring.h"

#include <string>

#include "engine/physics2d/collider2d.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "toolkit/object_pool.h"
#include "toolkit/strings_safe_access.h"

namespace Tranquo::MiniGame::Watering {

// ---------------------------------------------------------------- ScoreText

void ScoreText::setScore(int number) {
  // Displays the number it is given and leaves the score field alone; Sphere::Pass raises the
  // field before it calls this.
  if (engine::ui::Text* t = scoreText.get()) {
    t->text = std::to_string(number);
    engine::Transform& look = t->gameObject().transform();
    // A point can come while the last pulse is still running. Stopping it and restoring scale 1
    // first keeps the new punch from starting at a half-stretched size, which would add up over
    // quick points.
    engine::Tweens::Kill(look);
    look.SetLocalScale(glm::vec3(1.0f));
    engine::DOPunchScale(look, {0.35f, 0.35f, 0.0f}, 0.35f, 6, 0.8f);
  }
  // The empty test also guards the modulo. The counter wraps over the clips, so with four of them
  // the fifth point plays the first again.
  if (!soundScore.empty()) {
    if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(soundScore[static_cast<std::size_t>(chime_) % soundScore.size()]);
    ++chime_;
  }
  if (auto* haptics = VibrationSystem::Instance()) haptics->PlayVibration(HapticType::LightImpact);
  auto* loader = LoadSceneManager::Instance();
  const int level = static_cast<int>(loader ? loader->currentGameScene : QuorTools::MiniGameId::None);
  // Asked for on every point, since this game has no rounds. The callback makes the panel buttons
  // active again.
  FrameHooks::Facade().ShowInterAds(
      0.0f, QuorTools::StringsSafeAccess::INTER_END_ROUND_COLORWAR, level,
      [] { FrameHooks::Panels().SetActiveAllButton(true); }, true);
}

// ---------------------------------------------------------------- Bubble

void Bubble::Play() {
  if (engine::ParticleSystem* ps = particleSystem.get()) ps->Play();
}

// ---------------------------------------------------------------- SmallButton

void SmallButton::OnPointerDown(engine::PointerEventData&) { Press(); }

void SmallButton::Press() {
  // Clips are played in turn, and the empty test keeps the modulo from dividing by zero.
  if (!soundButton.empty()) {
    if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(soundButton[static_cast<std::size_t>(sound_) % soundButton.size()]);
    ++sound_;
  }
  if (auto* haptics = VibrationSystem::Instance()) haptics->PlayVibration(HapticType::LightImpact);
  if (Bubble* b = bubble.get()) b->Play();
  if (engine::GameObject* h = hint.get()) h->SetActive(false);

  // The button dips into its housing and comes back up.
  engine::Transform& self = transform();
  // A quick second press may catch the button halfway down. The old tween is stopped and z set
  // back to kRestZ, while x and y keep their place, so the dip starts from rest: 3.0 to 2.7 and
  // back in 0.2 s.
  engine::Tweens::Kill(self);
  glm::vec3 p = self.localPosition();
  p.z = kRestZ;
  self.SetLocalPosition(p);
  engine::Sequence dip = engine::Tweens::Sequence();
  dip.Append(engine::DOLocalMoveZ(self, kDownZ, kDipTime)).Append(engine::DOLocalMoveZ(self, kRestZ, kDipTime));
  if (engine::GameObject* top = cap.get()) {
    // The squash the player sees (depth does not show from the front).
    engine::Transform& t = top->transform();
    // The same reset as for the dip. The squash runs as its own sequence with equal timing, so cap
    // and button move together.
    engine::Tweens::Kill(t);
    t.SetLocalScale(glm::vec3(1.0f));
    engine::Sequence squash = engine::Tweens::Sequence();
    squash.Append(engine::DOScale(t, glm::vec3(1.08f, 0.72f, 1.0f), kDipTime))
        .Append(engine::DOScale(t, glm::vec3(1.0f), kDipTime));
  }

  engine::GameObject* start = pos.get();
  // Without a burst template or a starting point the press still had its sound, bubbles and dip;
  // it just sends up no water.
  if (!rocket || !start) return;
  engine::GameObject* burst = QuorTools::ObjectPool::Spawn(rocket, nullptr, start->transform().position());
  if (!burst) return;
  burst->transform().SetPosition(start->transform().position());
  burst->SetActive(true);
  if (Rocket* r = burst->GetComponent<Rocket>()) {
    if (engine::Rigidbody2D* body = r->myBody.get()) {
      const glm::vec3 at = start->transform().position();
      // A pooled body can still carry the place and speed of its last flight. Both are overwritten
      // before the push, so that each burst rises the same way.
      body->SetPosition({at.x, at.y});
      body->SetVelocity({0.0f, 0.0f});
      body->AddForce({0.0f, r->jumpForce});
    }
  }
  // Outside the Rocket check, so whatever was spawned goes back to the pool after 0.3 s.
  QuorTools::ObjectPool::DelayRecycle(burst, kBurstLife);
}

// ---------------------------------------------------------------- Sphere

void Sphere::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  Pass(other->tag(), other->gameObject().name());
}

bool Sphere::Pass(const std::string& tag, const std::string& name) {
  // The top sensor opens a pass. Its object is named like its tag, so touching it again finds that
  // name in front and keeps the list; a list that starts with another name is dropped.
  if (tag == kTagTop) {
    if (listNameBox.empty()) {
      listNameBox.push_back(name);
    } else if (listNameBox.front() != kTagTop) {
      listNameBox.clear();
    }
    return false;
  }
  if (tag == kTagCenter) {
    // The centre counts only after the top, so a ring rising from below records nothing here.
    if (!listNameBox.empty()) listNameBox.push_back(name);
    return false;
  }
  if (tag == kTagBottom) {
    bool scored = false;
    // Exactly two entries mean top, then centre. A ring that met the centre twice has three and
    // does not score, and one coming from below has none.
    if (listNameBox.size() == 2) {
      if (ScoreText* s = ScoreText::Instance()) {
        ++s->score;
        s->setScore(s->score);
      }
      scored = true;
    }
    // Emptied whether or not it scored, so one drop cannot score twice and the next has to start
    // at the top.
    listNameBox.clear();
    return scored;
  }
  return false;
}

}  // namespace Tranquo::MiniGame::Watering
