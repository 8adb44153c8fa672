/*
 * Builds the whole scene in code and joins its components through their public fields. The camera
 * and the manager come first, since the manager's fields then carry the camera, the cleaner and
 * the button to whoever needs them. Everything lies flat in layers seen from above, and the
 * sorting orders go with them: parquet 0, specks 1, cleaner 3 to 5, cover 20. The builder only
 * sets things up; the running sound, the first cover slide and the spawning begin in the
 * components' own Start.
 */
#include "minigames/fidget/vacuumcleaner/vacuum_cleaner_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/factory.h"
#include "minigames/fidget/vacuumcleaner/vacuum_cleaner.h"
#include "minigames/fidget/vacuumcleaner/vacuum_cleaner_art.h"
#include "shell/kit/scene_parts.h"
#include "shell/play_area.h"
#include "shell/scenes.h"
#include "shell/settings/settings_art.h"

namespace Tranquo::MiniGame::VacuumCleaner {
namespace {

// The cleaner's parts, relative to the point the finger pushes (world units, z up the screen).
constexpr float kHeadZ = 1.6f;   // the mouth, ahead of the bag
constexpr float kJointZ = 1.15f; // where the bag and handle swing
// At y -5 the cleaner is one unit above kDustY, and its mouth starts at z -1.4.
const glm::vec3 kCleanerStart{0.0f, -5.0f, -3.0f};

engine::Template DustTemplate() {
  return engine::Template("Dust", [](engine::GameObject& root) {
    const auto& looks = VacuumCleanerArt::Get().Specks();
    auto* r = root.AddComponent<engine::SpriteRenderer>();
    // Mostly fluff and grit, now and then a crumb, a hair, lint or a scrap of paper.
    static constexpr int kWeights[] = {0, 0, 0, 2, 2, 2, 1, 1, 3, 4, 5};
    // The 11 is the table's length and has to follow it. Fluff and grit hold 3 of the 11 places
    // each, crumbs 2, the others 1; a draw of 6 gives kind 1, a crumb. The remainder keeps the
    // index inside the list should there be fewer looks than kinds.
    r->sprite = looks[static_cast<std::size_t>(kWeights[engine::Random::Range(0, 11)]) % looks.size()];
    r->sortingOrder = 1;
    auto* c = root.AddComponent<engine::SphereCollider>();
    c->SetRadius(0.09f);
    // As a trigger the speck only reports the overlap, which Dust handles, and does not push
    // against the mouth.
    c->SetIsTrigger(true);
    root.AddComponent<Dust>();
  });
}

// The root is the point the finger moves. Below it the crank carries handle and bag, while the
// mouth is a separate child, so the swing does not tilt the mouth or its collider.
void BuildCleaner(engine::Scene& scene, VacuumCleanerGameManager& manager) {
  auto& art = VacuumCleanerArt::Get();
  engine::Engine& engine = engine::Engine::Get();
  engine::GameObject* root = scene.CreateObject("VacuumCleaner");
  root->transform().SetPosition(kCleanerStart);
  auto* cleaner = root->AddComponent<VacuumCleaner>();
  // The mouth and the body keep above the banner (the handle may reach off the screen's bottom,
  // towards the player) and below the home bar.
  auto* keep = root->AddComponent<KeepInPlayArea>();
  keep->onGround = true;
  // The two 1.4 are half the head's width of 2.8 units, so the head can reach a side edge but not
  // cross it.
  keep->margins = {1.4f, 1.4f, 2.4f, kTopRoom};
  manager.vacuumCleaner = cleaner;

  engine::GameObject* crank = engine.CreateObject("Crankshaft", root);
  crank->transform().SetLocalPosition({0.0f, 0.0f, kJointZ});
  crank->AddComponent<Crankshaft>();
  // The handle's top lies 2 units below the joint, 0.85 below the root, while the bag reaches down
  // to 1.2. The bag's higher sorting order hides that overlap.
  Kit::FlatSprite(*crank, "Handle", art.Handle(), {0.0f, -0.2f, -2.0f}, 3);
  // The offset undoes kJointZ, so the bag is centred on the root and still turns about the joint.
  Kit::FlatSprite(*crank, "Body", art.Body(), {0.0f, 0.0f, -1.15f}, 4);

  engine::GameObject* head = engine.CreateObject("Mouth", root);
  head->transform().SetLocalPosition({0.0f, 0.0f, kHeadZ});
  Kit::FlatSprite(*head, "Head", art.Head(), {0.0f, 0.5f, 0.0f}, 5);
  auto* body = head->AddComponent<engine::Rigidbody>();
  // Kinematic and without gravity: the mouth goes where its parent goes and does not fall or get
  // knocked aside.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  auto* box = head->AddComponent<engine::BoxCollider>();
  // Nearly the outline of the head seen from above. The height of 2 matters as much: round y -5 it
  // reaches down to -6, which is kDustY. A flatter box would pass over the specks without touching
  // them.
  box->SetSize({2.7f, 2.0f, 1.0f});
  auto* mouth = head->AddComponent<VacuumCleanerMouth>();
  engine::GameObject* suction = engine.CreateObject("Suction", head);
  suction->transform().SetLocalPosition({0.0f, 0.0f, -0.05f});
  mouth->posSuction = suction;
}

void BuildButton(engine::Engine& engine, VacuumCleanerGameManager& manager) {
  using namespace engine::ui;
  engine::GameObject* canvas = CreateCanvas(engine, "VacuumCleanerCanvas", 10);
  Button* b = CreateButton(*canvas, "ButtonNewGame", "New Floor", Place::At({0.5f, 0.0f}, {520, 150}, {0, 250}),
                           engine::Color::FromRGB(0x5CC8A0), 60.0f);
  Tranquo::Settings::TermText::Show(b->GetComponentInChildren<Text>(true)->gameObject(), "vacuumcleaner.newgame");
  auto* newGame = b->gameObject().AddComponent<ButtonNewGame>();
  newGame->button = b;
  // The button keeps only a weak reference to the manager, so a press after the manager is gone
  // does nothing.
  engine::Weak<VacuumCleanerGameManager> self(&manager);
  newGame->newGame = [self] {
    if (auto* m = self.get()) m->NewGame();
  };
  manager.buttonNewGame = newGame;
  newGame->SetActive(false);  // shown from the round's end until its interstitial is over
}

}  // namespace

void BuildVacuumCleanerScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  auto& art = VacuumCleanerArt::Get();

  // Straight down on the floor, 100 pixels a unit; the screen's top is +z.
  engine::GameObject* camObject = scene.CreateObject("VacuumCleanerCamera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 20.0f, 0.0f});
  camObject->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  // Half the visible height: 19.2 units from top to bottom, the same as the parquet.
  cam->orthographicSize = 9.6f;
  // The darker of the two plank shades in PaintFloor, so a screen wider than the floor shows wood
  // colour at its sides. A change of shade there has to be repeated here.
  cam->backgroundColor = engine::Color::FromRGB(0xC98F55);

  engine::GameObject* managerObject = scene.CreateObject("VacuumCleanerGameManager");
  auto* manager = managerObject->AddComponent<VacuumCleanerGameManager>();
  manager->mainCamera = cam;

  engine::GameObject* floorObject = scene.CreateObject("Floor");
  Kit::FlatSprite(*floorObject, "Parquet", art.Floor(), {0.0f, -8.0f, 0.0f}, 0);

  engine::GameObject* holder = scene.CreateObject("DustHolder");
  engine::GameObject* dustObject = scene.CreateObject("DustManager");
  auto* dust = dustObject->AddComponent<DustManager>();
  engine::GameObject* cover = scene.CreateObject("Cover");
  // It waits 70 units to the right, far outside the camera's view.
  cover->transform().SetPosition(kCoverRest);
  Kit::FlatSprite(*cover, "CoverSheet", art.Cover(), {0.0f, 0.0f, 0.0f}, 20);
  dust->floor = cover;
  auto* spawner = dustObject->AddComponent<SpawnDust>();
  spawner->dustPrefabs = DustTemplate();
  spawner->holder = holder;

  BuildCleaner(scene, *manager);

  engine::GameObject* soundObject = scene.CreateObject("SoundVacuumCleaner");
  auto* source = soundObject->AddComponent<engine::AudioSource>();
  // The source is only filled here; SoundVacuumCleaner starts it, and only if sound is switched
  // on.
  source->clip = art.Motor();
  source->loop = true;
  source->volume = 0.5f;
  auto* sound = soundObject->AddComponent<SoundVacuumCleaner>();
  sound->audioSource = source;
  sound->suckClips = art.Sucks();

  engine::GameObject* touchObject = scene.CreateObject("TouchBackground");
  auto* touch = touchObject->AddComponent<TouchBackground>();
  touch->mainCamera = cam;
  // Read from the manager at this moment, so BuildCleaner has to have run before; otherwise the
  // drag would have no cleaner to move.
  touch->vacuumCleaner = manager->vacuumCleaner;

  BuildButton(engine, *manager);
}

// Only stores the builder under the scene's name; nothing is built until the scene is asked for.
void Register() { SceneRegistry::Add(kSceneName, BuildVacuumCleanerScene); }

}  // namespace Tranquo::MiniGame::VacuumCleaner
