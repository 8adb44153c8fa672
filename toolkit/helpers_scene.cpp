// The helpers that work on cameras, the screen, the interface, 2D physics and tweens.

#include <cmath>
#include <limits>
#include <optional>

#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d_types.h"
#include "engine/physics2d/physics2d_world.h"
#include "engine/physics3d/physics.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "toolkit/helpers.h"
#include "toolkit/hv_debug.h"

namespace QuorTools {
namespace {

// A tween of the alpha of whatever colour `color` reaches, targeted at `owner` so that it dies
// with it.
template <class Owner>
engine::Tween FadeAlpha(Owner* owner, engine::Color Owner::*color, float to, float duration) {
  // The callbacks hold a weak handle, not the raw pointer: a step that runs after the owner is
  // gone reads 0 and writes nothing.
  engine::Weak<Owner> weak(owner);
  return engine::Tweens::To(
             [weak, color] { return weak ? (weak.get()->*color).a : 0.0f; },
             [weak, color](float a) {
               if (Owner* o = weak.get()) (o->*color).a = a;
             },
             to, duration)
      .SetTarget(owner);
}

// Removes its object once the lines have been up for their time (real seconds) and for at least
// the frame they were drawn in.
class DebugLinesLife : public engine::Component {
 public:
  float duration = 0.0f;
  double bornAt = 0.0;
  long bornFrame = 0;

 protected:
  void Update() override {
    const engine::TimeState& t = engine().time();
    // Both tests must pass. With a duration of 0 the time test holds at once, so the strict frame
    // comparison is what keeps lines born in frame 100 until an Update in frame 101. With a
    // duration of 2 and a birth at 10.0, they go at the first Update from 12.0 on. Unscaled time
    // keeps this running while the game's time scale is 0.
    if (t.frameCount > bornFrame && t.unscaledTime - bornAt >= duration) engine::Destroy(&gameObject());
  }
};

}  // namespace

bool Helpers::GetMousePostionOnCollider(const engine::Ray& ray, int layerMask, glm::vec3& point) {
  engine::RaycastHit hit;
  const bool hits = GetMousePostionOnCollider(ray, layerMask, hit);
  point = hits ? hit.point : glm::vec3(0.0f);
  return hits;
}

bool Helpers::GetMousePostionOnCollider(const engine::Ray& ray, int layerMask, engine::RaycastHit& hit) {
  std::optional<engine::RaycastHit> found =
      engine::Physics::Raycast(ray, std::numeric_limits<float>::infinity(), layerMask);
  // Assigned on a miss too, so a record reused from an earlier call never keeps its old hit.
  hit = found ? *found : engine::RaycastHit{};
  return found.has_value();
}

engine::GameObject* Helpers::DrawWireSphere(const glm::vec3& center, float radius, const engine::Color& color,
                                            float duration, bool depthTest) {
  (void)depthTest;
  if (!Hv::Utilities::HvDebug::IsShow()) return nullptr;
  engine::Engine& e = engine::Engine::Get();
  engine::GameObject* sphere = e.CreateObject("DebugWireSphere");
  auto* life = sphere->AddComponent<DebugLinesLife>();
  // All three fields are set before the component's first Update; left at their defaults they
  // would let it destroy the object there.
  life->duration = duration;
  life->bornAt = e.time().unscaledTime;
  life->bornFrame = e.time().frameCount;
  constexpr int kSegments = 24;
  // Each circle: the point at angle a from its start, for the three axes in turn.
  auto around = [](int axis, float a) {
    // Each case gives a unit vector, later scaled by the radius. At a = 0 the three circles start
    // at (0, 0, 1), (0, 1, 0) and (0, 1, 0).
    const float c = std::cos(a), s = std::sin(a);
    switch (axis) {
      case 0:
        return glm::vec3(s, 0.0f, c);  // the vertical axis, from forward
      case 1:
        return glm::vec3(0.0f, c, s);  // the sideways axis, from up
      default:
        return glm::vec3(-s, c, 0.0f);  // the forward axis, from up
    }
  };
  for (int axis = 0; axis < 3; ++axis) {
    engine::GameObject* circle = e.CreateObject("Circle", sphere);
    auto* line = circle->AddComponent<engine::LineRenderer>();
    // The 24 points stand at 0, 15, ... 345 degrees; the loop draws the closing line from 345 back
    // to 0, so the first point is not stored twice.
    line->loop = true;
    // The points already include the centre, and the sphere object is not moved there, so they
    // have to be read as world positions.
    line->useWorldSpace = true;
    line->style.startWidth = line->style.endWidth = 0.02f;
    line->style.startColor = line->style.endColor = color;
    line->positions.reserve(kSegments);
    for (int k = 0; k < kSegments; ++k) {
      const float a = glm::radians(360.0f / kSegments * static_cast<float>(k));
      line->positions.push_back(center + radius * around(axis, a));
    }
  }
  return sphere;
}

bool Helpers::PhysicRaycast2D(const engine::Camera* camera, engine::RaycastHit2D& hit) {
  // Cleared before the early returns, so every false result comes with an empty record. On a hit
  // only the four fields assigned below are filled; the others keep their defaults.
  hit = engine::RaycastHit2D{};
  if (!camera) return false;
  glm::vec3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
  glm::vec2 point(world.x, world.y);
  engine::Collider2D* collider = engine::Physics2D::OverlapPoint(point);
  if (!collider) return false;
  hit.collider = collider;
  hit.point = point;
  hit.rigidbody = collider->attachedRigidbody();
  hit.transform = &collider->transform();
  return true;
}

glm::vec3 Helpers::WorldToLocalPointInRectangle(const glm::vec3& worldPosition, const engine::ui::Canvas& canvas) {
  const engine::Camera* camera = engine::Camera::main();
  // Without a main camera the world x and y are used as screen coordinates unchanged. A canvas
  // object with no RectTransform gives (0, 0, 0).
  glm::vec3 screen = camera ? camera->WorldToScreenPoint(worldPosition) : worldPosition;
  glm::vec2 local(0.0f);
  if (const auto* rect = canvas.gameObject().GetComponent<engine::ui::RectTransform>()) {
    engine::ui::rect_utility::ScreenPointToLocalPointInRectangle(*rect, glm::vec2(screen.x, screen.y), local);
  }
  return glm::vec3(local, 0.0f);
}

bool Helpers::IsLongScreen() {
  // Both sides are cast because integer division would give 0 for any portrait screen. 1080 x 2400
  // gives 0.45 and is long; 1080 x 1920 gives exactly 0.5625 and is not.
  return static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height()) < 0.5625f;
}

void Helpers::PlayAnimAddScore(engine::Sequence& handle, engine::GameObject* target, engine::ui::Text* text,
                               int score) {
  handle.Kill(false);
  engine::Sequence sequence = engine::Tweens::Sequence();
  // Stored before the null check, so even a call without a target or text replaces the caller's
  // old handle, with an empty sequence.
  handle = sequence;
  if (!target || !text) return;
  target->SetActive(true);
  Hv::Utilities::HvDebug::LogFormat("<color=green>[DA]</color> {0}", score);
  std::string shown = std::to_string(score);
  // to_string already writes the minus sign, so only positive scores need one added.
  if (score > 0) shown.insert(shown.begin(), '+');
  text->text = std::move(shown);
  text->color.a = 0.0f;
  engine::Weak<engine::GameObject> weakTarget(target);
  // The end height is fixed here from the current position: a target at y = 2 rises to 3, and
  // nothing here moves it back afterwards. The joined fade shares the move's start, so the move
  // ends at 0.5 s, the wait at 1.5 s and the fade-out at 1.9 s, when the target is hidden.
  sequence.Append(engine::DOMoveY(target->transform(), target->transform().position().y + 1.0f, 0.5f)
                      .SetEase(engine::Ease::OutBack))
      .Join(FadeAlpha<engine::ui::Graphic>(text, &engine::ui::Graphic::color, 1.0f, 0.4f))
      .AppendInterval(1.0f)
      .Append(FadeAlpha<engine::ui::Graphic>(text, &engine::ui::Graphic::color, 0.0f, 0.4f))
      .OnComplete([weakTarget] {
        if (engine::GameObject* t = weakTarget.get()) t->SetActive(false);
      });
}

engine::Sequence Helpers::PlayHandTUT(engine::Transform* pivot, const glm::vec3& startPosition,
                                      const glm::vec3& endPosition, engine::ui::Image* image,
                                      engine::SpriteRenderer* sprite, bool loop) {
  engine::Sequence sequence = engine::Tweens::Sequence();
  // The image wins when both are given, and the pivot is then ignored. A sprite needs a pivot;
  // without one the result is an empty sequence and nothing is shown or changed.
  engine::Transform* moved = image ? &image->transform() : pivot;
  if (!moved || (!image && !sprite)) return sequence;
  if (image) {
    image->gameObject().SetActive(true);
    image->color.a = 1.0f;
  } else {
    sprite->gameObject().SetActive(true);
    sprite->color.a = 1.0f;
  }
  // In the sprite case the pivot may be a different object from the sprite, so it is activated as
  // well.
  moved->gameObject().SetActive(true);
  moved->SetLocalScale(glm::vec3(1.2f));
  moved->SetPosition(startPosition);
  // Built here because the two owners have different types, but it plays last, from 1.5 s to 2 s.
  engine::Tween fade = image ? FadeAlpha<engine::ui::Graphic>(image, &engine::ui::Graphic::color, 0.0f, 0.5f)
                             : FadeAlpha<engine::SpriteRenderer>(sprite, &engine::SpriteRenderer::color, 0.0f, 0.5f);
  sequence.Append(engine::DOScale(*moved, 1.0f, 0.5f).SetEase(engine::Ease::InOutSine))
      .Append(engine::DOMove(*moved, endPosition, 0.5f).SetEase(engine::Ease::InOutSine))
      .Append(engine::DOScale(*moved, 1.3f, 0.5f).SetEase(engine::Ease::InOutSine))
      .Append(fade);
  // The pause belongs to each pass, so a pass lasts 2.5 s and the hand stays invisible for its
  // last 0.5 s. Without looping the objects stay active at zero opacity.
  if (loop) sequence.AppendInterval(0.5f).SetLoops(-1, engine::LoopType::Restart);
  return sequence;
}

}  // namespace QuorTools
