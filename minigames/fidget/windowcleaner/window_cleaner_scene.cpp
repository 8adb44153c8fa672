/*
 * Builds the window-cleaning toy as a tree of objects and wires their components together by
 * pointer; the play itself runs inside those components. The builder goes from camera to manager,
 * house, rooms, tools and buttons, because later steps take what earlier ones made: both tools
 * need the camera, the squeegee needs the windows' glasses, and the buttons need the manager.
 * Walls are made one at a time by BuildWall, which returns the Window that the house keeps.
 * Sprites and sounds come from the shared WindowCleanerArt, while each window gets a dirt texture
 * of its own.
 */
#include "minigames/fidget/windowcleaner/window_cleaner_scene.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/factory.h"
#include "minigames/fidget/windowcleaner/window_cleaner.h"
#include "minigames/fidget/windowcleaner/window_cleaner_art.h"
#include "shell/kit/scene_parts.h"
#include "shell/play_area.h"
#include "shell/scenes.h"
#include "shell/settings/settings_art.h"

namespace Tranquo::MiniGame::WindowCleaner {
namespace {

using engine::Color;
constexpr int kHouseOrder = 2;  // every part of the house: the depth sorts them
// The tools rest at z = -1, nearer the camera than the front wall at 0.05. Each park point is used
// twice, as the tool's first position and as its newPosition.
constexpr glm::vec3 kSprayerPark{3.4f, -2.6f, -1.0f};
constexpr glm::vec3 kSqueegeePark{-3.4f, -2.6f, -1.0f};

// The rooms stand behind the front window; while the house turns there is no front window.
class InteriorsHolder : public engine::Component {
 public:
  // Weak handles, so LateUpdate does nothing once the house or the rooms are gone.
  engine::Weak<House> house;
  engine::Weak<engine::GameObject> rooms;

 protected:
  void LateUpdate() override {
    auto* h = house.get();
    auto* r = rooms.get();
    // Equal flags mean the state is wrong: rooms shown during a turn (both true) or hidden at rest
    // (both false). SetActive is therefore called just when something has to change.
    if (h && r && r->activeSelf() == h->isRotating) r->SetActive(!h->isRotating);
  }
};

// Makes a bare child at a place given in the parent's space. BuildWall uses it both for the empty
// points between which curtains move and for parts that then get a sprite.
engine::GameObject* Marker(engine::GameObject& parent, const std::string& name, glm::vec3 local) {
  engine::GameObject* g = engine::Engine::Get().CreateObject(name, &parent);
  g->transform().SetLocalPosition(local);
  return g;
}

engine::Template DropletTemplate() {
  return engine::Template("WaterDroplet", [](engine::GameObject& root) {
    auto& art = WindowCleanerArt::Get();
    engine::Engine& engine = engine::Engine::Get();
    // The children take on this scale too: the streak's 0.8 by 1.1 becomes 0.24 by 0.33 in the
    // droplet's parent space.
    root.transform().SetLocalScale({0.3f, 0.3f, 1.0f});
    Kit::AddSprite(root, art.Drop(), 5);
    engine::GameObject* run = engine.CreateObject("Run", &root);
    // One order below the drops, so the run lies behind them where they overlap.
    auto* runRenderer = Kit::AddSprite(*run, art.Run(), 4);
    engine::GameObject* streak = engine.CreateObject("Streak", &root);
    streak->transform().SetLocalScale({0.8f, 1.1f, 1.0f});
    Kit::AddSprite(*streak, art.Drop(), 5);
    auto* droplet = root.AddComponent<WaterDroplet>();
    droplet->streak = streak;
    droplet->runRenderer = runRenderer;
  });
}

// One wall: its siding and gable, the window's glass and dirt, the curtains and their markers.
Window* BuildWall(engine::GameObject& house, int k) {
  engine::Engine& engine = engine::Engine::Get();
  auto& art = WindowCleanerArt::Get();
  engine::GameObject* face = engine.CreateObject("Wall_" + std::to_string(k), &house);
  // Each wall is the front wall turned about the house's middle. The same turn places and faces
  // it: k = 0 gives (0, 0, -5), the front, k = 1 gives (5, 0, 0) and k = 2 gives (0, 0, 5), the
  // back.
  const glm::quat turn = engine::EulerToQuat({0.0f, -90.0f * static_cast<float>(k), 0.0f});
  face->transform().SetLocalPosition(turn * glm::vec3(0.0f, 0.0f, -kWallHalf));
  face->transform().SetLocalRotation(turn);
  Kit::AddSprite(*face, art.Wall(k), kHouseOrder);

  // Since the house's parts share one sorting order, these small z steps decide what covers what.
  // On the front wall, from the camera inwards: dirt at 0.03, glass at 0.04, wall at 0.05,
  // curtains at 0.10 and the rooms at 0.35. Keep that order when moving a part.
  engine::GameObject* glassObject = Marker(*face, "Glass", {0.0f, 0.5f, -0.01f});
  Kit::AddSprite(*glassObject, art.Glass(), kHouseOrder);
  auto* glass = glassObject->AddComponent<WindowGlass>();
  glass->dirt = std::make_shared<engine::PaintableSprite>(art.NewDirt());
  // Wiped places turn fully clear, so the glass and the room behind them show through.
  glass->dirt->SetRevealedColor(Color::Clear());
  engine::GameObject* dirtObject = Marker(*glassObject, "Dirt", {0.0f, 0.0f, -0.01f});
  // The sprite wraps the very texture that the paintable changes, so wiping shows without a new
  // sprite. At 50 texels per unit, 100 texels cover 2 units of glass.
  auto dirtSprite = engine::Sprite::Create(glass->dirt->texture(), {0.5f, 0.5f}, WindowCleanerArt::kDirtPixelsPerUnit);
  glass->dirtRenderer = Kit::AddSprite(*dirtObject, dirtSprite, kHouseOrder);

  auto* window = face->AddComponent<Window>();
  window->glass = glass;
  // The height matches the glass, and the positive z puts the curtains behind the wall.
  const float y = 0.5f, z = 0.05f;
  window->leftStart = Marker(*face, "LeftStart", {-1.3f, y, z});
  window->leftEnd = Marker(*face, "LeftEnd", {-3.6f, y, z});
  window->rightStart = Marker(*face, "RightStart", {1.3f, y, z});
  window->rightEnd = Marker(*face, "RightEnd", {3.6f, y, z});
  // Both panels are created at their End markers, 3.6 units from the middle, while the Start
  // markers lie 1.3 from it.
  engine::GameObject* left = Marker(*face, "LeftPanel", {-3.6f, y, z});
  Kit::AddSprite(*left, art.Curtain(k), kHouseOrder);
  engine::GameObject* right = Marker(*face, "RightPanel", {3.6f, y, z});
  // One curtain picture serves both sides; the right one is mirrored.
  Kit::AddSprite(*right, art.Curtain(k), kHouseOrder)->flipX = true;
  window->leftObject = left;
  window->rightObject = right;
  return window;
}

// Makes a round face with an icon on it. The offset counts from the middle of the parent, and the
// returned Button sits on the face object, where the caller adds its own component.
engine::ui::Button* RoundButton(engine::GameObject& parent, const std::string& name, glm::vec2 at, float size,
                                Color color, const engine::SpritePtr& icon, float iconSize) {
  using namespace engine::ui;
  Image* face = CreateImage(parent, name, CircleSprite(), Place::At({0.5f, 0.5f}, {size, size}, at), color);
  auto* button = face->gameObject().AddComponent<Button>();
  button->targetGraphic = face;
  Image* glyph = CreateImage(face->gameObject(), "Icon", icon, Place::Center({iconSize, iconSize}));
  // The icon lies over the face, so it must let taps through to the face that the Button uses.
  glyph->raycastTarget = false;
  glyph->preserveAspect = true;
  return button;
}

void BuildButtons(engine::Engine& engine, ControlManager& manager) {
  using namespace engine::ui;
  auto& art = WindowCleanerArt::Get();
  engine::GameObject* canvas = CreateCanvas(engine, "WindowCleanerCanvas", 10);
  RectTransform* root = CreateRect(*canvas, "Tools", Place::Stretch());
  root->gameObject().AddComponent<KeepClearOfBanners>();
  Image* bar = CreatePanel(root->gameObject(), "ToolBar", Place::At({0.5f, 0.0f}, {1020, 250}, {0, 24}),
                           Color::White().WithAlpha(0.85f), 60.0f);
  // The bar is only a background; it must not catch taps between the buttons.
  bar->raycastTarget = false;

  const glm::vec2 sprayerAt{-360.0f, 0.0f}, squeegeeAt{-140.0f, 0.0f};
  // At 222 across behind a 190 button, the selector shows as a ring 16 wide. It is made before the
  // buttons so that they lie over it.
  Image* selector = CreateImage(bar->gameObject(), "Selector", CircleSprite(), Place::At({0.5f, 0.5f}, {222, 222}, sprayerAt),
                                Color::FromRGB(0xFFD166));
  selector->raycastTarget = false;
  manager.selector = &selector->gameObject();
  // The first position is read back from the laid-out object. The second adds the gap between the
  // two buttons, (220, 0), which works because both are placed from the bar's middle; moving a
  // button through these offsets keeps the ring in step.
  manager.positionSelectorSprayer = selector->transform().localPosition();
  manager.positionSelectorSqueegee = manager.positionSelectorSprayer + glm::vec3(squeegeeAt - sprayerAt, 0.0f);

  Button* sprayer = RoundButton(bar->gameObject(), "SprayerButton", sprayerAt, 190, Color::FromRGB(0x8EC5FC), art.SprayBottle(), 150);
  sprayer->gameObject().AddComponent<SprayerButton>()->button = sprayer;
  Button* squeegee = RoundButton(bar->gameObject(), "SqueegeeButton", squeegeeAt, 190, Color::FromRGB(0xB5E8C3), art.SqueegeeTool(), 150);
  squeegee->gameObject().AddComponent<SqueegeeButton>()->button = squeegee;

  Image* next = CreateImage(bar->gameObject(), "NextWallButton", RoundedSprite(60.0f), Place::At({0.5f, 0.5f}, {380, 170}, {270, 0}),
                            Color::FromRGB(0xFF8FA3));
  auto* nextButton = next->gameObject().AddComponent<Button>();
  nextButton->targetGraphic = next;
  Image* arrow = CreateImage(next->gameObject(), "Icon", art.NextArrow(), Place::At({0.0f, 0.5f}, {96, 96}, {58, 0}));
  arrow->raycastTarget = false;
  // The label fills the button right of the arrow, a little in from its edge; a longer name
  // in another language wraps or shrinks to stay inside.
  Text* label = CreateText(next->gameObject(), "Label", "Next wall", Place::Center({222, 140}, {69, 0}), 38.0f,
                           Color::White());
  // The label's box runs from -42 to 180 across a button whose right edge is at 190. Best fit
  // picks a size from 26 to 38 within it.
  label->resizeTextForBestFit = true;
  label->resizeTextMinSize = 26.0f;
  label->resizeTextMaxSize = 38.0f;
  label->raycastTarget = false;
  label->gameObject().AddComponent<Tranquo::Settings::TermText>()->term = "Next wall";
  label->outlineColor = Color::FromRGB(0xC9506A);
  label->outlineWidth = 3.0f;
  auto* nextWall = next->gameObject().AddComponent<NextWallButton>();
  nextWall->button = nextButton;
  manager.replayButton = nextWall;
}

}  // namespace

// Roots are made through the scene and children through the engine with a parent. Locals such as
// cam, droplets and glasses are handed to the tools further down, so they have to be made first.
void BuildWindowCleanerScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  auto& art = WindowCleanerArt::Get();

  engine::GameObject* rig = scene.CreateObject("CameraRig");
  rig->AddComponent<LowerByBanner>();  // the scene stands on the banner
  engine::GameObject* camObject = engine.CreateObject("WindowCleanerCamera", rig);
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = Color::FromRGB(0xBFE6FF);
  // The backdrop hangs on the camera's rig, so both move together when the rig is lowered.
  engine::GameObject* backdrop = engine.CreateObject("Backdrop", rig);
  backdrop->transform().SetPosition({0.0f, 0.0f, 30.0f});
  Kit::AddSprite(*backdrop, art.Backdrop(), -10);

  engine::GameObject* managerObject = scene.CreateObject("ControlManager");
  auto* manager = managerObject->AddComponent<ControlManager>();
  manager->delay = kDelay;

  // The house: four walls round a square, the front one facing the camera on the plane z = 0.
  engine::GameObject* houseObject = scene.CreateObject("House");
  // The front wall stands 5 units before the house's middle, so a middle at z = 5.05 puts it at
  // 0.05.
  houseObject->transform().SetPosition({0.0f, kHouseY, kWallHalf + 0.05f});
  auto* house = houseObject->AddComponent<House>();
  manager->house = house;
  std::vector<engine::Weak<WindowGlass>> glasses;
  for (int k = 0; k < WindowCleanerArt::kWalls; ++k) {
    Window* w = BuildWall(*houseObject, k);
    house->windows.push_back(w);
    // The squeegee later gets the glasses of all four walls, not just the one in front.
    glasses.push_back(w->glass);
  }

  // The rooms seen through the front window, one at a time.
  engine::GameObject* holder = scene.CreateObject("InteriorsHolder");
  engine::GameObject* rooms = engine.CreateObject("Interiors", holder);
  // The rooms are not children of the house, so they do not turn with it. kWindowY is 1.1, the
  // house's 0.6 plus the glass's 0.5, which centres them on the front window.
  rooms->transform().SetPosition({0.0f, kWindowY, 0.35f});
  for (int i = 0; i < WindowCleanerArt::kInteriors; ++i) {
    engine::GameObject* room = engine.CreateObject("Interior_" + std::to_string(i), rooms);
    room->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    Kit::AddSprite(*room, art.Interior(i), kHouseOrder);
    // The rooms share one spot, so they are told apart by which is active; the manager gets them
    // as a list.
    manager->interiorsList.push_back(room);
  }
  // The component sits on the parent, not on the rooms it switches off, so hiding them does not
  // switch it off as well.
  auto* interiors = holder->AddComponent<InteriorsHolder>();
  interiors->house = house;
  interiors->rooms = rooms;

  // A root of its own rather than a child of the sprayer, so drops placed under it do not follow
  // the bottle.
  engine::GameObject* droplets = scene.CreateObject("Droplets");

  // The sprayer: the bottle, its mist and the point it aims at.
  engine::GameObject* sprayerHandler = scene.CreateObject("SprayerHandler");
  engine::GameObject* sprayerObject = scene.CreateObject("Sprayer");
  sprayerObject->transform().SetPosition(kSprayerPark);
  Kit::AddSprite(*sprayerObject, art.SprayBottle(), 8);
  engine::GameObject* mistObject = engine.CreateObject("Mist", sprayerObject);
  mistObject->transform().SetLocalPosition({0.0f, 0.1f, -0.1f});
  auto* mist = mistObject->AddComponent<engine::ParticleSystem>();
  mist->main.loop = true;
  // No mist until something starts it; the Sprayer is given the system below.
  mist->main.playOnAwake = false;
  mist->main.duration = 1.0f;
  mist->main.startLifetime = engine::MinMaxCurve(0.3f, 0.7f);
  mist->main.startSpeed = engine::MinMaxCurve(1.5f, 4.0f);
  mist->main.startSize = engine::MinMaxCurve(0.3f, 0.8f);
  mist->main.startColor = engine::MinMaxGradient(Color(1, 1, 1, 0.7f), Color(0.8f, 0.93f, 1.0f, 0.6f));
  // Mist already released stays where it is when the bottle moves on.
  mist->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  mist->emission.rateOverTime = 60.0f;
  // Each one-second loop opens with a burst of 28 on top of the steady 60, about 88 particles in
  // all.
  mist->emission.bursts = {engine::ParticleBurst{0.0f, 28, 1, 0.01f}};
  mist->shape.shapeType = engine::ParticleSystemShapeType::Circle;
  mist->shape.radius = 0.4f;
  mist->colorOverLifetime.enabled = true;
  mist->colorOverLifetime.color = engine::Gradient({{0.0f, Color::White()}, {1.0f, Color(1, 1, 1, 0)}});
  mist->sizeOverLifetime.enabled = true;
  // A particle grows as it fades: one that starts at size 0.5 goes from 0.3 to 0.7.
  mist->sizeOverLifetime.size = engine::AnimationCurve::Linear(0.0f, 0.6f, 1.0f, 1.4f);
  mist->sprite = art.Mist();
  // Above the drops (5) and the squeegee's sheen (6), just below the tools (8).
  mist->sortingOrder = 7;
  auto* sprayer = sprayerObject->AddComponent<Sprayer>();
  sprayer->sprayParticle = mist;
  sprayer->positionHandler = sprayerHandler;
  sprayer->waterPrefab = DropletTemplate();
  // The target equals the present position, so the sprayer has no distance to cover at the start.
  sprayer->newPosition = kSprayerPark;
  sprayer->prefabContainer = droplets;
  sprayer->mainCamera = cam;
  sprayer->soundList = art.Sprays();
  manager->sprayer = sprayer;

  // The squeegee: the tool, its wet sheen and its looped squeak.
  engine::GameObject* squeegeeHandler = scene.CreateObject("SqueegeeHandler");
  engine::GameObject* sheenObject = scene.CreateObject("SqueegeeTrail");
  auto* sheen = sheenObject->AddComponent<engine::LineRenderer>();
  sheen->style.startWidth = 0.6f;
  sheen->style.endWidth = 1.8f;
  // The sheen is narrow and fully clear at one end, wide and faintly visible at the other.
  sheen->style.startColor = Color(1, 1, 1, 0.0f);
  sheen->style.endColor = Color(0.9f, 0.97f, 1.0f, 0.35f);
  sheen->sortingOrder = 6;
  engine::GameObject* squeegeeObject = scene.CreateObject("Squeegee");
  squeegeeObject->transform().SetPosition(kSqueegeePark);
  Kit::AddSprite(*squeegeeObject, art.SqueegeeTool(), 8);
  engine::GameObject* music = engine.CreateObject("WipeSound", squeegeeObject);
  auto* wipe = music->AddComponent<engine::AudioSource>();
  wipe->clip = art.WipeLoop();
  wipe->loop = true;
  // The squeak begins with its object and loops. The Squeegee is handed that object, not the audio
  // source.
  wipe->playOnAwake = true;
  auto* squeegee = squeegeeObject->AddComponent<Squeegee>();
  squeegee->positionHandler = squeegeeHandler;
  squeegee->trailRenderer = sheen;
  squeegee->newPosition = kSqueegeePark;
  squeegee->mainCamera = cam;
  squeegee->gameObjectMusic = music;
  squeegee->glasses = glasses;
  manager->squeegee = squeegee;

  // Comes last because it fills in the manager's selector, the selector's two positions and the
  // next-wall button.
  BuildButtons(engine, *manager);
}

// Hands the builder function itself to the registry, not a finished scene.
void Register() { SceneRegistry::Add(kSceneName, BuildWindowCleanerScene); }

}  // namespace Tranquo::MiniGame::WindowCleaner
