#pragma once
// Shared set-up for the 3D physics tests: a fresh engine per case that runs one 0.02 s physics
// step per frame, and builders for the usual bodies.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics3d/physics3d.h"

namespace p3dtest {

using engine::BoxCollider;
using engine::Collider;
using engine::Engine;
using engine::GameObject;
using engine::Physics3DWorld;
using engine::Rigidbody;
using engine::SphereCollider;

constexpr float kDt = 0.02f;
constexpr float kG = 9.81f;

class Physics3DTest : public ::testing::Test {
 protected:
  Physics3DWorld& world() { return e.GetModule<Physics3DWorld>(); }
  // One frame of exactly one fixed step.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) e.Tick(kDt);
  }

  GameObject* Box(const std::string& name, glm::vec3 position, glm::vec3 size, bool body, float mass = 1.0f) {
    GameObject* g = e.CreateObject(name);
    g->transform().SetPosition(position);
    g->AddComponent<BoxCollider>()->SetSize(size);
    if (body) g->AddComponent<Rigidbody>()->SetMass(mass);
    return g;
  }
  GameObject* Ball(const std::string& name, glm::vec3 position, float radius, bool body, float mass = 1.0f) {
    GameObject* g = e.CreateObject(name);
    g->transform().SetPosition(position);
    g->AddComponent<SphereCollider>()->SetRadius(radius);
    if (body) g->AddComponent<Rigidbody>()->SetMass(mass);
    return g;
  }
  // A static slab whose top face is at y = 0.
  GameObject* Floor(const std::string& name = "Floor") { return Box(name, {0, -0.5f, 0}, {40, 1, 40}, false); }

  // Callback traces outlive the engine: its teardown still reports the pairs it ends.
  std::vector<std::string> trace;
  Engine e;
};

// Names of the colliders' objects, in order.
inline std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> out;
  for (Collider* c : colliders) out.push_back(c->gameObject().name());
  return out;
}

}  // namespace p3dtest
