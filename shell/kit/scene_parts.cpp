/*
 * Builds sprite and mesh objects for scenes and plays their touch feedback. The overloads that
 * make an object create it, place it in its parent's space, then hand over to a shared helper that
 * adds the renderer, so each kind of object is set up in one place. Sound and haptics are looked
 * up on each call and skipped when their system is missing.
 */
#include "shell/kit/scene_parts.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"

namespace Tranquo::MiniGame::Kit {
namespace {

engine::GameObject* MeshObject(engine::GameObject* g, engine::MeshPtr mesh, engine::MaterialPtr material,
                               glm::vec3 local, glm::vec3 euler) {
  g->transform().SetLocalPosition(local);
  // A zero turn leaves the rotation the object was created with.
  if (euler != glm::vec3(0.0f)) g->transform().SetLocalEulerAngles(euler);
  g->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
  return g;
}

}  // namespace

engine::SpriteRenderer* AddSprite(engine::GameObject& object, engine::SpritePtr sprite, int order) {
  auto* r = object.AddComponent<engine::SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->sortingOrder = order;
  return r;
}

engine::SpriteRenderer* AddSprite(engine::GameObject& parent, std::string name, engine::SpritePtr sprite,
                                  glm::vec3 local, int order) {
  engine::GameObject* g = engine::Engine::Get().CreateObject(std::move(name), &parent);
  g->transform().SetLocalPosition(local);
  return AddSprite(*g, std::move(sprite), order);
}

engine::SpriteRenderer* FlatSprite(engine::GameObject& parent, std::string name, engine::SpritePtr sprite,
                                   glm::vec3 local, int order, float yaw) {
  engine::GameObject* g = engine::Engine::Get().CreateObject(std::move(name), &parent);
  g->transform().SetLocalPosition(local);
  // The quarter turn about X lays the upright sprite flat, and yaw spins it on the ground.
  g->transform().SetLocalEulerAngles({90.0f, yaw, 0.0f});
  return AddSprite(*g, std::move(sprite), order);
}

engine::GameObject* AddMesh(engine::GameObject& parent, std::string name, engine::MeshPtr mesh,
                            engine::MaterialPtr material, glm::vec3 local, glm::vec3 euler) {
  return MeshObject(engine::Engine::Get().CreateObject(std::move(name), &parent), std::move(mesh), std::move(material),
                    local, euler);
}

engine::GameObject* AddMesh(engine::Scene& scene, engine::GameObject* parent, std::string name, engine::MeshPtr mesh,
                            engine::MaterialPtr material, glm::vec3 local, glm::vec3 euler) {
  // Without a parent the object becomes a scene root, so the local position is then its world
  // position.
  engine::GameObject* g =
      parent ? engine::Engine::Get().CreateObject(std::move(name), parent) : scene.CreateObject(std::move(name));
  return MeshObject(g, std::move(mesh), std::move(material), local, euler);
}

void PlayOnce(const ClipPtr& clip) {
  if (!clip) return;
  if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(clip);
}

void TouchFeedback(const ClipPtr& clip) {
  PlayOnce(clip);
  // The pulse does not depend on the clip: a button without a sound still gives it.
  if (auto* haptics = VibrationSystem::Instance()) haptics->PlayVibration(HapticType::LightImpact);
}

}  // namespace Tranquo::MiniGame::Kit
