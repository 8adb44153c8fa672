/*
 * Registers a scene that shows simulations in two ways. RopeBoard and SlimeToy each own a solver,
 * advance it by the frame time in Update and put a freshly built mesh on child objects made by
 * AddMesh. The path, gesture and joystick results are instead computed once while Build runs and
 * written into labels that do not change afterwards.
 */
#include "app/sample_sim_page.h"
#include "app/sample_scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/gesture/symbols.h"
#include "engine/joystick/virtual_joystick.h"
#include "engine/pathfinding/grid_graph.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/rope/rope.h"
#include "engine/softbody/soft_blob.h"
#include "engine/ui/factory.h"

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;

// The filter is left without a mesh; the caller fills it through the returned renderer's object.
// Being a child of the parent, the mesh follows its position and tilt, so solvers can work in
// local coordinates.
engine::MeshRenderer* AddMesh(GameObject& parent, const std::string& name, Color tint = Color::White()) {
  GameObject* g = engine::Engine::Get().CreateObject(name, &parent);
  g->AddComponent<engine::MeshFilter>();
  auto* r = g->AddComponent<engine::MeshRenderer>();
  r->SetSharedMaterial(engine::Material::Create(tint));
  return r;
}

// Four ropes between pins on a board, stepped and redrawn every frame; one end swings round.
class RopeBoard : public engine::Component {
 protected:
  void Start() override {
    const Color colors[] = {Color::FromRGB(0x3DDC84), Color::FromRGB(0xFF6F91), Color::FromRGB(0x4EA8DE),
                            Color::FromRGB(0xFFD166)};
    const glm::vec3 ends[4][2] = {{{-1.6f, 0.05f, -1.0f}, {1.6f, 0.05f, 1.0f}},
                                  {{-1.6f, 0.05f, 1.0f}, {1.6f, 0.05f, -1.0f}},
                                  {{-1.6f, 0.05f, 0.0f}, {0.4f, 0.05f, 0.0f}},
                                  {{0.0f, 0.05f, -1.4f}, {0.0f, 0.05f, 1.4f}}};
    for (int i = 0; i < 4; ++i) {
      // Ropes and tubes are added in step because Draw pairs them by index; adding to one list
      // alone would put a rope's shape on the wrong object.
      solver_.AddRope(ends[i][0], ends[i][1], 40, 0.07f, colors[i]);
      tubes_.push_back(AddMesh(gameObject(), "Rope" + std::to_string(i)));
    }
    engine::rope::RopeBody* swing = solver_.ropes()[2].get();
    // The third rope's end follows a circle of radius 0.9 round (0.4, 0) in the board's plane, one
    // turn in about 6.3 s; at time 0 it is at x = 1.3. The callback captures this, so it must not
    // outlive the component; the solver holding it is a member.
    swing->Attach(engine::rope::RopeEnd::End, [this] {
      return glm::vec3(0.4f + 0.9f * std::cos(time_), 0.05f, 0.9f * std::sin(time_));
    });
    Draw();
  }
  void Update() override {
    float dt = engine::Engine::Get().time().deltaTime;
    // Time moves on before the step, so the swinging end is asked for at this frame's angle and
    // not the last one's.
    time_ += dt;
    solver_.Step(dt);
    Draw();
  }

 private:
  void Draw() {
    for (std::size_t i = 0; i < tubes_.size(); ++i) {
      tubes_[i]->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh = solver_.ropes()[i]->BuildTube(10);
    }
  }
  engine::rope::RopeSolver solver_;
  std::vector<engine::MeshRenderer*> tubes_;
  float time_ = 0.0f;
};

// A slime blob a finger keeps pressing from the side, and a pinch now and then.
class SlimeToy : public engine::Component {
 protected:
  void Start() override {
    // Draw dereferences body_, so the mesh object has to exist first.
    body_ = AddMesh(gameObject(), "SlimeMesh");
    Draw();
  }
  void Update() override {
    float dt = engine::Engine::Get().time().deltaTime;
    time_ += dt;
    // A cycle lasts 2 s: 1.2 s of pressing, then 0.8 s released. Depth follows half a sine wave,
    // so at 0.6 s it is 1 and the finger is at (0.7, 0.1), back at its start by the end of the
    // press.
    float phase = std::fmod(time_, 2.0f);
    if (phase < 1.2f) {
      float depth = std::sin(phase / 1.2f * 3.14159265f);
      // The finger goes down only when none is held, so once per press; the later frames just move
      // it.
      if (blob_.fingerCount() == 0) blob_.FingerDown(1, {1.6f, 0.3f});
      blob_.FingerMove(1, {1.6f - 0.9f * depth, 0.3f - 0.2f * depth});
    } else {
      blob_.ReleaseAll();
    }
    blob_.Step(dt);
    Draw();
  }

 private:
  void Draw() { body_->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh = blob_.BuildMesh(Color::FromRGB(0x7CE0C3)); }
  engine::softbody::SoftBlob blob_{{0.0f, 0.0f}, 1.1f, 64};
  engine::MeshRenderer* body_ = nullptr;
  float time_ = 0.0f;
};

void Build(engine::Scene& s) {
  engine::Engine& e = engine::Engine::Get();
  CreateShowcaseCamera(s, Color::FromRGB(0xF3EEFF));
  GameObject* sun = s.CreateObject("Sun");
  sun->AddComponent<engine::Light>()->intensity = 1.0f;
  sun->transform().SetEulerAngles({35, -25, 0});

  // The rope board, tilted towards the viewer.
  GameObject* board = s.CreateObject("Ropes");
  board->transform().SetPosition({0.0f, 1.7f, 0.0f});
  // The tilt takes the board's +y to about (0, 0.42, -0.91), towards the camera at negative z.
  board->transform().SetEulerAngles({-65, 0, 0});
  auto* plank = AddMesh(*board, "Board", Color::FromRGB(0xD9C4A0));
  plank->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Plane({3.8f, 3.2f}, 24);  // small triangles sort well against the ropes
  // Lowered slightly so the surface lies under the ropes' plane.
  plank->gameObject().transform().SetLocalPosition({0.0f, -0.01f, 0.0f});
  board->AddComponent<RopeBoard>();

  // The slime: built facing +z, turned round to face the camera.
  GameObject* slime = s.CreateObject("Slime");
  slime->transform().SetPosition({0.0f, -2.6f, 0.0f});
  // The half turn also mirrors x, so the finger pressing from local +x dents the side at world -x.
  slime->transform().SetEulerAngles({0, 180, 0});
  slime->AddComponent<SlimeToy>();

  // Path, gesture and joystick read-outs, worked out once here.
  engine::pathfinding::GridGraph grid({0.0f, 0.0f}, 12, 12, 1.0f);
  // The wall covers |x| below 0.6 and everything above y = -4. Both path ends lie at y = 2.5 on
  // opposite sides, so the route has to dip below -4 to get across.
  grid.Scan([](glm::vec2 p, float) { return std::abs(p.x) < 0.6f && p.y > -4.0f; });
  std::vector<glm::vec2> path;
  bool found = grid.FindPath({-4.5f, 2.5f}, {4.5f, 2.5f}, path);
  engine::gesture::GestureRecognizer gestures = engine::gesture::BalloonRecognizer();
  engine::gesture::Stroke circle;
  // The 31 points run from 0 to 6.0 radians, just short of a full turn, on an oval with a small
  // ripple: a hand-drawn circle, not a perfect one.
  for (int i = 0; i <= 30; ++i) {
    float a = 0.2f * i;
    circle.push_back({200.0f + 90.0f * std::cos(a) + 4.0f * std::sin(7.0f * a), 300.0f + 110.0f * std::sin(a)});
  }
  engine::gesture::GestureResult read = gestures.Recognize({circle});
  engine::joystick::VirtualJoystick stick;
  stick.deadZone = 0.1f;
  engine::Touch touch;
  touch.position = {300.0f, 300.0f};
  // The first touch sets the stick's origin; the second, moved by (60, 80), is 100 away in the
  // direction (0.6, 0.8).
  stick.OnTouch(touch);
  touch.phase = engine::TouchPhase::Moved;
  touch.position = {360.0f, 380.0f};
  stick.OnTouch(touch);

  GameObject* canvas = ui::CreateCanvas(e, "Canvas");
  ui::CreateText(*canvas, "Title", "Simulation", ui::Place::At({0.5f, 1.0f}, {900, 120}, {0, -90}), 72);
  std::string pathText = found ? "Path: " + std::to_string(path.size()) + " steps round the wall" : "Path: none";
  ui::CreateText(*canvas, "PathLabel", pathText, ui::Place::At({0.5f, 0.0f}, {900, 60}, {0, 260}), 36);
  char buf[96];
  // The size limit cuts a long gesture name instead of overrunning the buffer.
  std::snprintf(buf, sizeof buf, "Gesture: %s (%.2f)   Stick: %.2f, %.2f", read ? read.name.c_str() : "none", read.score,
                stick.Horizontal(), stick.Vertical());
  ui::CreateText(*canvas, "GestureLabel", buf, ui::Place::At({0.5f, 0.0f}, {900, 60}, {0, 190}), 36);
}

}  // namespace

void RegisterSampleSimPage(engine::Engine& engine) { engine.scenes().Register(kSampleSimSceneName, Build); }

}  // namespace app
