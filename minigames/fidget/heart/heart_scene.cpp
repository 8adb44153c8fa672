/*
 * Assembles the heart table in code, from the camera and the rails to the cover and the hint.
 * HalfTemplate and BurstTemplate are recipes for the objects made during play, filled from the
 * shared HeartArt. BuildHeartScene makes the spots, the placement object and the drag handler
 * first, then hands them to ControlManager and HeartGameManager. Their Start methods read those
 * fields, so they must run after the wiring. The hint and the round end both watch the placement's
 * children.
 */
#include "minigames/fidget/heart/heart_scene.h"

#include <string>

#include "engine/physics3d/collider.h"
#include "engine/physics3d/joint.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/factory.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minigames/fidget/heart/heart_art.h"
#include "minigames/fidget/heart/heart_game.h"
#include "shell/scenes.h"
#include "toolkit/effect.h"
#include "shell/settings/settings_art.h"

namespace Tranquo::MiniGame::HeartGame {
namespace {

using SharedObjects::PivotJoint;

// The how-to line; it goes once the first heart is whole.
class HintLine : public engine::Component {
 public:
  engine::Weak<engine::GameObject> placement;

 protected:
  // Remembers the largest number of halves seen and hides the hint once the count falls below it.
  // With four hearts it climbs to 8; a join hangs one half under its partner, the count reads 7
  // and the hint goes. Nothing here shows it again in later rounds.
  void Update() override {
    engine::GameObject* p = placement.get();
    if (!p) return;
    const int halves = static_cast<int>(p->children().size());
    if (seen_ > 0 && halves < seen_) gameObject().SetActive(false);
    if (halves > seen_) seen_ = halves;
  }

 private:
  int seen_ = 0;
};

engine::Template BurstTemplate() {
  return engine::Template("HeartBurst", [](engine::GameObject& root) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->main.duration = 0.6f;
    ps->main.loop = false;
    ps->main.startLifetime = {0.5f, 0.9f};
    ps->main.startSpeed = {3.0f, 7.0f};
    ps->main.startSize = {0.35f, 0.7f};
    ps->main.startColor = {engine::Color::FromRGB(0xFF6F91), engine::Color::FromRGB(0xFFD1DC)};
    ps->main.gravityModifier = 0.6f;
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    // Decide moves the new object to the heart and only then plays it; starting on its own, the
    // burst could come out before it is in place.
    ps->main.playOnAwake = false;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {engine::ParticleBurst{0.0f, 26, 1, 0.01f}};
    ps->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
    ps->shape.radius = 0.4f;
    ps->colorOverLifetime.enabled = true;
    // Solid for the first 70 percent of life, then a fade: a particle that lives 0.5 s starts to
    // fade at 0.35 s.
    ps->colorOverLifetime.color = engine::Gradient({{0.0f, engine::Color::White()}, {0.7f, engine::Color::White()},
                                                    {1.0f, engine::Color::White().WithAlpha(0.0f)}});
    ps->sprite = HeartArt::Get().Sparkle();
    auto* main = root.AddComponent<QuorTools::Effect::MainParticleSystem>();
    auto* effect = root.AddComponent<QuorTools::Effect::Effect>();
    effect->mainParticleSystem = main;
    main->effect = effect;
  });
}

void AddWall(engine::Scene& scene, const char* name, glm::vec3 at, glm::vec3 size) {
  engine::GameObject* g = scene.CreateObject(name);
  g->transform().SetPosition(at);
  g->AddComponent<engine::BoxCollider>()->SetSize(size);
}

void BuildCover(engine::Engine& engine, HeartGameManager& game) {
  using namespace engine::ui;
  engine::GameObject* canvas = CreateCanvas(engine, "HeartCoverCanvas", 40);
  RectTransform* holder = CreateRect(*canvas, "CoverPopup", Place::Stretch());
  auto* popup = holder->gameObject().AddComponent<UI::CoverPopup>();
  Image* cover = CreateImage(holder->gameObject(), "Cover", engine::Color::FromRGB(0xFFC2D1), Place::Stretch());
  // Starts at the popup's hidden position, so the table stays in view until ShowCover is called.
  cover->rectTransform()->SetAnchoredPosition(popup->hidePos);
  Image* heart = CreateImage(cover->gameObject(), "CoverHeart", HeartArt::Get().CoverHeart(), Place::Center({420, 394}));
  heart->raycastTarget = false;
  popup->coverImage = cover;
  game.coverPopup = popup;
}

}  // namespace

engine::Template HalfTemplate() {
  return engine::Template("HalfHeart", [](engine::GameObject& root) {
    auto& art = HeartArt::Get();
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(1.0f);
    body->SetDrag(3.0f);
    body->SetAngularDrag(4.0f);
    // The halves lie flat and turn only about the upright.
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ);
    root.AddComponent<engine::MeshFilter>();
    // A starting look only: SpawnAllHeartPart swaps in the heart's own material when there is one.
    // The mesh comes later, from Init.
    root.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(art.HeartMaterials()[0]);
    // A convex hull suits a moving body; it bridges the hollows of the jagged edge, so the teeth
    // of two halves do not catch in each other.
    root.AddComponent<engine::MeshCollider>()->SetConvex(true);
    auto* half = root.AddComponent<HalftHeart>();
    half->hitAudioClip = art.Hits();
    half->combineAudioClip = art.Combine();
    half->successCombineEffect = BurstTemplate();
    // The sensor: a ball over the whole piece (Init puts it on the piece's middle), so partners
    // join as soon as they touch.
    engine::GameObject* sensor = root.engine().CreateObject("Sensor", &root);
    sensor->SetLayer(engine::Physics3DWorld::kIgnoreRaycastLayer);  // a finger's ray finds the half itself
    auto* ball = sensor->AddComponent<engine::SphereCollider>();
    ball->SetRadius(1.15f);
    ball->SetIsTrigger(true);
    sensor->AddComponent<DetectTrigger>()->halftHeart = half;
  });
}

void BuildHeartScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  auto& art = HeartArt::Get();

  engine::GameObject* camObject = scene.CreateObject("HeartCamera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, kCameraHeight, 0.0f});
  // Turned 90 degrees about x, the camera looks straight down with +z toward the top of the
  // screen, hence WallTop at positive z.
  camObject->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->fieldOfView = 60.0f;
  cam->backgroundColor = engine::Color::FromRGB(0xFFD6E0);

  engine::GameObject* sun = scene.CreateObject("Sun");
  sun->AddComponent<engine::Light>()->intensity = 1.1f;
  sun->transform().SetEulerAngles({60.0f, -30.0f, 0.0f});

  engine::GameObject* table = scene.CreateObject("Table");
  // The box is 0.4 thick, so its centre goes 0.2 below the top: at -0.45, which puts the surface
  // at -0.25.
  table->transform().SetPosition({0.0f, kTableTop - 0.2f, 0.0f});
  table->AddComponent<engine::MeshFilter>()->sharedMesh = art.TableMesh();
  table->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(art.TableMaterial());
  table->AddComponent<engine::BoxCollider>()->SetSize({10.6f, 0.4f, 16.0f});
  // Rails round the part of the table the player sees between the home bar and the banner.
  AddWall(scene, "WallLeft", {-5.0f, 1.0f, 0.0f}, {0.4f, 3.0f, 16.0f});
  AddWall(scene, "WallRight", {5.0f, 1.0f, 0.0f}, {0.4f, 3.0f, 16.0f});
  // Half of each rail's 0.4 thickness reaches inward, so the halves have from -4.8 to 4.8 in x and
  // from -7.2 to 7.0 in z.
  AddWall(scene, "WallTop", {0.0f, 1.0f, 7.2f}, {10.6f, 3.0f, 0.4f});
  AddWall(scene, "WallBottom", {0.0f, 1.0f, -7.4f}, {10.6f, 3.0f, 0.4f});

  // The spots, in order: left half of heart k at 2k, its right half at 2k + 1, far apart.
  engine::GameObject* slotObject = scene.CreateObject("RandomPositionSlot");
  auto* slots = slotObject->AddComponent<SharedObjects::RandomPositionSlot>();
  // Half a full-size piece above the table: -0.25 + 0.25 = 0, which is also the height of the drag
  // plane set in ControlManager::Start. Hearts are scaled to less than 1, so they start just clear
  // of the surface.
  const float y = kTableTop + HeartArt::kThickness * 0.5f;
  // Pairs of x and z. Partners lie on opposite sides, the closest pair, heart 3, about 6 units
  // apart. The eight spots serve four hearts; a fifth would need two more, or SpawnAllHeartPart
  // lays out nothing.
  const glm::vec2 spots[] = {{-2.4f, 4.8f}, {2.5f, -1.6f}, {2.4f, 5.0f}, {-2.5f, -5.0f},
                             {-2.6f, 1.5f}, {2.3f, -5.1f}, {2.6f, 1.8f}, {-2.3f, -1.7f}};
  int n = 0;
  for (const glm::vec2& s : spots) {
    engine::GameObject* spot = engine.CreateObject("Spot_" + std::to_string(n++), slotObject);
    spot->transform().SetPosition({s.x, y, s.y});
  }
  // Must hold nothing but halves: WaitRoundEnd takes an empty placement as the end of the round,
  // and any other child would keep the round open.
  engine::GameObject* placement = scene.CreateObject("HalfHeartPlacement");

  engine::GameObject* control = scene.CreateObject("ControlManager");
  auto* drag = control->AddComponent<SharedObjects::RigidbodyDragHandler>();
  // The pivot is kinematic, so forces do not push it, and its hinge turns about the upright, so a
  // dragged half can swing round the point where it is held.
  drag->pivotTemplate = [](engine::Engine& e) {
    engine::GameObject* g = e.CreateObject("Pivot");
    g->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    g->AddComponent<engine::HingeJoint>()->SetAxis({0.0f, 1.0f, 0.0f});
    return g->AddComponent<PivotJoint>();
  };
  auto* controls = control->AddComponent<ControlManager>();
  controls->targetCamera = cam;
  controls->dragHandler = drag;

  engine::GameObject* manager = scene.CreateObject("HeartGameManager");
  auto* game = manager->AddComponent<HeartGameManager>();
  game->halfHeartPrefab = HalfTemplate();
  // Meshes and materials go by the same index: material k belongs to heart k.
  game->HeartDataList = art.Hearts();
  game->heartMaterials = art.HeartMaterials();
  game->randomPositionSlot = slots;
  game->halfHeartPlacement = placement;
  BuildCover(engine, *game);

  using namespace engine::ui;
  engine::GameObject* canvas = CreateCanvas(engine, "HeartCanvas", 10);
  Image* panel = CreatePanel(*canvas, "HintPanel", Place::At({0.5f, 1.0f}, {620, 96}, {160, -118}),
                             engine::Color::White().WithAlpha(0.88f), 50.0f);
  // The hint lies over the table, so neither the panel nor its text may take the finger's touches.
  panel->raycastTarget = false;
  Text* text = CreateText(panel->gameObject(), "HintText", "Drag each half to its partner", Place::Stretch({16, 8}, {16, 8}),
                          34.0f, engine::Color::FromRGB(0xC2375A));
  text->raycastTarget = false;
  Tranquo::Settings::TermText::Show(text->gameObject(), "heart.hint");
  // Sits on the panel, so switching off its own object hides the text as well.
  panel->gameObject().AddComponent<HintLine>()->placement = placement;
}

void Register() { SceneRegistry::Add(kSceneName, BuildHeartScene); }

}  // namespace Tranquo::MiniGame::HeartGame
