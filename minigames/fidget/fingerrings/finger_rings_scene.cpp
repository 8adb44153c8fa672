/*
 * Builds the whole finger-rings scene in code and wires its components to each other. The walls,
 * the exit sensor and the rings are children of the frame, so turning that one object carries them
 * all, while the hand, the floor and the hint stand still in the world. Physics does the rest: a
 * ring rolls through the inner gap, then through the exit, and falls towards the hand. The tags on
 * the two sensors and the references set here are what the game's components rely on, so each
 * component is made before the one that points to it.
 */
#include "minigames/fidget/fingerrings/finger_rings_scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/art/mesh_builder.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/factory.h"
#include "minigames/fidget/fingerrings/finger_rings.h"
#include "minigames/fidget/fingerrings/finger_rings_art.h"
#include "shell/kit/scene_parts.h"
#include "shell/scenes.h"
#include "shell/settings/settings_art.h"

namespace Bopple::MiniGame::FingerRing {
namespace {

using engine::Color;
using engine::GameObject;

constexpr float kDeg = 0.0174532925f;
constexpr float kWallDepth = 0.8f;      // along the frame's axis (local Y)
constexpr float kWallThickness = 0.2f;  // radial
constexpr float kExitAngle = 180.0f;    // frame-local degrees: the bottom at the start
// Half of the opening, in degrees. The exit is about 2 * 2.3 * sin(14) = 1.11 wide and the inner
// gap 2 * 1.25 * sin(24) = 1.02, both enough for a ring 0.62 across. Check these again when a
// radius or the ring size changes.
constexpr float kExitHalfGap = 14.0f;
constexpr float kInnerGapAngle = 0.0f;  // the top at the start
constexpr float kInnerHalfGap = 24.0f;

glm::vec3 OnArc(float radius, float degrees) {
  return {radius * std::cos(degrees * kDeg), 0.0f, radius * std::sin(degrees * kDeg)};
}

// A wall along an arc of the frame's plane (local XZ), from one angle to another: a glossy tube
// to see and a chain of boxes to collide with.
void ArcWall(GameObject* frame, const std::string& name, float radius, float from, float to) {
  engine::Engine& e = engine::Engine::Get();
  GameObject* wall = e.CreateObject(name, frame);
  // One segment for about 10 degrees, and at least four. The outer wall spans 332 degrees and gets
  // 33. The angle to must be greater than from, or the step turns negative.
  const int segments = std::max(4, static_cast<int>((to - from) / 10.0f));
  std::vector<glm::vec3> points;
  for (int i = 0; i <= segments; ++i) {
    points.push_back(OnArc(radius, from + (to - from) * static_cast<float>(i) / static_cast<float>(segments)));
  }
  Tranquo::MiniGame::Kit::AddMesh(*wall, "Tube", engine::art::Tube(points, kWallThickness * 0.5f, 14), FingerRingsArt::Get().Frame(), {});
  const float step = (to - from) / static_cast<float>(segments);
  // Length of the straight line under one step, plus 0.04 so that neighbouring boxes overlap and a
  // ring finds no seam to catch on. For the outer wall this is about 0.40 + 0.04 = 0.44.
  const float chord = 2.0f * radius * std::sin(step * 0.5f * kDeg) + 0.04f;
  for (int i = 0; i < segments; ++i) {
    const float mid = from + step * (static_cast<float>(i) + 0.5f);
    GameObject* piece = e.CreateObject(name + "Piece" + std::to_string(i), wall);
    piece->transform().SetLocalPosition(OnArc(radius, mid));
    // Turns the box's long X side along the tangent at mid, which leaves its thin Z side pointing
    // along the radius.
    piece->transform().SetLocalEulerAngles({0.0f, -90.0f - mid, 0.0f});
    piece->AddComponent<engine::BoxCollider>()->SetSize({chord, kWallDepth, kWallThickness});
  }
}

void BuildScore(engine::Engine& e, PopUpGame& popup) {
  using namespace engine::ui;
  GameObject* canvas = CreateCanvas(e, "FingerRingsCanvas", 10);
  // The corner radius of 78 is half the height of 156, which makes the panel a pill.
  Image* panel = CreatePanel(*canvas, "ScorePanel", Place::At({1.0f, 1.0f}, {1.0f, 1.0f}, {300, 156}, {-28, -44}),
                             Color::White().WithAlpha(0.9f), 78.0f);
  // The panel and its texts take no raycasts, so a finger turning the dial across them is not
  // caught by the score.
  panel->raycastTarget = false;
  Text* label = CreateText(panel->gameObject(), "ScoreLabel", "RINGS", Place::At({0.5f, 1.0f}, {260, 50}, {0, -14}), 30.0f,
                           Color::FromRGB(0xB5862A));
  label->raycastTarget = false;
  Tranquo::Settings::TermText::Show(label->gameObject(), "fingerrings.score");
  Text* score = CreateText(panel->gameObject(), "TxtScore", "0", Place::At({0.5f, 0.0f}, {260, 96}, {0, 10}), 76.0f,
                           Color::FromRGB(0xE0604A));
  score->raycastTarget = false;
  popup._txtScore = score;
}

}  // namespace

void BuildFingerRingsScene(engine::Scene& scene) {
  engine::Engine& e = engine::Engine::Get();
  auto& art = FingerRingsArt::Get();

  GameObject* camObject = scene.CreateObject("FingerRingsCamera");
  camObject->SetTag("MainCamera");
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->fieldOfView = 50.0f;
  cam->backgroundColor = Color::FromRGB(0xFFF4D6);
  // The camera looks level along Z. With 50 degrees of vertical view it sees about 11.2 units of
  // height at the frame, 12 away, and 17.7 at the backdrop, 19 away, which the backdrop's 19.2
  // covers.
  camObject->transform().SetPosition({0.0f, -0.2f, -9.0f});
  camObject->transform().LookAt({0.0f, -0.2f, 3.0f});
  // The sunny wall behind everything, far enough back to fill the screen.
  Tranquo::MiniGame::Kit::AddSprite(*scene.CreateObject("Backdrop"), art.Backdrop(), -10)->gameObject().transform().SetPosition(
      {0.0f, -0.2f, 10.0f});
  GameObject* sun = scene.CreateObject("Sun");
  sun->AddComponent<engine::Light>()->intensity = 1.0f;
  sun->transform().SetEulerAngles({35.0f, -25.0f, 0.0f});

  GameObject* managers = scene.CreateObject("FingerRingsManager");
  auto* manager = managers->AddComponent<GameManager>();
  auto* popup = managers->AddComponent<PopUpGame>();
  GameObject* container = scene.CreateObject("ContainerRing");
  manager->ContainerRing = container;

  // The frame: a plate behind, the outer wall with the exit at the bottom, the inner chamber's
  // wall with its gap at the top, and the exit's sensor just outside the gap.
  GameObject* frame = scene.CreateObject("Puzzle");
  auto* puzzle = frame->AddComponent<Puzzle>();
  // Puts the frame in its start pose first, so the walls, sensor and rings below already stand in
  // their final world places when they get their colliders and bodies.
  puzzle->Init();
  manager->puzzle = puzzle;
  Tranquo::MiniGame::Kit::AddMesh(*frame, "Plate", engine::Mesh::Cylinder(kOuterRadius + 0.3f, 0.1f, 48), art.Plate(), {0.0f, -0.45f, 0.0f});
  Tranquo::MiniGame::Kit::AddMesh(*frame, "Rim", engine::art::Torus(kOuterRadius + 0.3f, 0.09f, 48, 12), art.Frame(), {0.0f, -0.45f, 0.0f});
  // Adding 360 sends the wall the long way round, from 194 to 526 degrees. Without it the wall
  // would run from 194 back to 166 and fill the exit instead.
  ArcWall(frame, "OuterWall", kOuterRadius, kExitAngle + kExitHalfGap, kExitAngle - kExitHalfGap + 360.0f);
  ArcWall(frame, "InnerWall", kInnerRadius, kInnerGapAngle + kInnerHalfGap, kInnerGapAngle - kInnerHalfGap + 360.0f);
  Tranquo::MiniGame::Kit::AddMesh(*frame, "Hub", engine::Mesh::Sphere(0.16f, 20, 12), art.Frame(), {0.0f, -0.3f, 0.0f});
  GameObject* exit = e.CreateObject("Exit", frame);
  exit->SetTag("FRing_Exit");
  // The sensor is 0.5 deep along the radius and covers 2.6 to 3.1 from the centre. A ring resting
  // inside against the outer wall reaches only 2.2, so it cannot set the sensor off; one passing
  // through the gap touches it when its centre is at about 2.29.
  exit->transform().SetLocalPosition(OnArc(kOuterRadius + 0.55f, kExitAngle));
  exit->transform().SetLocalEulerAngles({0.0f, -90.0f - kExitAngle, 0.0f});
  auto* exitBox = exit->AddComponent<engine::BoxCollider>();
  exitBox->SetIsTrigger(true);
  exitBox->SetSize({1.3f, 1.2f, 0.5f});

  // The rings, lying in the inner chamber.
  const glm::vec3 starts[kRingCount] = {{-0.45f, 0.0f, -0.35f}, {0.2f, 0.0f, -0.55f}, {-0.2f, 0.0f, 0.35f}, {0.5f, 0.0f, 0.2f}};
  // The starts keep the rings apart and off the walls: the closest pair is 0.68 from centre to
  // centre, against a diameter of 0.62. A larger kRingCount needs more entries, since a missing
  // one becomes the frame's centre and overlaps the third ring.
  for (int i = 0; i < kRingCount; ++i) {
    GameObject* g = e.CreateObject("Ring_" + std::to_string(i), frame);
    g->transform().SetLocalPosition(starts[i]);
    g->transform().SetLocalEulerAngles(Ring::kLocalRotation);
    Tranquo::MiniGame::Kit::AddMesh(*g, "Torus", engine::art::Torus(kRingRadius - 0.08f, 0.08f, 32, 12), art.Ring(i), {});
    // The torus reaches 0.23 + 0.08 = 0.31 from its centre, so the sphere matches its outer edge
    // and the ring rolls as it looks.
    g->AddComponent<engine::SphereCollider>()->SetRadius(kRingRadius);
    auto* rb = g->AddComponent<engine::Rigidbody>();
    rb->SetMass(0.1f);
    rb->SetDrag(0.2f);
    // Leaves a ring free to move in world X and Y and to spin about Z, the axis the dial turns on.
    // The frozen Z position keeps it between the walls, which are only 0.8 deep.
    rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ | engine::RigidbodyConstraints::FreezeRotationX |
                       engine::RigidbodyConstraints::FreezeRotationY);
    auto* ring = g->AddComponent<Ring>();
    ring->_puzzle = puzzle;
    // The same local position as above, kept for the ring's return to the frame.
    ring->_posStart = starts[i];
    ring->_rb = rb;
    ring->_clipAddScore = art.Chime(i);
    manager->rings.push_back(ring);
  }

  // The hand below: a palm with fingers raised round it, each with a glossy painted nail, the
  // wrist in a striped cuff under it, and its sensor above the palm.
  GameObject* hand = scene.CreateObject("Hand");
  hand->transform().SetPosition({0.0f, -3.3f, 3.0f});
  GameObject* palm = Tranquo::MiniGame::Kit::AddMesh(*hand, "Palm", engine::art::RoundedBox({2.6f, 0.5f, 1.4f}, 0.24f, 8), art.Skin(), {});
  Tranquo::MiniGame::Kit::AddMesh(*hand, "Wrist", engine::art::Capsule(0.42f, 1.0f), art.Skin(), {-0.1f, -0.55f, 0.1f});
  Tranquo::MiniGame::Kit::AddMesh(*hand, "Cuff", engine::Mesh::Cylinder(0.5f, 0.34f, 40), art.Cuff(), {-0.1f, -0.82f, 0.1f});
  Tranquo::MiniGame::Kit::AddMesh(*hand, "CuffStripe", engine::art::Torus(0.5f, 0.05f, 40, 10), art.Frame(), {-0.1f, -0.7f, 0.1f});
  const engine::MeshPtr nail = engine::Mesh::Sphere(0.1f, 16, 10);
  palm->AddComponent<engine::BoxCollider>()->SetSize({2.6f, 0.5f, 1.4f});
  for (int i = 0; i < 4; ++i) {
    const float x = 0.55f + 0.28f * static_cast<float>(i);
    GameObject* finger = Tranquo::MiniGame::Kit::AddMesh(*hand, "Finger" + std::to_string(i), engine::art::Capsule(0.14f, 1.0f - 0.08f * i), art.Skin(),
                              {x, 0.55f, 0.35f}, {0.0f, 0.0f, -12.0f});
    finger->AddComponent<engine::CapsuleCollider>()->SetHeight(1.0f - 0.08f * i);
    // The nail sits at half the finger's height less its radius, the centre of the rounded end,
    // and follows the shorter fingers down. Flattened to 0.045, its front at -0.145 just clears
    // the skin at -0.14.
    GameObject* tip = Tranquo::MiniGame::Kit::AddMesh(*finger, "Nail", nail, art.Nail(), {0.0f, 0.5f - 0.04f * i - 0.14f, -0.1f});
    tip->transform().SetLocalScale({1.0f, 1.25f, 0.45f});
    finger->GetComponent<engine::CapsuleCollider>()->SetRadius(0.14f);
  }
  GameObject* thumb = Tranquo::MiniGame::Kit::AddMesh(*hand, "Thumb", engine::art::Capsule(0.16f, 0.8f), art.Skin(), {-1.3f, 0.45f, 0.0f}, {0.0f, 0.0f, 25.0f});
  thumb->AddComponent<engine::CapsuleCollider>()->SetHeight(0.8f);
  thumb->GetComponent<engine::CapsuleCollider>()->SetRadius(0.16f);
  GameObject* thumbNail = Tranquo::MiniGame::Kit::AddMesh(*thumb, "Nail", nail, art.Nail(), {0.0f, 0.26f, -0.12f});
  thumbNail->transform().SetLocalScale({1.15f, 1.3f, 0.45f});
  GameObject* catchZone = e.CreateObject("Catch", hand);
  catchZone->SetTag("FRing_Hand");
  // The zone spans 0.2 to 1.0 above the hand's origin and the palm's top is at 0.25, so a ring
  // lying on the palm is inside it.
  catchZone->transform().SetLocalPosition({0.0f, 0.6f, 0.0f});
  auto* catchBox = catchZone->AddComponent<engine::BoxCollider>();
  catchBox->SetIsTrigger(true);
  catchBox->SetSize({2.4f, 0.8f, 1.2f});
  // A floor out of sight for rings that miss the hand.
  GameObject* floor = scene.CreateObject("Floor");
  // The floor's top is at -8.5, below the view's lower edge of about -5.8 at this depth.
  floor->transform().SetPosition({0.0f, -9.0f, 3.0f});
  floor->AddComponent<engine::BoxCollider>()->SetSize({30.0f, 1.0f, 30.0f});

  // The dial and its sound.
  GameObject* dial = scene.CreateObject("FingerRingController");
  auto* controller = dial->AddComponent<FingerRingController>();
  controller->mainCamera = camObject;
  controller->puzzle = puzzle;
  auto* source = dial->AddComponent<engine::AudioSource>();
  source->clip = art.Ratchet();
  source->loop = true;
  // The loop plays from the start but stays silent until its volume is raised.
  source->volume = 0.0f;
  source->playOnAwake = true;
  controller->AudioSource = source;
  controller->_isDrag = true;

  // The hint: a turning arrow over the frame, gently rocking, gone at the first touch.
  GameObject* hint = scene.CreateObject("Tutorial");
  // Centred on the frame but nearer to the camera than its walls, and no child of it, so the arrow
  // does not turn with the dial.
  hint->transform().SetPosition({0.0f, 1.0f, 2.2f});
  auto* arrow = hint->AddComponent<engine::SpriteRenderer>();
  arrow->sprite = art.TurnArrow();
  arrow->sortingOrder = 5;
  engine::DOLocalRotate(hint->transform(), {0.0f, 0.0f, 25.0f}, 0.8f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);
  controller->_tutorial = hint;

  BuildScore(e, *popup);
}

void Register() { Tranquo::SceneRegistry::Add(kSceneName, BuildFingerRingsScene); }

}  // namespace Bopple::MiniGame::FingerRing
