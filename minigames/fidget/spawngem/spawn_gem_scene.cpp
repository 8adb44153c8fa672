/*
 * Assembles the gem toy entirely in code and wires its components together through their public
 * fields. BuildSpawnGemScene creates the camera rig, the manager with its gem pool, the dish and
 * walls, the press, the bursts and the cursor, and passes the manager to BuildPanel, which adds
 * the canvas and stores the popup in it. The manager is the hub, so it has to exist before the
 * press, effects and panel can be stored in it. Sprites and clips come from the shared
 * SpawnGemArt. Register only hands the builder over under the scene name and builds nothing
 * itself.
 */
#include "minigames/fidget/spawngem/spawn_gem_scene.h"

#include <string>

#include "engine/core/random.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/factory.h"
#include "minigames/fidget/spawngem/spawn_gem.h"
#include "minigames/fidget/spawngem/spawn_gem_art.h"
#include "shell/play_area.h"
#include "shell/scenes.h"
#include "toolkit/object_pool.h"
#include "shell/settings/settings_art.h"

namespace Tranquo::MiniGame::SpawnGem {
namespace {

using engine::Color;

// The hand hint bobs towards the button it points at.
class HandBob : public engine::Component {
 protected:
  // Starts the bob from the same spot at every enabling. The rest position is read the first time
  // only, because a disable in mid-bob leaves the hand displaced: with a rest y of -130 and t at
  // 0.5 it stops at -113, and reading that as the new rest would make the hand creep upwards.
  void OnEnable() override {
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    if (!hasRest_) {
      rest_ = rect->anchoredPosition();
      hasRest_ = true;
    }
    rect->SetAnchoredPosition(rest_);
    // The tween calls back on later frames, so it holds a weak handle and its own copy of the rest
    // position instead of reaching into this component.
    engine::Weak<engine::ui::RectTransform> weak(rect);
    const glm::vec2 rest = rest_;
    // One leg takes 0.45 s, so up and back is 0.9 s. A loop count of -1 never finishes by itself,
    // which is why OnDisable has to kill the tween.
    bob_ = engine::DOFloat(0.0f, 1.0f, 0.45f,
                           [weak, rest](float t) {
                             if (auto* r = weak.get()) r->SetAnchoredPosition(rest + glm::vec2(0.0f, 34.0f * t));
                           })
               .SetEase(engine::Ease::InOutSine)
               .SetLoops(-1, engine::LoopType::Yoyo)
               .SetTarget(gameObject());
  }
  void OnDisable() override { bob_.Kill(); }

 private:
  engine::Tween bob_;
  glm::vec2 rest_{0.0f};
  bool hasRest_ = false;
};

// The random sprite and scale are picked inside the lambda, so they are drawn anew each time it
// runs; moved outside, they would be fixed once for the template.
engine::Template GemTemplate() {
  return engine::Template("Gem", [](engine::GameObject& root) {
    const auto& gems = SpawnGemArt::Get().Gems();
    auto* r = root.AddComponent<engine::SpriteRenderer>();
    // The index relies on the integer Range leaving out its upper bound and on the gem list not
    // being empty.
    r->sprite = gems[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(gems.size())))];
    r->sortingOrder = 3;
    const float scale = engine::Random::Range(0.9f, 1.15f);
    root.transform().SetLocalScale({scale, scale, 1.0f});
    auto* body = root.AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(1.6f);
    auto* col = root.AddComponent<engine::CircleCollider2D>();
    col->SetRadius(0.53f);
    col->SetFriction(0.5f);
    col->SetBounciness(0.15f);
    root.AddComponent<Gem>();
  });
}

// Makes an emitter that stays idle until something plays it, then throws count particles at once:
// the steady rate is zero and the single burst sits at time 0. The speed and size arguments are
// upper ends, so speed 9 gives 3.6 to 9 and size 0.7 gives 0.35 to 0.7.
engine::ParticleSystem* MakeBurst(engine::GameObject& parent, const std::string& name, glm::vec3 at, int count,
                                  float speed, float size, Color a, Color b, float radius) {
  engine::GameObject* g = engine::Engine::Get().CreateObject(name, &parent);
  g->transform().SetPosition(at);
  auto* ps = g->AddComponent<engine::ParticleSystem>();
  ps->main.loop = false;
  ps->main.playOnAwake = false;
  ps->main.duration = 0.6f;
  ps->main.startLifetime = engine::MinMaxCurve(0.5f, 1.1f);
  ps->main.startSpeed = engine::MinMaxCurve(speed * 0.4f, speed);
  ps->main.startSize = engine::MinMaxCurve(size * 0.5f, size);
  ps->main.startColor = engine::MinMaxGradient(a, b);
  ps->main.gravityModifier = 0.35f;
  ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {engine::ParticleBurst{0.0f, count, 1, 0.01f}};
  ps->shape.shapeType = engine::ParticleSystemShapeType::Box;
  // The radius is half the width of the box: 4.5 makes it 9 wide, which stays between the side
  // walls.
  ps->shape.boxSize = {radius * 2.0f, 0.6f, 0.1f};
  ps->shape.angle = 80.0f;
  ps->colorOverLifetime.enabled = true;
  // Full colour holds for 70% of a particle's life and then fades to transparent, so sparkles
  // don't vanish abruptly.
  ps->colorOverLifetime.color = engine::Gradient({{0.0f, Color::White()}, {0.7f, Color::White()}, {1.0f, Color(1, 1, 1, 0)}});
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.size = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
  ps->sprite = SpawnGemArt::Get().Sparkle();
  ps->sortingOrder = 8;
  return ps;
}

// Adds an unseen obstacle: a static body with a box collider and no renderer. The position is in
// world space, and degrees turns the box about z.
void StaticBox(engine::GameObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size, float degrees = 0.0f) {
  engine::GameObject* g = engine::Engine::Get().CreateObject(name, &parent);
  g->transform().SetPosition({at.x, at.y, 0.0f});
  g->transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
  g->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
  g->AddComponent<engine::BoxCollider2D>()->SetSize(size);
}

// Links run both ways here: the popup receives the hint, button and hand, and the manager receives
// the popup. The popup is stored last, when its fields are filled.
void BuildPanel(engine::Engine& engine, SpawnGemManager& manager) {
  using namespace engine::ui;
  auto& art = SpawnGemArt::Get();
  engine::GameObject* canvas = CreateCanvas(engine, "SpawnGemCanvas", 10);
  RectTransform* root = CreateRect(*canvas, "GameplayPopup", Place::Stretch());
  auto* popup = root->gameObject().AddComponent<UI::GameplayPopup>();
  root->gameObject().AddComponent<KeepClearOfBanners>();

  Text* hint = CreateText(root->gameObject(), "TutorialText", "Hold your finger down to pour gems",
                          Place::Center({860, 200}, {0, 120}), 60.0f, Color::White());
  hint->outlineColor = Color::FromRGB(0x6B3FA0);
  hint->outlineWidth = 5.0f;
  // The hint lies in the middle of the screen, where the player holds a finger, so it must not
  // catch the touch itself.
  hint->raycastTarget = false;
  hint->gameObject().AddComponent<Tranquo::Settings::TermText>()->term = "Hold your finger down to pour gems";
  popup->tutorialText = &hint->gameObject();

  Image* buttonImage = CreateImage(root->gameObject(), "RampButton", art.PressButton(),
                                   Place::At({1.0f, 0.5f}, {240, 240}, {-150, 80}));
  auto* button = buttonImage->gameObject().AddComponent<Button>();
  button->targetGraphic = buttonImage;
  auto* ramp = buttonImage->gameObject().AddComponent<UI::RampButton>();
  ramp->button = button;
  popup->rampButton = ramp;

  // The hand shares the button's horizontal offset and sits 210 units lower (-130 against 80), so
  // the upward bob of HandBob moves it towards the button.
  Image* hand = CreateImage(root->gameObject(), "TutorialHand", art.Hand(), Place::At({1.0f, 0.5f}, {170, 170}, {-150, -130}));
  hand->raycastTarget = false;
  hand->gameObject().AddComponent<HandBob>();
  // The hand starts hidden. Activating it later also starts the bob through OnEnable, and hiding
  // it ends the bob through OnDisable.
  hand->gameObject().SetActive(false);
  popup->tutorialHand = &hand->gameObject();
  manager.gameplayPopup = popup;
}

}  // namespace

void BuildSpawnGemScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  auto& art = SpawnGemArt::Get();

  engine::GameObject* rig = scene.CreateObject("CameraRig");
  rig->AddComponent<LowerByBanner>();  // the scene stands on the banner
  engine::GameObject* camObject = engine.CreateObject("SpawnGemCamera", rig);
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = Color::FromRGB(0xE6D8FA);
  auto* shake = camObject->AddComponent<SpawnGemCamera>();

  // The backdrop hangs under the same rig as the camera, so a shift of the rig moves both and the
  // picture stays framed.
  engine::GameObject* backdrop = engine.CreateObject("Backdrop", rig);
  backdrop->transform().SetPosition({0.0f, 0.0f, 5.0f});
  auto* bg = backdrop->AddComponent<engine::SpriteRenderer>();
  bg->sprite = art.Backdrop();
  bg->sortingOrder = -10;

  engine::GameObject* managerObject = scene.CreateObject("SpawnGemManager");
  auto* manager = managerObject->AddComponent<SpawnGemManager>();
  manager->gemPrefab = GemTemplate();
  manager->maxGem = kMaxGem;
  manager->timeBetweenEachSpawn = kTimeBetweenEachSpawn;
  manager->spawnGemCamera = shake;
  manager->lowGemDestroyAudioClip = art.Crunch(0);
  manager->medGemDestroyAudioClip = art.Crunch(1);
  manager->highGemDestroyAudioClip = art.Crunch(2);
  // The pool takes its size from the same constant as maxGem, so a change to kMaxGem moves both.
  // The template must already be stored in the manager, because the pool is made from that field.
  QuorTools::ObjectPool::CreatePool(manager->gemPrefab, kMaxGem);

  // The dish and its walls; invisible walls keep every gem on the screen.
  engine::GameObject* world = scene.CreateObject("World");
  engine::GameObject* dish = engine.CreateObject("Dish", world);
  dish->transform().SetPosition({0.0f, -6.9f, 0.0f});
  auto* dishRenderer = dish->AddComponent<engine::SpriteRenderer>();
  dishRenderer->sprite = art.Dish();
  // Sorting orders across the scene, back to front: backdrop -10, dish 1, gems 3, rod 5, press 6,
  // cursor sparkles 7, bursts 8. A new sprite needs a number that fits this row.
  dishRenderer->sortingOrder = 1;
  // The floor's upper face is at -8.45 + 0.25 = -8.2, and the walls' inner faces are at 5.35 -
  // 0.25 = 5.1 on either side of the centre.
  StaticBox(*world, "Floor", {0.0f, -8.45f}, {10.4f, 0.5f});
  StaticBox(*world, "WallLeft", {-5.35f, 0.0f}, {0.5f, 20.0f});
  StaticBox(*world, "WallRight", {5.35f, 0.0f}, {0.5f, 20.0f});

  engine::GameObject* placement = engine.CreateObject("GemPlacement", world);
  manager->gemPlacement = placement;

  // The press, a kinematic block that pushes the heap down.
  engine::GameObject* pressObject = engine.CreateObject("Press", world);
  pressObject->transform().SetPosition({0.0f, kPressUpY, 0.0f});
  auto* pressRenderer = pressObject->AddComponent<engine::SpriteRenderer>();
  pressRenderer->sprite = art.Press();
  pressRenderer->sortingOrder = 6;
  auto* pressBody = pressObject->AddComponent<engine::Rigidbody2D>();
  pressBody->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* pressBox = pressObject->AddComponent<engine::BoxCollider2D>();
  // The block reaches 4.7 to each side, leaving 0.4 to the walls, too narrow for a gem to slip
  // past. At kPressDownY its lower face is at -6.4 - 0.95 = -7.35, which is 0.85 above the floor,
  // so it never meets the floor collider there.
  pressBox->SetSize({9.4f, 1.9f});
  auto* press = pressObject->AddComponent<Press>();
  press->upPosY = kPressUpY;
  press->downPosY = kPressDownY;
  press->duration = kPressDuration;
  press->boxCollider = pressBox;
  press->pressAudioClip = art.PressThud();
  manager->press = press;
  // The rod it hangs from.
  engine::GameObject* rod = engine.CreateObject("PressRod", pressObject);
  // As a child of the press the rod travels with it, and its lower sorting order hides the joint
  // behind the block.
  rod->transform().SetLocalPosition({0.0f, 6.8f, 0.1f});
  auto* rodRenderer = rod->AddComponent<engine::SpriteRenderer>();
  rodRenderer->sprite = art.Rod();
  rodRenderer->sortingOrder = 5;

  // The heap's vanishing: a big shower for a large heap, a little one for a small heap.
  manager->destroyEffectList.push_back(MakeBurst(*world, "DestroyEffect", {0.0f, -6.6f, -0.5f}, 90, 9.0f, 0.7f,
                                                 Color::FromRGB(0xFFF3A8), Color::FromRGB(0xFF8FD8), 4.5f));
  manager->destroyEffectList.push_back(MakeBurst(*world, "DestroyEffectBlue", {0.0f, -6.6f, -0.5f}, 60, 7.0f, 0.5f,
                                                 Color::FromRGB(0x9FE7FF), Color::FromRGB(0xB794FF), 4.5f));
  manager->smallEffectList.push_back(MakeBurst(*world, "SmallEffect", {0.0f, -6.8f, -0.5f}, 30, 5.0f, 0.45f,
                                               Color::FromRGB(0xFFF3A8), Color::FromRGB(0x9FE7FF), 3.0f));

  // The cursor: sparkles and the pour loop.
  engine::GameObject* cursorObject = scene.CreateObject("Cursor");
  auto* sparkles = cursorObject->AddComponent<engine::ParticleSystem>();
  sparkles->main.loop = true;
  // Both the sparkles and the pour clip loop but don't start on their own; the cursor gets
  // references to them below.
  sparkles->main.playOnAwake = false;
  sparkles->main.startLifetime = engine::MinMaxCurve(0.3f, 0.7f);
  sparkles->main.startSpeed = engine::MinMaxCurve(1.0f, 3.0f);
  sparkles->main.startSize = engine::MinMaxCurve(0.2f, 0.5f);
  sparkles->main.startColor = engine::MinMaxGradient(Color::FromRGB(0xFFF6B0), Color::FromRGB(0xB9F2FF));
  // World space leaves emitted sparkles where they were born, so a moving cursor draws a trail
  // instead of dragging the cloud along.
  sparkles->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  sparkles->emission.rateOverTime = 40.0f;
  sparkles->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
  sparkles->shape.radius = 0.6f;
  sparkles->colorOverLifetime.enabled = true;
  sparkles->colorOverLifetime.color = engine::Gradient({{0.0f, Color::White()}, {1.0f, Color(1, 1, 1, 0)}});
  sparkles->sprite = art.Sparkle();
  sparkles->sortingOrder = 7;
  auto* pour = cursorObject->AddComponent<engine::AudioSource>();
  pour->clip = art.PourLoop();
  pour->loop = true;
  pour->playOnAwake = false;
  auto* cursor = cursorObject->AddComponent<Cursor>();
  cursor->spawnEffect = sparkles;
  cursor->audioSource = pour;

  // Added after the cursor, though it lives on the manager's object, because it needs the cursor,
  // the camera and the manager together.
  auto* control = managerObject->AddComponent<ControlManager>();
  control->cursor = cursor;
  control->cam = cam;
  control->spawnGemManager = manager;

  BuildPanel(engine, *manager);
}

void Register() { SceneRegistry::Add(kSceneName, BuildSpawnGemScene); }

}  // namespace Tranquo::MiniGame::SpawnGem
