/*
 * Builds the desk computer scene in code and registers that builder under the scene's name. The
 * builder creates the room, monitor, pad and mouse, then gives the components pointers to each
 * other: the mouse gets the cursor, and the manager gets the cursor, target, zone, score text and
 * burst. What appears on the screen is a child of the glass, so its position is relative to the
 * middle of the glass. A hint component reads the score and the cursor's state each frame and
 * moves a hand over the view until the first hit.
 */
#include "minigames/fidget/computergame/computer_game_scene.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/factory.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "minigames/fidget/computergame/computer_game.h"
#include "minigames/fidget/computergame/computer_game_art.h"
#include "shell/home/audio_systems.h"
#include "shell/kit/hint_hand.h"
#include "shell/kit/scene_parts.h"
#include "shell/kit/shared_objects.h"
#include "shell/scenes.h"

namespace Tranquo::MiniGame::ComputerGame {
namespace {

using engine::Color;

constexpr glm::vec3 kScreenAt{0.0f, 3.7f, 3.2f};  // the middle of the glass
constexpr glm::vec3 kMouseAt{0.0f, 0.3f, -2.6f};
constexpr glm::vec3 kPadAt{0.0f, 0.04f, -2.6f};

// Plays a clip through the sound system when its object starts (the burst's pop).
class PlayOnStart : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> clip;

 protected:
  void Start() override {
    if (!clip) return;
    if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(clip);
  }
};

void SetUpPuffs(engine::ParticleSystem* ps, Color a, Color b, int count, float speed, float size, float life) {
  ps->main.loop = false;
  ps->main.playOnAwake = false;
  ps->main.duration = 0.3f;
  ps->main.startLifetime = engine::MinMaxCurve(life * 0.6f, life);
  ps->main.startSpeed = engine::MinMaxCurve(speed * 0.4f, speed);
  ps->main.startSize = engine::MinMaxCurve(size * 0.5f, size);
  ps->main.startColor = engine::MinMaxGradient(a, b);
  // World space leaves the puffs where they were born, so smoke doesn't slide along when the mouse
  // moves.
  ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {engine::ParticleBurst{0.0f, count, 1, 0.01f}};
  ps->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
  ps->shape.radius = 0.15f;
  ps->sprite = ComputerGameArt::Get().Puff();
}

// An effect: a particle system that reports its end to the Effect on the same object.
QuorTools::Effect::Effect* MakeEffect(engine::GameObject& g) {
  g.AddComponent<engine::ParticleSystem>();
  auto* main = g.AddComponent<QuorTools::Effect::MainParticleSystem>();
  auto* effect = g.AddComponent<QuorTools::Effect::Effect>();
  effect->mainParticleSystem = main;
  main->effect = effect;
  return effect;
}

engine::Template BurstTemplate() {
  return engine::Template("TargetBurst", [](engine::GameObject& root) {
    MakeEffect(root);
    auto* ps = root.GetComponent<engine::ParticleSystem>();
    SetUpPuffs(ps, Color::FromRGB(0xFFD93D), Color::FromRGB(0xFF4F6D), 36, 3.5f, 0.35f, 0.7f);
    ps->main.gravityModifier = 0.4f;
    ps->sortingOrder = 30;
    root.AddComponent<PlayOnStart>()->clip = ComputerGameArt::Get().Burst();
  });
}

// Until the first hit, a hand shows the way: it pushes the mouse while the arrow is off the
// target, and taps the button once it is over it.
class MouseHint : public engine::Component {
 public:
  engine::Weak<engine::ui::Image> hand;
  engine::Weak<engine::Camera> camera;
  engine::Weak<Mouse> mouse;
  engine::Weak<MouseButton> button;

 protected:
  // Runs after the frame's ordinary updates, so it sees where they left the mouse and arrow. Any
  // score switches the hand off, and nothing here turns it on again. Holding the mouse at score 0
  // keeps the motion running but draws the hand at alpha 0, so it reappears in step on release.
  void LateUpdate() override {
    engine::ui::Image* image = hand.get();
    ComputerGameManager* manager = ComputerGameManager::Instance();
    engine::Camera* cam = camera.get();
    if (!image || !manager || !cam || !mouse || !button) return;
    if (manager->score > 0 || mouse->isHolding) {
      if (manager->score > 0 && image->gameObject().activeSelf()) image->gameObject().SetActive(false);
      if (manager->score > 0) return;
    }
    Cursor* cursor = manager->cursor.get();
    const bool over = cursor && cursor->isOverTarget;
    t_ += engine::Time::deltaTime();
    glm::vec3 s;
    if (over) {
      s = cam->WorldToScreenPoint(button->transform().position());
      // The bracket runs from 0 to 1, so the hand dips by 0 to 20 below the button's point and
      // never rises above it. At 6 radians a second, one tap takes about 1.05 seconds.
      s.y -= 20.0f * (0.5f + 0.5f * std::sin(t_ * 6.0f));
    } else {
      // A slow push forward and back on the mouse's side.
      s = cam->WorldToScreenPoint(mouse->transform().position() + glm::vec3(0.0f, 0.0f, -0.5f));
      // Sine on x and cosine on y trace an ellipse 120 wide and 80 high, once in about 3.1
      // seconds.
      s.x += 60.0f * std::sin(t_ * 2.0f);
      s.y += 40.0f * std::cos(t_ * 2.0f);
    }
    image->rectTransform()->SetAnchoredPosition({s.x, s.y - 10.0f});
    image->color = Color::White().WithAlpha(mouse->isHolding ? 0.0f : 0.92f);
  }

 private:
  float t_ = 0.0f;
};

}  // namespace

void BuildComputerGameScene(engine::Scene& scene) {
  engine::Engine& e = engine::Engine::Get();
  ComputerGameArt& art = ComputerGameArt::Get();

  engine::GameObject* camObject = scene.CreateObject("ComputerCamera");
  camObject->SetTag("MainCamera");
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->fieldOfView = 58.0f;
  cam->backgroundColor = Color::FromRGB(0xCFD9F5);
  camObject->transform().SetPosition({0.0f, 10.5f, -10.8f});
  camObject->transform().LookAt({0.0f, 1.2f, 0.6f});

  engine::GameObject* sun = scene.CreateObject("RoomLight");
  auto* light = sun->AddComponent<engine::Light>();
  light->intensity = 1.0f;
  light->color = Color::FromRGB(0xFFF4E6);
  sun->transform().SetEulerAngles({55.0f, -25.0f, 0.0f});

  engine::GameObject* wall = Kit::AddMesh(scene, nullptr, "Wall", art.Wall(), ComputerGameArt::Matte(Color::FromRGB(0xAFC4F2)), {0.0f, 0.0f, 7.0f});
  wall->transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
  Kit::AddMesh(scene, nullptr, "Desk", art.Desk(), ComputerGameArt::Glossy(Color::FromRGB(0xE2B98C), 0.5f), {0.0f, -0.4f, 0.5f});
  Kit::AddMesh(scene, nullptr, "Pad", art.Pad(), ComputerGameArt::Matte(Color::FromRGB(0x3D3554)), kPadAt);

  // The monitor: a stand, the bezel and the glowing glass in front of it.
  engine::GameObject* monitor = scene.CreateObject("Monitor");
  monitor->transform().SetPosition({0.0f, 0.0f, kScreenAt.z});
  Kit::AddMesh(scene, monitor, "Foot", art.Pad(), ComputerGameArt::Glossy(Color::FromRGB(0x8B93B8), 0.8f), {0.0f, 0.04f, 0.4f})
      ->transform().SetLocalScale({0.35f, 1.0f, 0.4f});
  Kit::AddMesh(scene, monitor, "Stand", art.Stand(), ComputerGameArt::Glossy(Color::FromRGB(0x8B93B8), 0.8f), {0.0f, 0.75f, 0.4f});
  // The bezel is 0.5 deep and centred 0.25 behind the monitor's origin, so its front face lies at
  // z 3.2. The glass sits 0.02 nearer the camera, which keeps the two surfaces from flickering
  // through each other. The 6.4 by 4.2 picture leaves a border of 0.3 inside the bezel.
  Kit::AddMesh(scene, monitor, "Bezel", art.Bezel(), ComputerGameArt::Glossy(Color::FromRGB(0x3D3554), 0.9f), {0.0f, kScreenAt.y, 0.25f});

  engine::GameObject* glass = scene.CreateObject("Screen");
  glass->transform().SetPosition(kScreenAt + glm::vec3(0.0f, 0.0f, -0.02f));
  Kit::AddSprite(*glass, art.Screen(), 0);

  auto* zoneObject = e.CreateObject("TargetZone", glass);
  zoneObject->transform().SetLocalPosition({0.0f, 0.15f, -0.02f});
  auto* zone = zoneObject->AddComponent<SharedObjects::RandomPositionZone>();
  zone->xAxis = 5.2f;
  zone->yAxis = 3.0f;
  zone->zAxis = 0.0f;

  engine::GameObject* targetObject = e.CreateObject("Target", glass);
  targetObject->transform().SetLocalPosition({0.0f, 0.0f, -0.02f});
  Kit::AddSprite(*targetObject, art.TargetLook(), 2);
  auto* target = targetObject->AddComponent<Target>();

  // Things on the glass are stacked by small steps towards the camera and by sorting order: screen
  // 0, target 2, arrow 5. The arrow therefore stays visible over the target.
  engine::GameObject* cursorObject = e.CreateObject("Cursor", glass);
  cursorObject->transform().SetLocalPosition({-1.5f, -0.6f, -0.05f});
  auto* cursorLook = Kit::AddSprite(*cursorObject, art.Arrow(), 5);
  auto* cursor = cursorObject->AddComponent<Cursor>();
  cursor->arrowMaterial = art.Arrow();
  cursor->handMaterial = art.Hand();
  cursor->CursorMeshRenderer = cursorLook;

  engine::GameObject* scoreObject = e.CreateObject("ScoreText", glass);
  scoreObject->transform().SetLocalPosition({2.9f, 1.85f, -0.03f});
  auto* scoreText = scoreObject->AddComponent<engine::TextMesh>();
  scoreText->text = "0";
  scoreText->fontSize = 64;
  scoreText->characterSize = 0.1f;
  scoreText->anchor = engine::TextAnchor::UpperRight;
  scoreText->alignment = engine::TextAlignment::Right;
  scoreText->fontStyle = engine::FontStyle::Bold;
  scoreText->color = Color::White();

  engine::GameObject* managerObject = scene.CreateObject("ComputerGameManager");
  auto* manager = managerObject->AddComponent<ComputerGameManager>();
  manager->cursor = cursor;
  manager->target = target;
  manager->randomPositionZone = zone;
  manager->scoreTextMesh = scoreText;
  manager->burstEffect = BurstTemplate();

  // The mouse pad's edges keep the mouse on it.
  engine::GameObject* fence = scene.CreateObject("PadFence");
  fence->transform().SetPosition(kPadAt);
  struct Side {
    glm::vec3 centre, size;
  };
  // The inner faces meet the pad's edges: 3.55 minus half of 0.3 is 3.4, half the pad's width, and
  // 2.55 minus 0.15 is 2.4, half its depth. The mouse is 1.2 by 1.9, so its centre can move 2.8 to
  // each side and 1.45 forward or back. The walls overlap at the corners and leave no gap.
  const Side sides[] = {{{-3.55f, 0.5f, 0.0f}, {0.3f, 1.0f, 5.4f}},
                        {{3.55f, 0.5f, 0.0f}, {0.3f, 1.0f, 5.4f}},
                        {{0.0f, 0.5f, -2.55f}, {7.4f, 1.0f, 0.3f}},
                        {{0.0f, 0.5f, 2.55f}, {7.4f, 1.0f, 0.3f}}};
  for (const Side& s : sides) {
    auto* box = fence->AddComponent<engine::BoxCollider>();
    box->SetCenter(s.centre);
    box->SetSize(s.size);
  }

  engine::GameObject* mouseObject =
      Kit::AddMesh(scene, nullptr, "Mouse", art.MouseBody(), ComputerGameArt::Glossy(Color::FromRGB(0xF4F5FB), 0.9f), kMouseAt);
  auto* mouseBox = mouseObject->AddComponent<engine::BoxCollider>();
  mouseBox->SetSize({1.2f, 0.55f, 1.9f});
  auto* body = mouseObject->AddComponent<engine::Rigidbody>();
  body->SetMass(1.0f);
  // With gravity off the mouse doesn't press on the pad, so drag rather than friction brings it to
  // rest.
  body->SetDrag(9.0f);
  body->SetUseGravity(false);  // it glides on the pad at its own height
  body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionY);
  auto* mouse = mouseObject->AddComponent<Mouse>();
  mouse->force = 90.0f;
  mouse->cursor = cursor;

  engine::GameObject* buttonObject = Kit::AddMesh(scene, mouseObject, "MouseButton", art.MouseButtonMesh(),
                                             ComputerGameArt::Glossy(Color::FromRGB(0xFF8FA3), 0.9f), {0.0f, 0.3f, 0.45f});
  auto* buttonBox = buttonObject->AddComponent<engine::BoxCollider>();
  // The box reaches from 0.15 to 0.45 above the mouse's centre, past the body's top at 0.275, so a
  // press from the camera above meets the button first. Its footprint stays within the body's, so
  // the fence still stops the mouse at the same place.
  buttonBox->SetSize({1.1f, 0.3f, 0.85f});
  auto* button = buttonObject->AddComponent<MouseButton>();
  // This equals the height the button is created at, so it has no jump to make at first. The mesh
  // is 0.14 thick, so with the button down at 0.22 its top is at 0.29, still clear of the body's
  // 0.275.
  button->upPos = 0.3f;
  button->downPos = 0.22f;
  button->downAudioClip = art.ClickDown();
  button->upAudioClip = art.ClickUp();
  engine::GameObject* smokeObject = e.CreateObject("Smoke", buttonObject);
  smokeObject->transform().SetLocalPosition({0.0f, 0.15f, 0.3f});
  auto* smoke = MakeEffect(*smokeObject);
  // The button holds on to this one smoke object, so it has to outlive the end of its particles.
  smoke->isDestroyAfterStop = false;
  SetUpPuffs(smokeObject->GetComponent<engine::ParticleSystem>(), Color(1, 1, 1, 0.7f), Color(0.85f, 0.88f, 1.0f, 0.5f), 10,
             1.2f, 0.4f, 0.6f);
  smokeObject->GetComponent<engine::ParticleSystem>()->sortingOrder = 20;
  button->smokeEffect = smoke;

  engine::GameObject* canvas = engine::ui::CreateCanvas(e, "ComputerHintCanvas", 5);
  engine::ui::Image* hand = engine::ui::CreateImage(*canvas, "HintHand", HintHandSprite(),
                                                    engine::ui::Place::At({0.0f, 0.0f}, {0.45f, 0.95f}, {150, 190}, {0, 0}));
  // The hand is drawn over the mouse and button, so it mustn't catch the presses meant for them.
  hand->raycastTarget = false;
  auto* hint = canvas->AddComponent<MouseHint>();
  hint->hand = hand;
  hint->camera = cam;
  hint->mouse = mouse;
  hint->button = button;
}

void Register() { SceneRegistry::Add(kSceneName, BuildComputerGameScene); }

}  // namespace Tranquo::MiniGame::ComputerGame
