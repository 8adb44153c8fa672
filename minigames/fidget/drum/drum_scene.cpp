/*
 * Assembles the drum scene: camera, backdrop, a manager object holding the shake and the touch
 * input, and a kit with one child per entry of kInstruments. Each child carries its sprite, its
 * collider and its CollisionTool on the same object, because Touchable looks for the tool on the
 * collider it hits. The names in the table also choose sprite, colours, motion and sound, so
 * renaming an entry means changing the strings compared here and in DrumArt::Sound.
 */
#include "minigames/fidget/drum/drum_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/fidget/drum/camera_manager.h"
#include "minigames/fidget/drum/collision_tool.h"
#include "minigames/fidget/drum/drum_art.h"
#include "minigames/fidget/drum/touchable.h"
#include "shell/play_area.h"
#include "shell/scenes.h"

namespace Tranquo::MiniGame::Drum {
namespace {

engine::Color ShellColor(const std::string& name) {
  if (name == "Snare") return engine::Color::FromRGB(0xE8EAF2);
  if (name == "TomHigh") return engine::Color::FromRGB(0xE0344C);
  if (name == "TomMid") return engine::Color::FromRGB(0xE0344C);
  return engine::Color::FromRGB(0xC22640);  // the floor tom
}

// The three cymbals share gold; the toms are not listed and take the last colour.
engine::Color SparkColor(const std::string& name) {
  if (name == "Crash" || name == "Ride" || name == "HiHat") return engine::Color::FromRGB(0xFFD95C);
  if (name == "Kick") return engine::Color::FromRGB(0x7FA8FF);
  if (name == "Snare") return engine::Color::FromRGB(0xFFFFFF);
  return engine::Color::FromRGB(0xFF7A8C);
}

// Nothing here emits by itself: looping and playing on awake are off and the steady rate is zero,
// so each Play gives one burst of 16 sparks.
engine::ParticleSystem* MakeSparks(engine::Engine& engine, engine::GameObject& parent, const std::string& name) {
  engine::GameObject* g = engine.CreateObject(name + "Sparks", &parent);
  auto* ps = g->AddComponent<engine::ParticleSystem>();
  ps->sprite = DrumArt::Get().Spark();
  ps->main.duration = 0.3f;
  ps->main.loop = false;
  ps->main.playOnAwake = false;
  ps->main.startLifetime = engine::MinMaxCurve(0.35f, 0.6f);
  ps->main.startSpeed = engine::MinMaxCurve(3.0f, 7.0f);
  ps->main.startSize = engine::MinMaxCurve(0.25f, 0.55f);
  ps->main.startRotation = engine::MinMaxCurve(0.0f, 90.0f);
  const engine::Color c = SparkColor(name);
  ps->main.startColor = engine::MinMaxGradient(c, engine::Color::White());
  ps->main.gravityModifier = 0.4f;
  // In world space, sparks already flying stay put when the object is moved to the next touch
  // point.
  ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {engine::ParticleBurst{0.0f, 16, 1, 0.01f}};
  ps->shape.shapeType = engine::ParticleSystemShapeType::Circle;
  ps->shape.radius = 0.25f;
  ps->limitVelocityOverLifetime.enabled = true;
  ps->limitVelocityOverLifetime.drag = 3.0f;
  ps->rotationOverLifetime.enabled = true;
  ps->rotationOverLifetime.angularVelocity = engine::MinMaxCurve(-240.0f, 240.0f);
  ps->colorOverLifetime.enabled = true;
  // White leaves the start colour unchanged; alpha holds for the first 60 percent of a spark's
  // life and then fades to zero.
  ps->colorOverLifetime.color = engine::Gradient({{0.0f, engine::Color::White()}, {0.6f, engine::Color::White()},
                                                  {1.0f, engine::Color::White().WithAlpha(0.0f)}});
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.size = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.3f);
  ps->renderer.blendMode = engine::BlendMode::Additive;
  // Above the cymbals' order of 4, so sparks draw over the whole kit.
  ps->sortingOrder = 20;
  return ps;
}

}  // namespace

void BuildDrumScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  auto& art = DrumArt::Get();

  engine::GameObject* rig = scene.CreateObject("DrumCamera");
  rig->SetTag("MainCamera");
  rig->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* cam = rig->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = engine::Color::FromRGB(0x24163F);

  engine::GameObject* rug = scene.CreateObject("Stage");
  rug->transform().SetPosition({0.0f, 0.0f, 5.0f});
  // The rug is 19.2 units high, just the view's height of 2 * 9.6. Scaling it by 1.08 adds about
  // 0.77 units at top and bottom, so a shaking camera does not look past those edges.
  rug->transform().SetLocalScale({1.08f, 1.08f, 1.0f});
  auto* floor = rug->AddComponent<engine::SpriteRenderer>();
  floor->sprite = art.Rug();
  floor->sortingOrder = -10;

  engine::GameObject* managerObject = scene.CreateObject("DrumManager");
  auto* shaker = managerObject->AddComponent<CameraManager>();
  shaker->myCamera = cam;
  auto* touchable = managerObject->AddComponent<Touchable>();
  touchable->cameraManager = shaker;
  touchable->planePoint = {0.0f, 0.0f, -1.0f};  // just in front of the kit, so the sparks show over it

  engine::GameObject* kit = scene.CreateObject("Kit");
  // The kit keeps inside the play area, below the home bar; the shake moves the camera, not the kit.
  auto* fit = kit->AddComponent<FitInPlayArea>();
  // The hi-hat reaches x = -5.1 and the ride x = 5.1, so the box leaves 0.2 units at each side.
  // Moving or enlarging an outer instrument means adjusting it.
  fit->boxMin = {-5.3f, -7.1f};
  fit->boxMax = {5.3f, 6.9f};
  fit->topRoom = 2.3f;
  fit->bottomRoom = 0.2f;
  for (const InstrumentLayout& kind : kInstruments) {
    const std::string name = kind.name;
    engine::GameObject* g = engine.CreateObject(name, kit);
    g->transform().SetLocalPosition({kind.at.x, kind.at.y, 0.0f});
    auto* renderer = g->AddComponent<engine::SpriteRenderer>();
    if (name == "Kick") {
      renderer->sprite = art.BassFront(kind.radius);
      renderer->sortingOrder = 1;
    } else if (kind.cymbal) {
      renderer->sprite = art.Cymbal(name, kind.radius, name == "HiHat");
      renderer->sortingOrder = 4;  // cymbals hang above the drums
    } else {
      renderer->sprite = art.DrumTop(name, ShellColor(name), kind.radius);
      renderer->sortingOrder = 2;
    }
    // Cymbals stand nearer the eye, so where one overlaps a drum the finger finds the cymbal.
    if (kind.cymbal) g->transform().SetLocalPosition({kind.at.x, kind.at.y, -0.2f});
    // Slightly smaller than the drawn disc, so a touch on the outermost rim does not count: the
    // kick's 2.3 becomes 2.185.
    g->AddComponent<engine::CircleCollider2D>()->SetRadius(kind.radius * 0.95f);
    auto* tool = g->AddComponent<CollisionTool>();
    tool->instrument = g;
    if (kind.cymbal) {
      tool->isRotaion = true;
      // A tip towards the player (a turn about the view axis alone shows nothing on a round
      // plate), with a little twist.
      tool->target = {kCymbalTip, 0.0f, name == "Ride" ? -14.0f : 14.0f};
      tool->time = 0.06f;
      tool->typeEase = engine::Ease::OutQuad;
    } else {
      tool->isScale = true;
      // The kick swells while the other drums shrink. These are absolute local scales, which works
      // because every instrument rests at scale 1 and gets its size from its sprite's pixels per
      // unit.
      tool->target = name == "Kick" ? glm::vec3(1.1f, 1.1f, 1.0f) : glm::vec3(0.9f, 0.9f, 1.0f);
      tool->time = 0.05f;
      tool->typeEase = engine::Ease::OutBack;
    }
    // Asking for the sound here synthesises it while the scene is built, so the first hit does not
    // wait for it.
    tool->clipCollision = art.Sound(name);
    // Parented to the kit rather than to the instrument, so a punch does not scale or turn the
    // sparks' object.
    tool->effect = MakeSparks(engine, *kit, name);
  }
}

void Register() { SceneRegistry::Add(kSceneName, BuildDrumScene); }

}  // namespace Tranquo::MiniGame::Drum
