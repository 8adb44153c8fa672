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
constexpr int kSparkles = 18;
constexpr int kPoints = 56;

engine::Color Mix(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

glm::vec2 CatmullRom(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

}  // namespace

std::vector<glm::vec2> SlimeBody::GooOutline(const std::vector<glm::vec2>& points, int perSegment) {
  // A squeezed rim can ripple from particle to particle; goo is smoother than that. A few
  // neighbour-averaging passes take the ripple out and leave the shape.
  std::vector<glm::vec2> rim = points;
  const std::size_t n = rim.size();
  if (n < 4) return rim;
  std::vector<glm::vec2> next(n);
  for (int pass = 0; pass < 3; ++pass) {
    for (std::size_t i = 0; i < n; ++i) {
      next[i] = 0.5f * rim[i] + 0.25f * (rim[(i + n - 1) % n] + rim[(i + 1) % n]);
    }
    rim.swap(next);
  }
  std::vector<glm::vec2> out;
  out.reserve(n * static_cast<std::size_t>(perSegment));
  for (std::size_t i = 0; i < n; ++i) {
    for (int s = 0; s < perSegment; ++s) {
      out.push_back(CatmullRom(rim[(i + n - 1) % n], rim[i], rim[(i + 1) % n], rim[(i + 2) % n],
                               static_cast<float>(s) / static_cast<float>(perSegment)));
    }
  }
  return out;
}

engine::MeshPtr SlimeBody::GooMesh(const std::vector<glm::vec2>& rim, glm::vec2 centre, engine::Color body,
                                   engine::Color highlight) {
  float reach = 1e-6f;
  for (const glm::vec2& p : rim) reach = std::max(reach, glm::distance(p, centre));
  const glm::vec2 shine = centre + glm::vec2(-0.35f, 0.4f) * reach;
  auto mesh = std::make_shared<engine::Mesh>();
  // Rings from the centre out (a dome): the shading and the normals bend smoothly to the rim.
  constexpr int kRings = 4;
  auto shade = [&](glm::vec2 p, float ring) {
    const float spot = std::max(0.0f, 1.0f - glm::distance(p, shine) / (0.45f * reach));
    const engine::Color deep(body.r * 0.78f, body.g * 0.78f, body.b * 0.8f, body.a);
    return Mix(Mix(body, deep, ring * ring), highlight, 0.85f * spot * spot);
  };
  mesh->vertices.push_back({centre, 0.0f});
  mesh->normals.push_back({0.0f, 0.0f, 1.0f});
  mesh->colors.push_back(shade(centre, 0.0f));
  for (int r = 1; r <= kRings; ++r) {
    const float t = static_cast<float>(r) / kRings;
    for (const glm::vec2& p : rim) {
      const glm::vec2 q = centre + (p - centre) * t;
      mesh->vertices.push_back({q, 0.0f});
      const float nz = std::sqrt(std::max(0.05f, 1.0f - t * t));
      mesh->normals.push_back(glm::normalize(glm::vec3((p - centre) / reach * t, nz)));
      mesh->colors.push_back(shade(q, t));
    }
  }
  const int m = static_cast<int>(rim.size());
  for (int i = 0; i < m; ++i) mesh->triangles.insert(mesh->triangles.end(), {0, 1 + i, 1 + (i + 1) % m});
  for (int r = 1; r < kRings; ++r) {
    const int inner = 1 + (r - 1) * m, outer = 1 + r * m;
    for (int i = 0; i < m; ++i) {
      const int j = (i + 1) % m;
      mesh->triangles.insert(mesh->triangles.end(), {inner + i, outer + i, outer + j, inner + i, outer + j, inner + j});
    }
  }
  return mesh;
}

void SlimeBody::Awake() {
  // Goo: soft edges, a weak pull home so it sags and stretches far, little damping so it jiggles.
  blob_.edgeStiffness = 0.6f;
  blob_.shapeStiffness = 0.04f;
  blob_.damping = 0.045f;
  blob_.iterations = 10;
  blob_.fingerRadius = 0.55f;
  blob_.grabRadius = 1.6f;
  // Glitter spread evenly through the goo, but never in a grid.
  sparkles_.clear();
  for (int i = 0; i < kSparkles; ++i) {
    const float golden = 0.618034f * static_cast<float>(i);
    sparkles_.push_back({golden - std::floor(golden), 0.25f + 0.6f * std::sqrt((static_cast<float>(i) + 0.5f) / kSparkles),
                       0.37f * static_cast<float>(i)});
  }
}

void SlimeBody::Start() {
  const glm::vec2 home = ToBlob(HomeForPlayArea());
  blob_ = [&] {
    engine::softbody::SoftBlob fresh(home, kRadius, kPoints);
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
  Touches(dt);  // lifted fingers let go even while the game stands still
  if (dt <= 0.0f) return;  // stands still while an ad covers the game
  time_ += dt;
  sinceSquelch_ += dt;
  blob_.SetHome(ToBlob(HomeForPlayArea()));
  // At rest it breathes: a slow swell of its volume.
  blob_.pressure = 1.0f + 0.02f * std::sin(time_ * 1.7f);
  blob_.Step(dt);
  // The squash of a press: a soft, lightly damped spring.
  squashSpeed_ += (-90.0f * squash_ - 7.0f * squashSpeed_) * dt;
  squash_ += squashSpeed_ * dt;
  transform().SetLocalScale({kSpreadX * (1.0f + squash_), kSpreadY * (1.0f - squash_), 1.0f});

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

void SlimeBody::OnDisable() {
  blob_.ReleaseAll();
  down_.clear();
  touching_.clear();
}

void SlimeBody::Touches(float) {
  engine::Camera* cam = Cam();
  if (!cam) return;
  for (const engine::Touch& t : engine::Input::touches()) {
    const glm::vec3 w = cam->ScreenToWorldPoint({t.position.x, t.position.y, 10.0f});
    const glm::vec2 at = ToBlob({w.x, w.y});
    const bool known = std::find(touching_.begin(), touching_.end(), t.fingerId) != touching_.end();
    const bool down = std::find(down_.begin(), down_.end(), t.fingerId) != down_.end();
    switch (t.phase) {
      case engine::TouchPhase::Began: {
        if (MouseHoverUI::IsPointerOverUIElement(t)) break;
        blob_.FingerDown(t.fingerId, at);
        if (!down) down_.push_back(t.fingerId);
        // Only a finger that lands on the slime (or right at its edge) sinks in with a squish.
        const glm::vec2 c = blob_.Centroid();
        const bool onIt = blob_.Contains(at) || glm::distance(at, c) < kRadius * 1.15f;
        if (onIt && !known) {
          touching_.push_back(t.fingerId);
          Play(squishes, squishCount_, 1.0f);
          squashSpeed_ += 0.9f;
        }
        break;
      }
      case engine::TouchPhase::Moved:
      case engine::TouchPhase::Stationary:
        if (down) {
          blob_.FingerMove(t.fingerId, at);
          if (!known && blob_.Contains(at)) touching_.push_back(t.fingerId);  // poked in from beside
        }
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:
        blob_.FingerUp(t.fingerId);
        down_.erase(std::remove(down_.begin(), down_.end(), t.fingerId), down_.end());
        if (known) {
          touching_.erase(std::remove(touching_.begin(), touching_.end(), t.fingerId), touching_.end());
          Play(plops, plopCount_, 0.9f);
          squashSpeed_ -= 0.5f;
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

glm::vec2 SlimeBody::FacePoint(glm::vec2 offset) const {
  // Upright whichever way the goo has turned, following its centre and how far it is spread.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const glm::vec2& p : blob_.points()) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::vec2 spread = blob_.pointCount() > 0 ? (hi - lo) / (2.0f * kRadius) : glm::vec2(1.0f);
  const glm::vec2 c = ToWorld(blob_.Centroid());
  return c + offset * glm::vec2(kSpreadX, kSpreadY) * glm::clamp(spread, glm::vec2(0.6f), glm::vec2(1.6f));
}

void SlimeBody::Draw() {
  const glm::vec2 c = blob_.Centroid();
  if (auto* r = body.get()) {
    if (auto* filter = r->gameObject().GetComponent<engine::MeshFilter>()) {
      filter->sharedMesh = GooMesh(GooOutline(blob_.points(), 3), c, color, engine::Color(0.97f, 1.0f, 0.98f, 1.0f));
    }
  }
  const glm::vec2 pulse(1.0f + squash_, 1.0f - squash_);
  // Its width and height now, for the shadow.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const glm::vec2& p : blob_.points()) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  if (auto* s = shadow.get()) {
    const glm::vec2 wc = ToWorld({0.5f * (lo.x + hi.x), lo.y}) * pulse;
    s->transform().SetPosition({wc.x, wc.y + 0.15f, 0.5f});
    const float width = (hi.x - lo.x) * kSpreadX * pulse.x / 1.56f;  // the sprite's ellipse is 1.56 units wide
    s->transform().SetLocalScale({width, 0.7f + 0.1f * width, 1.0f});
  }
  // The face rides the goo like the glitter; the eyes shut tight while a finger is in it.
  nextBlink_ -= engine::Time::deltaTime();
  if (nextBlink_ <= 0.0f) {
    nextBlink_ = 2.5f + 0.37f * static_cast<float>(squishCount_ % 5);
    blink_ = 0.0f;
  }
  float open = 1.0f;
  if (blink_ >= 0.0f) {
    blink_ += engine::Time::deltaTime();
    open = std::min(1.0f, std::abs(blink_ - 0.09f) / 0.09f);
    if (blink_ > 0.18f) blink_ = -1.0f;
  }
  if (!touching_.empty()) open = 0.15f;
  const glm::vec2 eyeAt[2] = {{-0.75f, 0.95f}, {0.75f, 0.95f}};
  engine::Weak<engine::SpriteRenderer>* eyes[2] = {&leftEye, &rightEye};
  for (int k = 0; k < 2; ++k) {
    if (auto* eye = eyes[k]->get()) {
      const glm::vec2 p = FacePoint(eyeAt[k]) * pulse;
      eye->transform().SetPosition({p.x, p.y, -0.5f});
      eye->transform().SetLocalScale({1.0f + 0.1f * (1.0f - open), open, 1.0f});
    }
  }
  if (auto* m = mouth.get()) {
    const glm::vec2 p = FacePoint({0.0f, 0.15f}) * pulse;
    m->transform().SetPosition({p.x, p.y + 0.05f, -0.5f});
    // Squished, it says "oh".
    const float oh = touching_.empty() ? 1.0f : 1.6f;
    m->transform().SetLocalScale({touching_.empty() ? 1.0f : 0.7f, oh, 1.0f});
  }
  // Each sparkle rides the goo between the centre and its own rim point.
  const auto& pts = blob_.points();
  const int n = blob_.pointCount();
  for (std::size_t i = 0; i < glitter.size() && i < sparkles_.size(); ++i) {
    auto* g = glitter[i].get();
    if (!g || n == 0) continue;
    const Sparkle& s = sparkles_[i];
    const int index = static_cast<int>(s.angle * static_cast<float>(n)) % n;
    const glm::vec2 p = c + (pts[static_cast<std::size_t>(index)] - c) * s.depth;
    const glm::vec2 wp = ToWorld(p) * pulse;
    g->transform().SetPosition({wp.x, wp.y, -0.4f});
    const float twinkle = 0.5f + 0.5f * std::sin(time_ * 3.1f + s.phase * kTwoPi);
    g->color = engine::Color::White().WithAlpha(0.25f + 0.6f * twinkle);
    const float size = 0.55f + 0.45f * twinkle;
    g->transform().SetLocalScale({size, size, 1.0f});
  }
}

}  // namespace Tranquo::MiniGame::Slime2
