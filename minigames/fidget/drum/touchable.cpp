/*
 * Turns new touches into drum hits. Start fixes the plane on which effects burst; Update casts a
 * ray for each touch that has just begun and passes the tool it finds to Hit. Hit reads the ray
 * member, so it has to run before the next touch overwrites it.
 */
#include "minigames/fidget/drum/touchable.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "toolkit/touch_input.h"

namespace Tranquo::MiniGame::Drum {

void Touchable::Start() { plane = QuorTools::Plane({0.0f, 0.0f, -1.0f}, planePoint); }

void Touchable::Update() {
  if (engine::Input::touchCount() == 0) return;
  // One check serves the whole frame: if it reports a pointer over the UI, none of the touches is
  // handled.
  if (MouseHoverUI::IsPointerOverUIElement()) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  auto& physics = engine::Engine::Get().GetModule<engine::Physics2DWorld>();
  for (const engine::Touch& touch : engine::Input::touches()) {
    if (touch.phase != engine::TouchPhase::Began) continue;
    ray = cam->ScreenPointToRay(touch.position);
    engine::RaycastHit2D hit =
        physics.GetRayIntersection(ray, std::numeric_limits<float>::infinity(), engine::Physics2D::DefaultRaycastLayers);
    if (!hit) continue;
    if (auto* tool = hit.collider->GetComponent<CollisionTool>()) {
      collisionTool = tool;
      Hit(*tool);
    } else {
      engine::Transform* parent = hit.collider->transform().parent();
      engine::Log::Info(parent ? parent->gameObject().name() : std::string());
    }
  }
}

void Touchable::Hit(CollisionTool& tool) {
  // Shake and punch come before the plane test, so a ray that misses the plane loses only the
  // sparks.
  if (auto* shaker = cameraManager.get()) shaker->DOCameraShake();
  tool.Punch();
  if (!plane.Raycast(ray, distance)) return;
  hitPoint = ray.GetPoint(distance);
  if (auto* fx = tool.effect.get()) {
    fx->transform().SetPosition(hitPoint);
    // A burst still flying stays where it is; the new one starts at this finger.
    fx->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
    fx->Play();
  }
}

}  // namespace Tranquo::MiniGame::Drum
