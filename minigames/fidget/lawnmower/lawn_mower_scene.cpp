/*
 * Builds the lawn-mowing scene wholly in code. Register files the builder under the scene's name,
 * and the builder then sets up camera, garden, lawn, mower, sign, engine sound and touch input.
 * The camera looks straight down, so x runs across the screen and z up it, and the flat sprites
 * are layered by sorting order. The touch handler is wired last because it is given the camera and
 * the mower made before it.
 */
#include "minigames/fidget/lawnmower/lawn_mower_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "minigames/fidget/lawnmower/lawn_mower.h"
#include "minigames/fidget/lawnmower/lawn_mower_art.h"
#include "shell/kit/scene_parts.h"
#include "shell/play_area.h"
#include "shell/scenes.h"

namespace Tranquo::MiniGame::CutTheGrass {
namespace {

// On the garden's middle line, 8 units down the screen from the view's centre at z 3.6.
const glm::vec3 kMowerStart{0.0f, 0.0f, -4.4f};

// The look and the turn are drawn inside the lambda, so they are picked anew each time it fills a
// tuft. The index range ends at looks.size(), one past the last look, so Range has to leave out
// its upper bound and Tufts() must not be empty.
engine::Template TuftTemplate() {
  return engine::Template("Grass", [](engine::GameObject& root) {
    const auto& looks = LawnMowerArt::Get().Tufts();
    auto* c = root.AddComponent<engine::SphereCollider>();
    c->SetRadius(kBladeRadius);
    // A trigger reports the overlap with the mower's box without blocking it.
    c->SetIsTrigger(true);
    auto* grass = root.AddComponent<Grass>();
    // Each tuft turned its own way, so the lawn has no pattern.
    const auto& look = looks[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(looks.size())))];
    grass->look = Kit::FlatSprite(root, "Look", look, {0.0f, 0.0f, 0.0f}, 1, engine::Random::Range(0.0f, 360.0f));
  });
}

// Makes the spray of cut grass and leaves it idle: it neither loops nor plays on awake, so the
// mower has to start it through effectGrass.
engine::ParticleSystem* Clippings(engine::GameObject& parent) {
  engine::GameObject* g = engine::Engine::Get().CreateObject("EffectGrass", &parent);
  g->transform().SetLocalPosition({0.85f, 0.8f, 0.5f});
  // Turns the emitter's forward from z to x, so the clippings fly out at the mower's right side.
  g->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  auto* p = g->AddComponent<engine::ParticleSystem>();
  p->main.duration = 0.2f;
  p->main.loop = false;
  p->main.playOnAwake = false;
  p->main.startLifetime = {0.35f, 0.7f};
  p->main.startSpeed = {1.5f, 3.5f};
  p->main.startSize = {0.16f, 0.32f};
  p->main.startColor = {engine::Color::FromRGB(0x8BE060), engine::Color::FromRGB(0x4FB23A)};
  // In world space the thrown clippings stay behind where they fell while the mower drives on.
  p->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  // With no steady rate, the burst below is the sole source of particles.
  p->emission.rateOverTime = 0.0f;
  p->emission.bursts = {engine::ParticleBurst{0.0f, 6, 1, 0.01f}};
  p->shape.shapeType = engine::ParticleSystemShapeType::Cone;
  p->shape.angle = 35.0f;
  p->shape.radius = 0.1f;
  p->colorOverLifetime.enabled = true;
  p->colorOverLifetime.color = engine::Gradient(engine::Color::White(), engine::Color::White().WithAlpha(0.0f));
  p->sprite = LawnMowerArt::Get().Clipping();
  // Top of the scene's layers: ground 0, tufts 1, tyres 4, deck 5, sign board 6, its number 7,
  // clippings 8. The mower therefore passes beneath the sign.
  p->sortingOrder = 8;
  return p;
}

// Puts movement, collider and rigidbody on the root and the pictures on children, then returns the
// mower component for the touch handler.
CuttingMachines* BuildMower(engine::Scene& scene) {
  auto& art = LawnMowerArt::Get();
  engine::Engine& engine = engine::Engine::Get();
  engine::GameObject* root = scene.CreateObject("LawnMower");
  root->transform().SetPosition(kMowerStart);
  auto* mower = root->AddComponent<CuttingMachines>();
  // The whole mower, handle and all, keeps above the banner and below the home bar.
  auto* keep = root->AddComponent<KeepInPlayArea>();
  keep->onGround = true;
  keep->margins = {1.0f, 1.0f, 1.6f, 2.6f};
  auto* body = root->AddComponent<engine::Rigidbody>();
  // Kinematic and free of gravity, so the mower goes where code puts it. The tufts carry no body,
  // which makes this the one rigidbody of a mower and tuft pair.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  auto* box = root->AddComponent<engine::BoxCollider>();
  // Spans z from -0.27 to 0.93, just enclosing the axles at -0.2 and 0.85. Across it reaches 0.65
  // to each side, a little inside the wheels at 0.8.
  box->SetCenter({0.0f, 0.0f, 0.33f});
  box->SetSize({1.3f, 1.0f, 1.2f});

  // The wheels turn on axles of their own; the tyres lie under the deck.
  const glm::vec3 wheelAt[] = {{-0.8f, 0.3f, 0.85f}, {0.8f, 0.3f, 0.85f}, {-0.8f, 0.3f, -0.2f}, {0.8f, 0.3f, -0.2f}};
  int n = 0;
  for (const glm::vec3& at : wheelAt) {
    engine::GameObject* axle = engine.CreateObject("Wheel" + std::to_string(++n), root);
    axle->transform().SetLocalPosition(at);
    auto* wheel = axle->AddComponent<Wheel>();
    mower->wheels.emplace_back(wheel);
    // The tyre hangs on the root beside its axle, not under it, so the flat picture does not tip
    // over as the axle turns. TyreLook gets the wheel and the tread steps to show the turning
    // instead.
    engine::SpriteRenderer* tyre = Kit::FlatSprite(*root, "Tyre" + std::to_string(n), art.Tyres().front(), at, 4);
    auto* look = tyre->gameObject().AddComponent<TyreLook>();
    look->wheel = wheel;
    look->tyre = tyre;
    look->steps = art.Tyres();
  }
  // The body hops along its own forward (the chassis lies flat, so its up is the mower's front).
  engine::GameObject* chassis = engine.CreateObject("Chassis", root);
  chassis->transform().SetLocalPosition({0.0f, 0.6f, 0.0f});
  chassis->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  engine::GameObject* deck = engine.CreateObject("Body", chassis);
  auto* deckRenderer = deck->AddComponent<engine::SpriteRenderer>();
  deckRenderer->sprite = art.Deck();
  deckRenderer->sortingOrder = 5;
  // Sits on the deck's own object, so moving that leaves the collider and wheels, which hang on
  // the root, in place.
  mower->bodyCuttingMachies = deck->AddComponent<BodyCuttingMachies>();
  mower->effectGrass = Clippings(*root);
  return mower;
}

void BuildSign(engine::Scene& scene) {
  engine::GameObject* signObject = scene.CreateObject("TextAcreage");
  signObject->transform().SetPosition({4.65f, 0.0f, 10.4f});
  Kit::FlatSprite(*signObject, "Board", LawnMowerArt::Get().Sign(), {0.0f, -0.2f, 0.0f}, 6);
  engine::GameObject* number = engine::Engine::Get().CreateObject("TextScore", signObject);
  number->transform().SetLocalPosition({0.3f, 0.0f, 0.2f});
  // Tips the text flat to face the camera overhead; unturned it would stand on edge.
  number->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  auto* text = number->AddComponent<engine::TextMesh>();
  text->text = "0";
  text->fontSize = 13;
  text->characterSize = 0.55f;
  text->anchor = engine::TextAnchor::MiddleCenter;
  text->alignment = engine::TextAlignment::Center;
  text->fontStyle = engine::FontStyle::Bold;
  text->color = engine::Color::FromRGB(0x5A3414);
  text->sortingOrder = 7;
  signObject->AddComponent<TextAcreage>()->textScore = text;
}

}  // namespace

void BuildLawnMowerScene(engine::Scene& scene) {
  auto& art = LawnMowerArt::Get();

  engine::GameObject* camObject = scene.CreateObject("LawnMowerCamera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 20.0f, kViewCentreZ});
  camObject->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 10.5f;
  cam->backgroundColor = engine::Color::FromRGB(0x6B4A34);

  scene.CreateObject("LawnMowerGameManager")->AddComponent<LawnMowerGameManager>();

  engine::GameObject* garden = scene.CreateObject("Garden");
  // Centred on the same z as the camera, so the picture fills the view evenly.
  Kit::FlatSprite(*garden, "Ground", art.Garden(), {0.0f, -1.5f, kViewCentreZ}, 0);

  // The lawn: laid out here, carried (and sunk and raised) by the grass manager's object.
  engine::GameObject* lawn = scene.CreateObject("GrassManager");
  lawn->AddComponent<GrassManager>();
  auto* layout = lawn->AddComponent<SpawGrass>();
  // The template has to be set before SpawGlass lays out the tufts from it.
  layout->grassPrefabs = TuftTemplate();
  layout->SpawGlass();

  CuttingMachines* mower = BuildMower(scene);
  BuildSign(scene);

  engine::GameObject* soundObject = scene.CreateObject("SoundLawnMower");
  auto* source = soundObject->AddComponent<engine::AudioSource>();
  source->clip = art.Engine();
  source->loop = true;
  source->volume = kQuietVolume;
  soundObject->AddComponent<SoundLawnMower>()->audioSource = source;

  engine::GameObject* touchObject = scene.CreateObject("TouchBackground");
  auto* touch = touchObject->AddComponent<TouchBackground>();
  touch->mainCamera = cam;
  touch->cuttingMachines = mower;
}

// Has to run before the scene is asked for by name.
void Register() { SceneRegistry::Add(kSceneName, BuildLawnMowerScene); }

}  // namespace Tranquo::MiniGame::CutTheGrass
