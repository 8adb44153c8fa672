/*
 * Builds the whole melon scene in code: camera and cloth, plate, slice, manager with its juice
 * burst, seeds, and the hand that shows where to tap. Positions derive from kSliceTop and
 * kPlateTop, so the art, the colliders and the camera framing move together. The seeds start as
 * static bodies in the slice and the plate waits below to catch them. Register ties the builder to
 * the scene's name; the objects are made when the builder is called.
 */
#include "minigames/fidget/watermelonseeds/seeds_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/fidget/watermelonseeds/seeds.h"
#include "minigames/fidget/watermelonseeds/seeds_art.h"
#include "shell/kit/hint_hand.h"
#include "shell/kit/scene_parts.h"
#include "shell/play_area.h"
#include "shell/scenes.h"

namespace Tranquo::MiniGame::WatermelonSeeds {
namespace {

using engine::Color;

// The vertical range the camera has to frame: 2.4 down to -6.9, from just above the cut to below
// the plate.
constexpr float kContentTop = kSliceTop + 0.4f;
constexpr float kContentBottom = kPlateTop - 0.9f;

// Where the seeds sit in the slice: three rings round the middle of the cut, each seed pointing
// its narrow end at the middle.
struct SeedPlace {
  // World units from the middle of the cut.
  float radius;
  float degrees;  // below the cut: 180 is the left end, 270 straight down
};
// The rings hold 4, 6 and 4 seeds, which must add up to kSeedCount: a missing entry would be
// zero-filled and put a seed on the cut itself. The closest neighbours are on the inner ring, 35
// degrees or about 0.96 units apart, so tap circles of radius 0.3 do not overlap. The outer seeds
// end near 4.03 units, inside the flesh, which reaches 4.46.
constexpr SeedPlace kPlaces[kSeedCount] = {
    {1.6f, 215.0f}, {1.6f, 250.0f}, {1.6f, 290.0f}, {1.6f, 325.0f},                                    //
    {2.75f, 200.0f}, {2.75f, 228.0f}, {2.75f, 256.0f}, {2.75f, 284.0f}, {2.75f, 312.0f}, {2.75f, 340.0f},  //
    {3.75f, 222.0f}, {3.75f, 250.0f}, {3.75f, 290.0f}, {3.75f, 318.0f},
};

}  // namespace

void BuildWatermelonSeedsScene(engine::Scene& scene) {
  engine::Engine& e = engine::Engine::Get();
  SeedsArt& art = SeedsArt::Get();

  engine::GameObject* camObject = scene.CreateObject("SeedsCamera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = Color::FromRGB(0xC9EBD2);
  auto* view = camObject->AddComponent<CentreInPlayArea>();
  view->camera = cam;
  view->contentTop = kContentTop;
  view->contentBottom = kContentBottom;
  // A child of the camera, so it stays behind the view when the camera moves. The camera is at z =
  // -10, so the local z of 10 puts the cloth at world z = 0, and sorting order -20 keeps it behind
  // the other sprites.
  engine::GameObject* cloth = e.CreateObject("Cloth", camObject);
  cloth->transform().SetLocalPosition({0.0f, 0.0f, 10.0f});
  Kit::AddSprite(*cloth, art.Backdrop(), -20);

  // The plate catches the seeds.
  engine::GameObject* plate = scene.CreateObject("Plate");
  // The sprite's centre is 0.2 below kPlateTop. The box is 0.05 above that centre and 0.3 high, so
  // its upper face is at -6.2 + 0.05 + 0.15 = -6.0, exactly kPlateTop.
  plate->transform().SetPosition({0.0f, kPlateTop - 0.2f, 0.0f});
  Kit::AddSprite(*plate, art.Plate(), -5);
  auto* plateBody = plate->AddComponent<engine::Rigidbody2D>();
  plateBody->SetBodyType(engine::RigidbodyType2D::Static);
  auto* plateBox = plate->AddComponent<engine::BoxCollider2D>();
  plateBox->SetSize({8.6f, 0.3f});
  plateBox->SetOffset({0.0f, 0.05f});
  for (float x : {-4.6f, 4.6f}) {
    // The plate's raised rim keeps seeds from rolling off.
    auto* rim = plate->AddComponent<engine::BoxCollider2D>();
    // Each rim reaches 0.4 units above the plate's surface. The gap between box and rim is 0.15
    // units, too narrow for a seed collider 0.6 across.
    rim->SetSize({0.3f, 0.6f});
    rim->SetOffset({x, 0.3f});
  }

  engine::GameObject* slice = scene.CreateObject("Slice");
  // The slice's pivot is the middle of its cut, so this puts the cut at kSliceTop, the same point
  // the seeds are laid out around.
  slice->transform().SetPosition({0.0f, kSliceTop, 0.0f});
  Kit::AddSprite(*slice, art.Slice(), 0);

  engine::GameObject* managerObject = scene.CreateObject("SeedsManager");
  auto* manager = managerObject->AddComponent<SeedsManager>();
  manager->soundEndRound = art.Cheer();

  // The burst of juice at the round's end.
  engine::GameObject* burstObject = scene.CreateObject("ParticleEndRound");
  // About the middle of the slice's height, and at z = -1 a little nearer to the camera.
  burstObject->transform().SetPosition({0.0f, kSliceTop - 2.2f, -1.0f});
  auto* burst = burstObject->AddComponent<engine::ParticleSystem>();
  burst->main.loop = false;
  burst->main.playOnAwake = false;
  burst->main.duration = 0.8f;
  burst->main.startLifetime = engine::MinMaxCurve(0.8f, 1.5f);
  burst->main.startSpeed = engine::MinMaxCurve(4.0f, 10.0f);
  burst->main.startSize = engine::MinMaxCurve(0.25f, 0.6f);
  burst->main.startColor = engine::MinMaxGradient(Color::FromRGB(0xFF4F70), Color::FromRGB(0xFFC2CF));
  burst->main.gravityModifier = 1.2f;
  burst->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  // No steady stream: the drops come from the single burst of 60 at time 0.
  burst->emission.rateOverTime = 0.0f;
  burst->emission.bursts = {engine::ParticleBurst{0.0f, 60, 1, 0.01f}};
  burst->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
  burst->shape.radius = 1.5f;
  burst->sprite = art.Droplet();
  burst->sortingOrder = 30;
  // Switched off until the end of a round, so the object has to be active before the burst can be
  // seen.
  burstObject->SetActive(false);
  manager->particleEndRound = burst;

  const auto& pops = art.SeedPops();
  Seed* first = nullptr;
  for (int i = 0; i < kSeedCount; ++i) {
    const SeedPlace& place = kPlaces[i];
    // Polar to world: seed 0 at 1.6 units and 215 degrees lands at about (-1.31, 1.08). The turn
    // below adds 90 because an unturned sprite points up: a seed at 270, straight under the
    // middle, gets 360 and stays upright, while one at 180 gets 270 and points right.
    const float a = glm::radians(place.degrees);
    const glm::vec3 at{place.radius * std::cos(a), kSliceTop + place.radius * std::sin(a), 0.0f};
    engine::GameObject* g = scene.CreateObject("Seed_" + std::to_string(i));
    g->transform().SetPosition(at);
    // The narrow end (the sprite's up) points at the middle of the cut.
    g->transform().SetEulerAngles({0.0f, 0.0f, place.degrees + 90.0f});
    // Orders 5 to 7 lie above the slice at 0 and below the juice at 30 and the hand at 40.
    Kit::AddSprite(*g, art.Seed(), 5 + i % 3);
    auto* body = g->AddComponent<engine::Rigidbody2D>();
    // Static holds the seed in the slice and is also the state in which Knock accepts a tap. The
    // gravity scale has no effect until the body is made to move.
    body->SetBodyType(engine::RigidbodyType2D::Static);
    body->SetGravityScale(2.0f);
    auto* collider = g->AddComponent<engine::CircleCollider2D>();
    // Wider than the painted seed, which makes it easier to hit. The same circle is what lands on
    // the plate.
    collider->SetRadius(kSeedRadius);
    collider->SetSharedMaterial(engine::PhysicsMaterial2D{0.4f, 0.35f});
    auto* seed = g->AddComponent<Seed>();
    seed->rb = body;
    // Fourteen seeds share five clips in turn, so seeds 0 and 5 sound alike but consecutive ones
    // differ.
    seed->soundSeedFall = pops[static_cast<std::size_t>(i) % pops.size()];
    // Seed 6 is in the middle ring at 256 degrees, just left of straight down, a central spot for
    // the hand.
    if (i == 6) first = seed;
  }

  engine::GameObject* hint = scene.CreateObject("TapHint");
  // Until the first seed is knocked out, a hand bobs on it.
  auto* tapHint = hint->AddComponent<TapHint>();
  engine::GameObject* hand = e.CreateObject("Hand", hint);
  Kit::AddSprite(*hand, HintHandSprite(), 40);
  tapHint->hand = hand;
  tapHint->motion = TapHint::Motion::Bob;
  if (first) tapHint->follow = &first->gameObject();
  tapHint->rest = {0.05f, -0.05f, 0.0f};
  tapHint->depth = 0.25f;
  tapHint->squash = 0.0f;
  // The callback keeps a weak handle, not the raw pointer, because it may run after the seed is
  // gone. A vanished seed counts as finished, and that test has to come first so that IsFalling is
  // not called on null.
  engine::Weak<Seed> seed(first);
  tapHint->finished = [seed] { return !seed.get() || seed.get()->IsFalling(); };
}

void Register() { SceneRegistry::Add(kSceneName, BuildWatermelonSeedsScene); }

}  // namespace Tranquo::MiniGame::WatermelonSeeds
