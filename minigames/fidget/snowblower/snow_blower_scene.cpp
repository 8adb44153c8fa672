/*
 * Builds the snow-blower scene object by object and registers the builder under the scene's name.
 * BuildSnowBlowerScene works in order of need: camera, manager and blower exist before the snow,
 * the grid, the touch handler and the button that are handed pointers to them. Each helper in the
 * unnamed namespace sets up one part and, where the caller still has to wire it, returns its main
 * component. The world lies flat in x and z with y as height, so everything is laid out for a
 * camera that looks straight down.
 */
#include "minigames/fidget/snowblower/snow_blower_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/factory.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minigames/fidget/snowblower/snow_blower.h"
#include "minigames/fidget/snowblower/snow_blower_art.h"
#include "shell/kit/scene_parts.h"
#include "shell/play_area.h"
#include "shell/scenes.h"
#include "shell/settings/settings_art.h"

namespace Tranquo::MiniGame::SnowBlower {
namespace {

// The blanket reaches from z = 0.1 - 2.8 = -2.7 up to 2.9, so the blower starts below the lawn.
// Its track point, 0.45 further ahead at z = -2.95, is off the snow too, and nothing is wiped
// before the blower moves.
const glm::vec3 kBlowerStart{0.0f, 0.0f, -3.4f};
const glm::vec3 kGridStart{2.25f, 0.0f, -2.15f};
constexpr float kSnowCentreZ = 0.1f;
constexpr float kSnowSize = 5.6f;  // world units the painted blanket spans

// A puff of snow thrown along the object's +z.
engine::ParticleSystem* Spray(engine::GameObject& parent, std::string name, glm::vec3 local, float yaw, float angle,
                              engine::MinMaxCurve speed, int count) {
  // A child of the parent, so the place and yaw given here are relative to it and the spray turns
  // with the blower.
  engine::GameObject* g = engine::Engine::Get().CreateObject(std::move(name), &parent);
  g->transform().SetLocalPosition(local);
  g->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
  auto* p = g->AddComponent<engine::ParticleSystem>();
  // One short shot that waits for Play instead of firing when the scene opens.
  p->main.duration = 0.25f;
  p->main.loop = false;
  p->main.playOnAwake = false;
  p->main.startLifetime = {0.35f, 0.7f};
  p->main.startSpeed = speed;
  p->main.startSize = {0.18f, 0.4f};
  p->main.startColor = {engine::Color::FromRGB(0xC9DDF5), engine::Color::White()};
  // In world space, flakes already thrown stay where they are while the blower drives on; in local
  // space they would be dragged along with it.
  p->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  // With no steady rate, the flakes come from the burst entry alone, so one Play gives one puff.
  p->emission.rateOverTime = 0.0f;
  p->emission.bursts = {engine::ParticleBurst{0.0f, count, 2, 0.08f}};
  p->shape.shapeType = engine::ParticleSystemShapeType::Cone;
  p->shape.angle = angle;
  p->shape.radius = 0.08f;
  p->colorOverLifetime.enabled = true;
  p->colorOverLifetime.color = engine::Gradient(engine::Color::White(), engine::Color::White().WithAlpha(0.0f));
  p->sprite = SnowBlowerArt::Get().Flake();
  p->sortingOrder = 8;
  return p;
}

// Snowflakes settling over the lawn when a round starts.
engine::ParticleSystem* Flurry(engine::Scene& scene, std::string name, std::uint32_t seed) {
  engine::GameObject* g = scene.CreateObject(std::move(name));
  g->transform().SetPosition({0.0f, 0.5f, 0.1f});
  g->transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});  // up towards the camera
  auto* p = g->AddComponent<engine::ParticleSystem>();
  p->main.duration = 0.5f;
  p->main.loop = false;
  p->main.playOnAwake = false;
  p->main.startLifetime = {0.6f, 1.2f};
  p->main.startSpeed = {0.1f, 0.5f};
  p->main.startSize = {0.1f, 0.26f};
  p->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  p->emission.rateOverTime = 0.0f;
  p->emission.bursts = {engine::ParticleBurst{0.0f, 30, 1, 0.01f}};
  p->shape.shapeType = engine::ParticleSystemShapeType::Box;
  // After the turn above, the box's x and y lie flat over the lawn and its thin side points up. At
  // 5 x 5 it stays a little inside the 5.6 blanket.
  p->shape.boxSize = {5.0f, 5.0f, 0.1f};
  p->colorOverLifetime.enabled = true;
  // Each flake fades in over the first 30 per cent of its life and out over the rest, so none pops
  // into view or vanishes at once. One that lives 1 s is fully white at 0.3 s.
  p->colorOverLifetime.color = engine::Gradient({{0.0f, engine::Color::White().WithAlpha(0.0f)},
                                                 {0.3f, engine::Color::White()},
                                                 {1.0f, engine::Color::White().WithAlpha(0.0f)}});
  p->sprite = SnowBlowerArt::Get().Flake();
  // The two flurries share place and settings, so different seeds are what keeps their flakes from
  // falling on the same spots.
  p->randomSeed = seed;
  p->sortingOrder = 9;
  return p;
}

// Makes the root with its sprite, collider, sprays and track point, and returns the component the
// rest of the scene is wired to. BuildSnow looks for the track child, so this has to run first.
SnowBlower* BuildBlower(engine::Scene& scene) {
  auto& art = SnowBlowerArt::Get();
  engine::GameObject* root = scene.CreateObject("SnowBlower");
  root->transform().SetPosition(kBlowerStart);
  auto* blower = root->AddComponent<SnowBlower>();
  // The whole blower, handle and all, keeps above the banner and below the home bar.
  auto* keep = root->AddComponent<KeepInPlayArea>();
  keep->onGround = true;
  keep->margins = {0.8f, 0.8f, 1.0f, 1.3f};
  Kit::FlatSprite(*root, "Body", art.Blower(), {0.0f, 0.3f, 0.0f}, 5);
  auto* body = root->AddComponent<engine::Rigidbody>();
  // Contacts and gravity do not move a kinematic body; its movement comes from code.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  auto* box = root->AddComponent<engine::BoxCollider>();
  // The box runs from z = 0.35 - 0.45 = -0.1 to 0.8, so it covers the front of the machine and
  // leaves the handle behind it out.
  box->SetCenter({0.0f, 0.0f, 0.35f});
  box->SetSize({1.3f, 1.0f, 0.9f});
  // Turned 70 degrees away from the front, with a narrow cone and high speed, the first spray is a
  // jet to the side. The second faces forward, wide and slow, as a loose cloud at the auger.
  blower->effectSnow1 = Spray(*root, "EffectSnow1", {0.35f, 0.6f, 0.2f}, 70.0f, 14.0f, {3.0f, 5.0f}, 14);
  blower->effectSnow2 = Spray(*root, "EffectSnow2", {0.0f, 0.6f, 0.8f}, 0.0f, 55.0f, {0.8f, 1.8f}, 10);

  // The point under the auger that wipes the snow off.
  engine::GameObject* track = engine::Engine::Get().CreateObject("Track", root);
  track->transform().SetLocalPosition({0.0f, -0.5f, 0.45f});
  return blower;
}

// The snowy lawn: its own copy of the painted blanket, so the track wiped into it is this
// visit's only.
SnowTrack* BuildSnow(engine::GameObject& ground, SnowBlower& blower) {
  const engine::SpritePtr& art = SnowBlowerArt::Get().Snow();
  const engine::TexturePtr& painted = art->texture();
  engine::TexturePtr texture = engine::Texture::FromPixels(painted->width(), painted->height(), painted->pixels());
  engine::SpritePtr sprite = engine::Sprite::Create(texture, {0.5f, 0.5f}, art->pixelsPerUnit());
  sprite->name = "SnowBlanket";
  engine::SpriteRenderer* snow = Kit::FlatSprite(ground, "Snow", sprite, {0.0f, -0.8f, kSnowCentreZ}, 1);
  auto* trail = snow->gameObject().AddComponent<SnowTrack>();
  // Takes the same texture the sprite was made from, so what is wiped here is what the renderer
  // shows.
  trail->snow = std::make_shared<engine::PaintableSprite>(texture);
  // Centre and size are world x and z and must agree with where the sprite lies, or the wiped
  // track would run beside the blower.
  trail->snow->centre = {0.0f, kSnowCentreZ};
  trail->snow->size = {kSnowSize, kSnowSize};
  // Found by name, so the string must match the child made in BuildBlower; when there is none the
  // tool stays null.
  trail->tool = blower.transform().Find("Track") ? &blower.transform().Find("Track")->gameObject() : nullptr;
  trail->time = kTrackKept;
  return trail;
}

void BuildButton(engine::Engine& engine, SnowBlowerGameManager& manager) {
  using namespace engine::ui;
  engine::GameObject* canvas = CreateCanvas(engine, "SnowBlowerCanvas", 10);
  Button* b = CreateButton(*canvas, "ButtonNewGame", "New Snow", Place::At({0.5f, 0.0f}, {520, 150}, {0, 250}),
                           engine::Color::FromRGB(0x5AA9F0), 60.0f);
  // The glossy icy face with snow heaped on top, a white label with a soft shade, and a slow
  // breathing pulse that draws the eye once the yard is clear.
  if (auto* face = b->GetComponent<Image>()) {
    face->sprite = SnowBlowerArt::Get().ButtonFace();
    face->type = Image::Type::Sliced;
    face->color = engine::Color::White();
  }
  Text* label = b->GetComponentInChildren<Text>(true);
  label->color = engine::Color::White();
  label->outlineColor = engine::Color(0.05f, 0.2f, 0.5f, 0.6f);
  label->outlineWidth = 3.0f;
  Tranquo::Settings::TermText::Show(label->gameObject(), "snowblower.newgame");
  // Endless yo-yo of 0.7 s each way, so one full breath takes 1.4 s.
  engine::DOScale(b->transform(), 1.06f, 0.7f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
  auto* newGame = b->gameObject().AddComponent<ButtonNewGame>();
  newGame->button = b;
  // The callback holds only a weak handle, so a click after the manager is gone does nothing.
  engine::Weak<SnowBlowerGameManager> self(&manager);
  newGame->newGame = [self] {
    if (auto* m = self.get()) m->Init();
  };
  manager.buttonNewGame = newGame;
  newGame->SetActive(false);  // shown once most of the snow is cleared
}

// Sets the size and leaves the wall at the origin; Borders receives all four walls together with
// the camera.
engine::GameObject* Wall(engine::Scene& scene, std::string name, glm::vec3 size) {
  engine::GameObject* g = scene.CreateObject(std::move(name));
  g->AddComponent<engine::BoxCollider>()->SetSize(size);
  return g;
}

}  // namespace

void BuildSnowBlowerScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  auto& art = SnowBlowerArt::Get();

  engine::GameObject* camObject = scene.CreateObject("SnowBlowerCamera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 10.0f, 0.0f});
  camObject->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  // Half the visible height: 10 units of z are in view, the same as the height of the yard
  // picture.
  cam->orthographicSize = 5.0f;
  cam->backgroundColor = engine::Color::FromRGB(0x3F5F4A);

  engine::GameObject* managerObject = scene.CreateObject("SnowBlowerGameManager");
  auto* manager = managerObject->AddComponent<SnowBlowerGameManager>();

  engine::GameObject* ground = scene.CreateObject("Yard");
  // Heights rise from the yard at -1 over the snow at -0.8 to the blower's body at 0.3, each
  // nearer the camera than the one before.
  Kit::FlatSprite(*ground, "Ground", art.Yard(), {0.0f, -1.0f, 0.0f}, 0);
  SnowBlower* blower = BuildBlower(scene);
  manager->trailRenderer = BuildSnow(*ground, *blower);
  manager->effectInits = {Flurry(scene, "EffectInit1", 11), Flurry(scene, "EffectInit2", 12)};

  engine::GameObject* grid = scene.CreateObject("Trigger");
  auto* trigger = grid->AddComponent<Trigger>();
  trigger->x = kGridX;
  trigger->z = kGridZ;
  trigger->posStart = kGridStart;
  trigger->delta = kGridDelta;
  trigger->snowBlower = blower;
  trigger->sphereTriggerPrefabs = engine::Template("SphereTrigger", [](engine::GameObject& root) {
    auto* c = root.AddComponent<engine::SphereCollider>();
    // Radius 0.3 at a spacing of 0.5 makes neighbours in a row overlap by 0.1, so there is no gap
    // between them.
    c->SetRadius(kSphereRadius);
    c->SetIsTrigger(true);
    root.AddComponent<SphereTrigger>();
  });

  engine::GameObject* bordersObject = scene.CreateObject("Borders");
  auto* borders = bordersObject->AddComponent<Borders>();
  borders->myCamera = cam;
  // At 12 units the walls are longer than the 10-unit view.
  borders->borderBottom = Wall(scene, "BorderBottom", {12.0f, 2.0f, 0.4f});
  borders->borderTop = Wall(scene, "BorderTop", {12.0f, 2.0f, 0.4f});
  borders->borderLeft = Wall(scene, "BorderLeft", {0.4f, 2.0f, 12.0f});
  borders->borderRight = Wall(scene, "BorderRight", {0.4f, 2.0f, 12.0f});

  engine::GameObject* soundObject = scene.CreateObject("SoundSnowBlower");
  auto* machine = soundObject->AddComponent<engine::AudioSource>();
  machine->clip = art.Engine();
  machine->loop = true;
  machine->volume = 0.45f;
  // A second source, so blowing and start-up sounds can play over the engine loop without cutting
  // it off.
  auto* effect = soundObject->AddComponent<engine::AudioSource>();
  effect->playOnAwake = false;
  effect->volume = 0.8f;
  auto* sound = soundObject->AddComponent<SoundSnowBlower>();
  sound->audioMachine = machine;
  sound->audioEffect = effect;
  sound->clipBlower = art.Blowing();
  sound->clipInit = art.StartUp();

  engine::GameObject* touchObject = scene.CreateObject("TouchBackground");
  auto* touch = touchObject->AddComponent<TouchBackground>();
  touch->snowBlower = blower;
  touch->mainCamera = cam;

  BuildButton(engine, *manager);
}

void Register() { SceneRegistry::Add(kSceneName, BuildSnowBlowerScene); }

}  // namespace Tranquo::MiniGame::SnowBlower
