#pragma once
// Small building blocks the mini-game scenes share, so a scene builder reads as a list of its
// pieces and every game places, draws and sounds them the same way:
//   AddSprite    a sprite renderer on an object, or on a new child at a local position;
//   FlatSprite   a child sprite lying flat on the ground, for a camera looking down on it;
//   AddMesh      a child (or scene root) drawing a mesh with a material;
//   PlayOnce     a one-shot sound through the sound system (which obeys the sound switch);
//   TouchFeedback  a one-shot sound and a light haptic pulse: what a toy's own button gives.
//
//   Kit::FlatSprite(*floor, "Rug", art.Rug(), {0.0f, -1.0f, 0.0f}, 2);
//   Kit::AddMesh(*lever, "Knob", art.Knob(), art.Glossy(), {0.0f, 1.0f, 0.0f});
//   Kit::TouchFeedback(clickClip);

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "shell/home/audio_systems.h"

namespace Tranquo::MiniGame::Kit {

// A sprite renderer on `object`, drawn at `order` among the sprites.
engine::SpriteRenderer* AddSprite(engine::GameObject& object, engine::SpritePtr sprite, int order);

// A new child of `parent` at `local`, facing the camera as its parent does, drawing `sprite`.
engine::SpriteRenderer* AddSprite(engine::GameObject& parent, std::string name, engine::SpritePtr sprite,
                                  glm::vec3 local, int order);

// A new child of `parent` at `local` lying flat (its face turned up, towards a camera above),
// turned `yaw` degrees about the up axis.
engine::SpriteRenderer* FlatSprite(engine::GameObject& parent, std::string name, engine::SpritePtr sprite,
                                   glm::vec3 local, int order, float yaw = 0.0f);

// A new child of `parent` at `local`, turned by the Euler angles `euler`, drawing `mesh`.
engine::GameObject* AddMesh(engine::GameObject& parent, std::string name, engine::MeshPtr mesh,
                            engine::MaterialPtr material, glm::vec3 local, glm::vec3 euler = glm::vec3(0.0f));
// The same, under `parent` when there is one, else a root object of `scene`.
engine::GameObject* AddMesh(engine::Scene& scene, engine::GameObject* parent, std::string name, engine::MeshPtr mesh,
                            engine::MaterialPtr material, glm::vec3 local, glm::vec3 euler = glm::vec3(0.0f));

// Plays `clip` once on the shared sound source; nothing without a clip or a sound system.
void PlayOnce(const ClipPtr& clip);

// Plays `clip` once (when there is one) and gives a light haptic pulse.
void TouchFeedback(const ClipPtr& clip);

}  // namespace Tranquo::MiniGame::Kit
