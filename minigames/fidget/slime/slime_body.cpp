#include "minigames/fidget/slime/slime_body.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/mesh.h"
#include "shell/home/audio_systems.h"
#include "shell/play_area.h"
#include "toolkit/touch_input.h"

namespace Tranquo::MiniGame::Slime2 {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr int kSpecks = 18;

}  // namespace

void SlimeBody::Awake() {
  // Goo: soft edges, a weak pull home so it sags and stretches far, little damping so it jiggles.
  blob_.edgeStiffness = 0.45f;
  blob_.shapeStiffness = 0.025f;
  blob_.damping = 0.045f;
  blob_.iterations = 8;
  blob_.fingerRadius = 0.55f;
  blob_.grabRadius = 1.6f;
  // Glitter spread evenly through the goo, but never in a grid.
  specks_.clear();
  for (int i = 0; i < kSpecks; ++i) {
    const float golden = 0.618034f * static_cast<float>(i);
    specks_.push_back({golden - std::floor(golden), 0.25f + 0.6f * std::sqrt((static_cast<float>(i) + 0.5f) / kSpecks),
                       0.37f * static_cast<float>(i)});
  }
}

void SlimeBody::Start() {
  const glm::vec2 home = ToBlob(HomeForPlayArea());
  blob_ = [&] {
    engine::softbody::SoftBlob fresh(home, kRadius, 72);
    fresh.edgeStiffness = blob_.edgeStiffness;
    fresh.shapeStiffness = blob_.shapeStiffness;
    fresh.damping = blob_.damping;
    fresh.iterations = blob_.iterations;
    fresh.fingerRadius = blob_.fingerRadius;
    fresh.grabRadius = blob_.grabRadius;
    return fresh;
  }();
  Draw();
}

engine::Camera* SlimeBody::Cam() const {
  if (auto* c = camera.get()) return c;
  return engine::Camera::main();
}

glm::vec2 SlimeBody::HomeForPlayArea() const {
  engine::Camera* cam = Cam();
  if (!cam) return {0.0f, -0.6f};
  const engine::Rect area = PlayArea::WorldRect(*cam);
  const float top = area.y + area.height - kTopRoom;
  const float bottom = area.y + 0.4f;
  return {area.x + area.width * 0.5f, 0.5f * (top + bottom)};
}

void SlimeBody::Update() {
  const float dt = std::min(engine::Time::deltaTime(), 1.0f / 20.0f);
  if (dt <= 0.0f) return;  // stands still while an ad covers the game
  time_ += dt;
  sinceSquelch_ += dt;
  blob_.SetHome(ToBlob(HomeForPlayArea()));
  // At rest it breathes: a slow swell of its volume.
  blob_.pressure = 1.0f + 0.02f * std::sin(time_ * 1.7f);
  Touches(dt);
  blob_.Step(dt);

  // Worked hard and fast: a wet squelch now and then.
  const float deformation = blob_.Deformation();
  const float rate = std::abs(deformation - lastDeformation_) / dt;
  lastDeformation_ = deformation;
  if (!touching_.empty() && rate > 2.5f && sinceSquelch_ >= kSquelchGap) {
    sinceSquelch_ = 0.0f;
    Play(squelches, squelchCount_, std::clamp(rate / 10.0f, 0.35f, 1.0f));
  }
  Draw();
}

void SlimeBody::Touches(float) {
  engine::Camera* cam = Cam();
  if (!cam) return;
  for (const engine::Touch& t : engine::Input::touches()) {
    const glm::vec3 w = cam->ScreenToWorldPoint({t.position.x, t.position.y, 10.0f});
    const glm::vec2 at = ToBlob({w.x, w.y});
    const bool known = std::find(touching_.begin(), touching_.end(), t.fingerId) != touching_.end();
    switch (t.phase) {
      case engine::TouchPhase::Began: {
        if (MouseHoverUI::IsPointerOverUIElement(t)) break;
        blob_.FingerDown(t.fingerId, at);
        // Only a finger that lands on the slime (or right at its edge) sinks in with a squish.
        const glm::vec2 c = blob_.Centroid();
        const bool onIt = blob_.Contains(at) || glm::distance(at, c) < kRadius * 1.15f;
        if (onIt && !known) {
          touching_.push_back(t.fingerId);
          Play(squishes, squishCount_, 1.0f);
        }
        break;
      }
      case engine::TouchPhase::Moved:
      case engine::TouchPhase::Stationary:
        if (blob_.fingerCount() > 0) {
          blob_.FingerMove(t.fingerId, at);
          if (!known && blob_.Contains(at)) touching_.push_back(t.fingerId);
        }
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:
        blob_.FingerUp(t.fingerId);
        if (known) {
          touching_.erase(std::remove(touching_.begin(), touching_.end(), t.fingerId), touching_.end());
          Play(plops, plopCount_, 0.9f);
        }
        break;
    }
  }
}

void SlimeBody::Play(const std::vector<Clip>& bank, int& counter, float level) {
  ++counter;
  if (bank.empty()) return;
  // Never the same one twice in a row.
  variant_ = (variant_ + 1u + static_cast<unsigned>(engine::Random::Range(0, static_cast<int>(bank.size()) - 1))) %
             static_cast<unsigned>(bank.size());
  if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(bank[variant_], level);
}

void SlimeBody::Draw() {
  const glm::vec2 c = blob_.Centroid();
  if (auto* r = body.get()) {
    if (auto* filter = r->gameObject().GetComponent<engine::MeshFilter>()) {
      filter->sharedMesh = blob_.BuildMesh(color, engine::Color(0.97f, 1.0f, 0.98f, 1.0f), 0.0f, 3);
    }
  }
  // Its width and height now, for the shadow.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const glm::vec2& p : blob_.points()) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  if (auto* s = shadow.get()) {
    const glm::vec2 wc = ToWorld({0.5f * (lo.x + hi.x), lo.y});
    s->transform().SetPosition({wc.x, wc.y + 0.15f, 0.5f});
    const float width = (hi.x - lo.x) / 1.56f;  // the sprite's ellipse is 1.56 units wide
    s->transform().SetLocalScale({width, 0.7f + 0.1f * width, 1.0f});
  }
  // Each speck rides the goo between the centre and its own rim point.
  const auto& pts = blob_.points();
  const int n = blob_.pointCount();
  for (std::size_t i = 0; i < glitter.size() && i < specks_.size(); ++i) {
    auto* g = glitter[i].get();
    if (!g || n == 0) continue;
    const Speck& s = specks_[i];
    const int index = static_cast<int>(s.angle * static_cast<float>(n)) % n;
    const glm::vec2 p = c + (pts[static_cast<std::size_t>(index)] - c) * s.depth;
    const glm::vec2 wp = ToWorld(p);
    g->transform().SetPosition({wp.x, wp.y, -0.4f});
    const float twinkle = 0.5f + 0.5f * std::sin(time_ * 3.1f + s.phase * kTwoPi);
    g->color = engine::Color::White().WithAlpha(0.25f + 0.6f * twinkle);
    const float size = 0.55f + 0.45f * twinkle;
    g->transform().SetLocalScale({size, size, 1.0f});
  }
}

}  // namespace Tranquo::MiniGame::Slime2
