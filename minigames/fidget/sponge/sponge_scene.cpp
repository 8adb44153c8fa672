/*
 * Builds the whole toy in one pass and wires it together: camera and counter, the manager, the
 * oven with its dirty and clean looks, the markers for the wipe grid, the sponge with its foam,
 * and the score panel. The manager is made early because later steps store their objects in its
 * fields. The sponge in turn gets the camera, the foam and the grime it wipes. Positions derive
 * from the play position and the glass centre, so that grime, grid and sponge limits stay lined
 * up.
 */
#include "minigames/fidget/sponge/sponge_scene.h"

#include <cmath>
#include <string>

#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/factory.h"
#include "minigames/fidget/sponge/sponge.h"
#include "minigames/fidget/sponge/sponge_art.h"
#include "shell/kit/scene_parts.h"
#include "shell/play_area.h"
#include "shell/scenes.h"
#include "shell/settings/settings_art.h"

namespace Tranquo::Minigame::SpongeGame {
namespace {

using engine::Color;
// Has to match the window painted in SpongeArt::Oven; grime, shine, wipe grid and the sponge's top
// limit are placed from it.
constexpr float kGlassZ = -1.5f;  // the door's glass centre on the oven (its local z)

// The turn of 90 degrees about x lays the text flat, facing the camera above. Sorting order 4 puts
// it over the oven (1) and grime (2) but under the sponge (6) and foam (7).
engine::TextMesh* FlatText(engine::GameObject& parent, const std::string& name, const std::string& text, glm::vec3 local,
                           engine::TextAnchor anchor, Color color) {
  engine::GameObject* g = engine::Engine::Get().CreateObject(name, &parent);
  g->transform().SetLocalPosition(local);
  g->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  auto* t = g->AddComponent<engine::TextMesh>();
  t->text = text;
  t->fontSize = 60;
  t->characterSize = 0.1f;
  t->anchor = anchor;
  t->fontStyle = engine::FontStyle::Bold;
  t->color = color;
  t->sortingOrder = 4;
  return t;
}

engine::Template PointTemplate() {
  return engine::Template("Point", [](engine::GameObject& root) {
    auto* c = root.AddComponent<engine::SphereCollider>();
    // At the markers' height of 0.1 this sphere spans y from -0.4 to 0.6. The sponge's box at its
    // start height of 0.4 spans 0.1 to 0.7, so the two can overlap.
    c->SetRadius(0.5f);
    c->SetIsTrigger(true);
    root.AddComponent<MiniGame::SpongeGame::Point>()->pointCollider = c;
  });
}

void BuildCounterText(engine::Engine& engine, ControllManager& manager) {
  using namespace engine::ui;
  engine::GameObject* canvas = CreateCanvas(engine, "SpongeCanvas", 10);
  Image* panel = CreatePanel(*canvas, "ScorePanel", Place::At({1.0f, 1.0f}, {1.0f, 1.0f}, {300, 150}, {-28, -44}),
                             Color::White().WithAlpha(0.9f), 70.0f);
  // The panel and its texts ignore pointer hits, so a swipe that crosses them is not caught here.
  panel->raycastTarget = false;
  Text* label = CreateText(panel->gameObject(), "ScoreLabel", "CLEANED", Place::At({0.5f, 1.0f}, {280, 48}, {0, -14}), 30.0f,
                           Color::FromRGB(0x5E9C98));
  label->raycastTarget = false;
  Tranquo::Settings::TermText::Show(label->gameObject(), "sponge.score");
  Text* score = CreateText(panel->gameObject(), "ScoreText", "0", Place::At({0.5f, 0.0f}, {280, 90}, {0, 10}), 70.0f,
                           Color::FromRGB(0x2F8F86));
  score->raycastTarget = false;
  manager.scoreText = score;
}

}  // namespace

void BuildSpongeScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  auto& art = SpongeArt::Get();

  engine::GameObject* rig = scene.CreateObject("CameraRig");
  // The camera looks down on the counter; the banner's height slides it down the counter.
  rig->AddComponent<LowerByBanner>()->down = {0.0f, 0.0f, -1.0f};
  engine::GameObject* camObject = engine.CreateObject("SpongeCamera", rig);
  camObject->SetTag("MainCamera");
  camObject->transform().SetLocalPosition({0.0f, 20.0f, 0.0f});
  camObject->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  // Half the view's height: 19.2 units in all, exactly the counter's height. The counter hangs on
  // the rig, so it keeps filling the view when the banner moves the camera.
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = Color::FromRGB(0xDDF1EF);
  Tranquo::MiniGame::Kit::FlatSprite(*rig, "Counter", art.Counter(), {0.0f, -1.0f, 0.0f}, -10);

  engine::GameObject* managerObject = scene.CreateObject("ControllManager");
  auto* manager = managerObject->AddComponent<ControllManager>();
  manager->pointPrefab = PointTemplate();
  manager->playPosition = kPlayPosition;
  // The oven is 9.6 wide, so at 13 to either side its near edge is 8.2 from the middle, well past
  // the counter's half width of 5.4.
  manager->endPosition = kPlayPosition + glm::vec3(-13.0f, 0.0f, 0.0f);
  manager->startPosition = kPlayPosition + glm::vec3(13.0f, 0.0f, 0.0f);
  manager->soundWin = art.Win();

  // The oven with its two looks: grime over the door, or a shine.
  engine::GameObject* oven = scene.CreateObject("Oven");
  oven->transform().SetPosition(kPlayPosition);
  Tranquo::MiniGame::Kit::FlatSprite(*oven, "OvenBody", art.Oven(), {0.0f, 0.0f, 0.0f}, 1);
  engine::GameObject* dirty = engine.CreateObject("Dirty", oven);
  engine::GameObject* grimeObject = engine.CreateObject("Grime", dirty);
  grimeObject->transform().SetLocalPosition({0.0f, 0.05f, kGlassZ});
  auto* grime = grimeObject->AddComponent<Grime>();
  grime->surface = std::make_shared<engine::PaintableSprite>(art.NewGrime());
  // Wiped spots turn transparent, so the oven's glass shows through.
  grime->surface->SetRevealedColor(Color::Clear());
  // Replaces the square default. It equals the sprite's size, 304 / 40 by 252 / 40, so a wipe can
  // land where the grime is seen.
  grime->size = {SpongeArt::kGrimeWidth, SpongeArt::kGrimeDepth};
  Tranquo::MiniGame::Kit::FlatSprite(*grimeObject, "GrimeLook",
             engine::Sprite::Create(grime->surface->texture(), {0.5f, 0.5f}, SpongeArt::kGrimePixelsPerUnit), {0.0f, 0.0f, 0.0f}, 2);
  engine::GameObject* clean = engine.CreateObject("Clean", oven);
  Tranquo::MiniGame::Kit::FlatSprite(*clean, "Shine", art.Shine(), {0.0f, 0.05f, kGlassZ}, 2);
  clean->SetActive(false);
  manager->_objOven = oven;
  manager->_objDirty = dirty;
  manager->_objClean = clean;
  // Right-aligned to end just left of the per cent sign, so the number grows leftwards and the
  // sign stays put.
  manager->percentageText = FlatText(*oven, "PercentageText", "0", {0.35f, 0.1f, 4.4f}, engine::TextAnchor::MiddleRight,
                                     Color::FromRGB(0x7CFFB2));
  FlatText(*oven, "PercentSign", "%", {0.45f, 0.1f, 4.4f}, engine::TextAnchor::MiddleLeft, Color::FromRGB(0x7CFFB2));

  // The grid of wipe points over the door (they stay put while ovens come and go).
  engine::GameObject* points = scene.CreateObject("Points");
  manager->parentTransform = points;
  auto marker = [&](const char* name, glm::vec3 at) {
    engine::GameObject* g = engine.CreateObject(name, points);
    g->transform().SetPosition(at);
    return g;
  };
  // Gives z = 1.5 at the top and -3.8 at the bottom. The grime spans -4.35 to 1.95 in z and 3.8
  // either side in x, so the corners lie about half a unit inside it.
  const float y = 0.1f, left = -3.2f, right = 3.2f, top = kPlayPosition.z + kGlassZ + 2.7f,
              bottom = kPlayPosition.z + kGlassZ - 2.6f;
  manager->topLeft = marker("TopLeft", {left, y, top});
  manager->topRight = marker("TopRight", {right, y, top});
  manager->bottomLeft = marker("BottomLeft", {left, y, bottom});
  manager->bottomRight = marker("BottomRight", {right, y, bottom});

  // The sponge: a body the points feel, its look, its foam.
  engine::GameObject* spongeObject = scene.CreateObject("Sponge");
  spongeObject->SetTag("Sponge");
  spongeObject->transform().SetPosition(kSpongeStart);
  Tranquo::MiniGame::Kit::FlatSprite(*spongeObject, "SpongeLook", art.SpongeLook(), {0.0f, 0.0f, 0.0f}, 6);
  auto* box = spongeObject->AddComponent<engine::BoxCollider>();
  box->SetSize({2.3f, 0.6f, 1.5f});
  auto* body = spongeObject->AddComponent<engine::Rigidbody>();
  body->SetUseGravity(false);
  // Keeps gravity and collisions from shifting or turning the sponge.
  body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
  engine::GameObject* foamObject = engine.CreateObject("Foam", spongeObject);
  foamObject->transform().SetLocalPosition({0.0f, 0.2f, 0.0f});
  auto* foam = foamObject->AddComponent<engine::ParticleSystem>();
  foam->main.loop = true;
  foam->main.playOnAwake = false;
  foam->main.startLifetime = engine::MinMaxCurve(0.6f, 1.4f);
  foam->main.startSpeed = engine::MinMaxCurve(0.2f, 0.8f);
  foam->main.startSize = engine::MinMaxCurve(0.2f, 0.55f);
  foam->main.startColor = engine::MinMaxGradient(Color(1, 1, 1, 0.9f), Color(0.85f, 0.95f, 1.0f, 0.8f));
  // Bubbles stay where they were born instead of travelling with the sponge.
  foam->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  // With lifetimes averaging 1 second, about 45 bubbles are alive in steady foaming.
  foam->emission.rateOverTime = 45.0f;
  foam->shape.shapeType = engine::ParticleSystemShapeType::Box;
  foam->shape.boxSize = {2.4f, 0.1f, 1.6f};
  foam->colorOverLifetime.enabled = true;
  foam->colorOverLifetime.color = engine::Gradient({{0.0f, Color::White()}, {0.8f, Color::White()}, {1.0f, Color(1, 1, 1, 0)}});
  foam->sprite = art.Bubble();
  foam->sortingOrder = 7;
  auto* sponge = spongeObject->AddComponent<Sponge>();
  sponge->_rb = body;
  sponge->mainCamera = cam;
  sponge->xSensitivity = kXSensitivity;
  sponge->zSensitivity = kZSensitivity;
  sponge->moveParticle = foam;
  sponge->trailRenderer = grime;
  sponge->soundClips = art.Scrubs();
  // At 3.4 the footprint of 1.1 reaches x = 4.5, past the grime's edge at 3.8. The top limit works
  // out at 2.0, reaching 2.7 against 1.95. The bottom limit is the starting place, clear of the
  // grime.
  sponge->_leftLimit = -3.4f;
  sponge->_rightLimit = 3.4f;
  sponge->_bottomLimit = kSpongeStart.z;
  sponge->_topLimit = kPlayPosition.z + kGlassZ + 3.2f;
  manager->sponge = sponge;

  BuildCounterText(engine, *manager);
}

void Register() { SceneRegistry::Add(kSceneName, BuildSpongeScene); }

}  // namespace Tranquo::Minigame::SpongeGame
