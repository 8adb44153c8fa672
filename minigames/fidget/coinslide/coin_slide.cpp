/*
 * Lets the player drag coins with a spring joint while an elastic band joins a root coin to one of
 * two others. Ribbon reads the coin positions, draws the line and has TriggerRibbon stretch a
 * trigger box along it; when the free coin touches that box, CoinsCollider asks Ribbon to swap the
 * attached coin. A short debounce and a flag for having left the band keep one touch from swapping
 * back and forth. CameraControll frames three coins after each frame's updates and fits them into
 * the play area.
 */
#include "minigames/fidget/coinslide/coin_slide.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics2d_world.h"
#include "engine/render/screen.h"
#include "engine/tween/shortcuts.h"
#include "shell/home/audio_systems.h"
#include "shell/play_area.h"

namespace Tranquo::MiniGame::CoinSlide {

void Coins::Update() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const glm::vec3 mouse = engine::Input::mousePosition();
  // The depth is the camera's distance to the plane z = 0: a camera at z = -10 passes 10, so the
  // point lands on that plane.
  worldPos = cam->ScreenToWorldPoint({mouse.x, mouse.y, -cam->transform().position().z});
  if (engine::Input::GetMouseButtonDown(0)) {
    auto& physics = engine::Engine::Get().GetModule<engine::Physics2DWorld>();
    engine::Collider2D* hit = physics.OverlapPoint({worldPos.x, worldPos.y}, layer);
    collider = hit;
    if (hit && hit->attachedRigidbody()) {
      engine::Rigidbody2D* rb = hit->attachedRigidbody();
      body = rb;
      // A joint left over from an earlier press has to go first, or two would pull at once.
      if (auto* old = targetJoint.get()) engine::Destroy(old);
      auto* joint = rb->gameObject().AddComponent<engine::TargetJoint2D>();
      joint->SetAutoConfigureTarget(false);
      joint->SetDampingRatio(damping);
      joint->SetFrequency(frequency);
      joint->SetMaxForce(addforce);
      joint->SetAnchor({0.0f, 0.0f});
      joint->SetTarget({worldPos.x, worldPos.y});
      targetJoint = joint;
    }
  }
  if (engine::Input::GetMouseButtonUp(0)) {
    if (auto* joint = targetJoint.get()) engine::Destroy(joint);
    targetJoint.reset();
    body.reset();
  }
  // Moves the spring's end with the pointer while a coin is held. After a release the reference is
  // empty and nothing happens.
  if (auto* joint = targetJoint.get()) joint->SetTarget({worldPos.x, worldPos.y});
}

void CoinsCollider::SetIsConnect(bool connect) {
  // A coin let go by the band may lie right across it; it has to leave the band first.
  if (isConnect_ && !connect) clearOfBand_ = false;
  isConnect_ = connect;
}

// A coin may take the band only if it does not hold it, is not the root, and has been clear of it
// since it last let go.
bool CoinsCollider::CanTakeBand() const {
  Ribbon* band = ribbon.get();
  if (!band || isConnect_ || !clearOfBand_) return false;
  return band->coinsRoot.get() != this;
}

void CoinsCollider::OnCollisionEnter2D(const engine::Collision2D&) {
  engine::Log::Info("OnCollisionEnter2D");
  if (clipCollider) {
    if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(clipCollider);
  }
}

void CoinsCollider::OnTriggerEnter2D(engine::Collider2D*) {
  Ribbon* band = ribbon.get();
  if (!band || !CanTakeBand() || !band->AcceptsExchange()) return;
  // No coin is passed along: Ribbon alternates between its two, so the free one that touched is
  // also the next in turn.
  band->ExchangeCoins();
}

bool CoinsCollider::OverlapsBand() const {
  Ribbon* band = ribbon.get();
  if (!band) return false;
  const glm::vec2 p0(band->points[0]), p1(band->points[1]), c(transform().position());
  const glm::vec2 d = p1 - p0;
  const float len2 = glm::dot(d, d);
  // Finds the nearest point on the band, clamped to its ends. For a band from (0, 0) to (4, 0) and
  // a coin at (5, 1), t is 1.25, cut to 1, so the distance is taken from (4, 0). A band of almost
  // no length uses its first end and avoids dividing by zero.
  const float t = len2 > 1e-8f ? std::clamp(glm::dot(c - p0, d) / len2, 0.0f, 1.0f) : 0.0f;
  float reach = 0.0f;
  if (auto* circle = GetComponent<engine::CircleCollider2D>()) reach += circle->radius() * transform().lossyScale().x;
  if (TriggerRibbon* box = band->triggerRibbon.get()) {
    if (auto* b = box->boxCollider.get()) reach += b->size().x * 0.5f;
  }
  return glm::distance(c, p0 + d * t) < reach;
}

void CoinsCollider::Update() {
  // Once set, the flag stays true until the coin next loses the band in SetIsConnect.
  if (!clearOfBand_ && !isConnect_ && !OverlapsBand()) clearOfBand_ = true;
}

void TriggerRibbon::Span(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 d = to - from;
  thisPos = (from + to) * 0.5f;
  // The box's long side is its local Y, hence the 90 degrees less: a band pointing straight up
  // gives 0, one along +X gives -90.
  angle = glm::degrees(std::atan2(d.y, d.x)) - 90.0f;
  thisRotation = {0.0f, 0.0f, angle};
  distance = glm::length(d);
  engine::Transform& t = transform();
  t.SetPosition({thisPos.x, thisPos.y, t.position().z});
  t.SetRotation(glm::quat(glm::radians(thisRotation)));
  if (auto* box = boxCollider.get()) {
    sizeBoxCollider2D = {box->size().x, distance, 1.0f};
    // The collider is resized only on a real change in length, and never below 0.01, so it keeps a
    // valid shape when the coins meet.
    if (std::abs(box->size().y - distance) > 1e-4f) box->SetSize({box->size().x, std::max(distance, 0.01f)});
  }
}

void Ribbon::Start() {
  // Zero goes with the first listed coin being attached. ExchangeCoins picks the next coin from
  // this count's parity, so the two must start together.
  number = 0;
  if (auto* line = lineRenderer.get()) line->SetPositionCount(2);
  if (!listCoins.empty()) {
    coinsChild = listCoins[0];
    if (auto* c = listCoins[0].get()) c->SetIsConnect(true);
  }
}

void Ribbon::Update() {
  CoinsCollider* root = coinsRoot.get();
  CoinsCollider* child = coinsChild.get();
  if (!root || !child) return;
  points[0] = root->transform().position();
  points[1] = child->transform().position();
  if (auto* line = lineRenderer.get()) {
    line->SetPosition(0, points[0]);
    line->SetPosition(1, points[1]);
  }
  if (auto* box = triggerRibbon.get()) box->Span(points[0], points[1]);
}

bool Ribbon::AcceptsExchange() const { return engine::Time::time() - lastExchange_ >= kExchangeDebounce; }

void Ribbon::ExchangeCoins() {
  if (listCoins.size() < 2) return;
  // An even count means the first coin holds the band and the second is next; an odd count means
  // the reverse.
  const std::size_t next = number % 2 == 0 ? 1 : 0;
  CoinsCollider* child = listCoins[next].get();
  CoinsCollider* other = listCoins[1 - next].get();
  coinsChild = child;
  if (child) child->SetIsConnect(true);
  if (other) other->SetIsConnect(false);
  ++number;
  lastExchange_ = engine::Time::time();
}

CameraControll::Framing CameraControll::Frame(const glm::vec3 coins[3], float currentSize) {
  static constexpr int kPairs[3][2] = {{0, 1}, {1, 2}, {0, 2}};
  Framing f;
  float gaps[3];
  for (int i = 0; i < 3; ++i) gaps[i] = std::abs(coins[kPairs[i][0]].x - coins[kPairs[i][1]].x);
  f.maxDistance = std::max({gaps[0], gaps[1], gaps[2]});
  int widest = 0;
  while (widest < 2 && gaps[widest] != f.maxDistance) ++widest;
  f.target = (coins[kPairs[widest][0]] + coins[kPairs[widest][1]]) * 0.5f;
  if (currentSize >= kHighSize) f.target.y = kHighY;
  f.target.z = -10.0f;
  float spread = 0.0f;
  for (const auto& p : kPairs) spread = std::max(spread, glm::distance(coins[p[0]], coins[p[1]]));
  spread = std::min(spread, kMaxSpread);
  f.size = spread >= kMinSpread ? spread + kSizeMargin : currentSize;
  return f;
}

void CameraControll::LateUpdate() {
  engine::Camera* cam = myCamera.get();
  if (!cam || listCoinsColliders.size() < 3) return;
  glm::vec3 coins[3];
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* g = listCoinsColliders[static_cast<std::size_t>(i)].get();
    if (!g) return;
    coins[i] = g->transform().position();
  }
  if (frameSize_ <= 0.0f) frameSize_ = cam->orthographicSize;
  const Framing f = Frame(coins, frameSize_);
  frameSize_ = f.size;
  for (int i = 0; i < 3; ++i) distances[i] = 0.0f;
  distances[0] = std::abs(coins[0].x - coins[1].x);
  distances[1] = std::abs(coins[1].x - coins[2].x);
  distances[2] = std::abs(coins[0].x - coins[2].x);
  maxDistance = f.maxDistance;
  // The framing is for the whole screen; the coins must show above the banner, so the view grows
  // until the framed height fits the play area and moves to put its middle in the area's middle.
  const engine::Rect area = PlayArea::ScreenRect();
  const float screenHeight = static_cast<float>(engine::Screen::height());
  const float band = std::max(area.height, 1.0f);
  const float size = f.size * screenHeight / band;
  const float worldPerPixel = 2.0f * size / screenHeight;
  thisPosition = f.target;
  thisPosition.y -= (area.center().y - 0.5f * screenHeight) * worldPerPixel;
  move_.Kill();
  move_ = engine::DOMove(transform(), thisPosition, kFollowSeconds);
  cam->orthographicSize = size;
}

}  // namespace Tranquo::MiniGame::CoinSlide
