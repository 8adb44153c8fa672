/*
 * Builds the whole scene in one pass, wires its parts together, then leaves the running to the
 * components. The bulb is made before the controls, because the switch, the colour buttons and the
 * blink button each receive a handle to its BulbLight. The lamp starts off in every respect: light
 * disabled, matte bulb, halo inactive, switch at its default. Controls are children of the board,
 * placed in its local space, with the viewer on the negative Z side. The hint component only reads
 * the switch.
 */
#include "minigames/fidget/buttonlamp/button_lamp_scene.h"

#include <cmath>
#include <string>

#include "engine/art/blend_shapes.h"
#include "engine/core/time.h"
#include "engine/physics3d/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/factory.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "minigames/fidget/buttonlamp/button_lamp.h"
#include "minigames/fidget/buttonlamp/button_lamp_art.h"
#include "shell/kit/hint_hand.h"
#include "shell/kit/scene_parts.h"
#include "shell/scenes.h"

namespace Tranquo::MiniGame::ButtonLamp {
namespace {

using engine::Color;

constexpr glm::vec3 kLampAt{0.0f, 0.0f, 2.4f};
constexpr float kBulbY = 3.15f;
constexpr float kBoardTop = 0.7f;
constexpr glm::vec3 kBoardAt{0.0f, 0.35f, -2.0f};

// Until the first press on the switch, a hand taps it.
class SwitchHint : public engine::Component {
 public:
  engine::Weak<engine::ui::Image> hand;
  engine::Weak<engine::Camera> camera;
  engine::Weak<SwitchOnOff> target;

 protected:
  void LateUpdate() override {
    engine::ui::Image* image = hand.get();
    SwitchOnOff* sw = target.get();
    engine::Camera* cam = camera.get();
    // The handles are weak, so their objects may already be gone; the hand is then left as it is.
    if (!image || !sw || !cam) return;
    // pressed_ latches the first time the switch is seen on, so turning the lamp off again does
    // not bring the hand back.
    if (sw->isOn || pressed_) {
      pressed_ = true;
      if (image->gameObject().activeSelf()) image->gameObject().SetActive(false);
      return;
    }
    t_ += engine::Time::deltaTime();
    const glm::vec3 s = cam->WorldToScreenPoint(sw->transform().position() + glm::vec3(0.0f, 0.2f, 0.0f));
    // Swings between 0 and 1 about every 1.26 seconds (2 pi / 5), which puts the hand 10 to 36
    // units below the switch's screen point.
    const float dip = 0.5f + 0.5f * std::sin(t_ * 5.0f);
    image->rectTransform()->SetAnchoredPosition({s.x, s.y - 10.0f - 26.0f * dip});
    image->color = Color::White().WithAlpha(0.92f);
  }

 private:
  float t_ = 0.0f;
  bool pressed_ = false;
};

}  // namespace

void BuildButtonLampScene(engine::Scene& scene) {
  engine::Engine& e = engine::Engine::Get();
  ButtonLampArt& art = ButtonLampArt::Get();

  engine::GameObject* camObject = scene.CreateObject("LampCamera");
  camObject->SetTag("MainCamera");
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->fieldOfView = 52.0f;
  cam->backgroundColor = Color::FromRGB(0x2A2540);
  camObject->transform().SetPosition({0.0f, 7.2f, -12.4f});
  camObject->transform().LookAt({0.0f, 1.7f, 0.4f});

  // A dim room: a soft light from above the viewer, so the lamp is what lights the scene.
  engine::GameObject* room = scene.CreateObject("RoomLight");
  auto* roomLight = room->AddComponent<engine::Light>();
  roomLight->intensity = 0.42f;
  roomLight->color = Color::FromRGB(0xC9C4FF);
  room->transform().SetEulerAngles({50.0f, 20.0f, 0.0f});

  Kit::AddMesh(scene, nullptr, "Desk", art.Floor(), ButtonLampArt::Matte(Color::FromRGB(0x8C6E9E)), {0.0f, 0.0f, 0.0f});
  engine::GameObject* wall = Kit::AddMesh(scene, nullptr, "Wall", art.Wall(), ButtonLampArt::Matte(Color::FromRGB(0x5D5486)), {0.0f, 0.0f, 7.0f});
  // The plane is made lying flat; -90 degrees about X points its upper face down negative Z,
  // toward the camera.
  wall->transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});

  // The lamp: a weighted base, a slim stem, a glossy shade and the bulb under it.
  engine::GameObject* lamp = scene.CreateObject("Lamp");
  lamp->transform().SetPosition(kLampAt);
  Kit::AddMesh(scene, lamp, "LampBase", art.LampBase(), ButtonLampArt::Glossy(Color::FromRGB(0xF2EEF8), 0.85f), {0, 0, 0});
  Kit::AddMesh(scene, lamp, "Stem", art.Stem(), ButtonLampArt::Glossy(Color::FromRGB(0xD9D4E8), 0.9f), {0, 0.48f, 0});
  Kit::AddMesh(scene, lamp, "Shade", art.Shade(), ButtonLampArt::Glossy(Color::FromRGB(0xFFF7EC), 0.75f), {0, kBulbY + 0.3f, 0});
  engine::GameObject* bulbObject =
      Kit::AddMesh(scene, lamp, "Bulb", art.Bulb(), ButtonLampArt::Matte(Color::FromRGB(0xE8E4EE)), {0, kBulbY, 0});
  auto* light = bulbObject->AddComponent<engine::Light>();
  light->type = engine::LightType::Point;
  light->intensity = 2.1f;
  light->range = 11.0f;
  light->SetEnabled(false);
  auto* bulb = bulbObject->AddComponent<BulbLight>();
  bulb->lgt = light;
  bulb->redColor = Color::FromRGB(0xFF5A5A);
  bulb->yellowColor = Color::FromRGB(0xFFD95A);
  bulb->blueColor = Color::FromRGB(0x5AA8FF);
  bulb->bulbMeshRenderer = bulbObject->GetComponent<engine::MeshRenderer>();
  bulb->redBulbMaterial = ButtonLampArt::Glowing(Color::FromRGB(0xFF7A7A));
  bulb->yellowBulbMaterial = ButtonLampArt::Glowing(Color::FromRGB(0xFFE68A));
  bulb->blueBulbMaterial = ButtonLampArt::Glowing(Color::FromRGB(0x8AC4FF));
  // Keeps the matte material the bulb was made with, so it has to be read before a lit one takes
  // its place.
  bulb->offBulbMaterial = bulbObject->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  engine::GameObject* halo = Kit::AddMesh(scene, bulbObject, "Halo", art.Halo(), ButtonLampArt::HaloMaterial(), {0, 0, 0});
  // Wider, fainter shells round the first: added together they fade the glow out softly.
  for (float scale : BulbLight::kHaloShells) {
    engine::GameObject* shell = Kit::AddMesh(scene, halo, "HaloShell", art.Halo(), ButtonLampArt::HaloMaterial(), {0, 0, 0});
    shell->transform().SetLocalScale(glm::vec3(scale));
  }
  // The shells are children of the halo, so this one call hides them all.
  halo->SetActive(false);
  bulb->glow = halo->GetComponent<engine::MeshRenderer>();

  // The control board.
  engine::GameObject* board = Kit::AddMesh(scene, nullptr, "Board", art.Board(), ButtonLampArt::Glossy(Color::FromRGB(0xFFFFFF), 0.7f), kBoardAt);
  // 0.7 - 0.35 = 0.35, the board's upper face measured from its centre, where its children have
  // their origin. If the board mesh's height of 0.7 changes, kBoardTop and kBoardAt.y must change
  // with it.
  const float top = kBoardTop - kBoardAt.y;

  // Back row: the three colour buttons, each a squashy dome in a ring.
  struct Dome {
    LightColor color;
    Color look;
    float x;
  };
  const Dome domes[] = {{LightColor::Red, Color::FromRGB(0xFF5964), -1.5f},
                        {LightColor::Yellow, Color::FromRGB(0xFFD23F), 0.0f},
                        {LightColor::Blue, Color::FromRGB(0x3FA7FF), 1.5f}};
  for (const Dome& d : domes) {
    // Whatever is neither Red nor Yellow is named Blue, so a further colour needs a branch here.
    const std::string n = std::string(d.color == LightColor::Red ? "Red" : d.color == LightColor::Yellow ? "Yellow" : "Blue");
    Kit::AddMesh(scene, board, "Ring" + n, art.ButtonRing(), ButtonLampArt::Glossy(Color::FromRGB(0xC8C2DA), 0.9f), {d.x, top + 0.02f, 0.75f});
    // One BlendShapes per button, so squashing one leaves the others in shape. The component's
    // shared pointer keeps it alive after this function returns.
    auto shapes = std::make_shared<engine::art::BlendShapes>(*art.Dome());
    // The order of these two calls sets the shape numbers: squash must be 0 and stretch 1, as
    // ButtonColor counts them.
    shapes->AddTarget("squash", art.DomeSquashed());
    shapes->AddTarget("stretch", art.DomeStretched());
    engine::GameObject* button = Kit::AddMesh(scene, board, "Button" + n, shapes->mesh(), ButtonLampArt::Glossy(d.look, 0.8f), {d.x, top, 0.75f});
    auto* box = button->AddComponent<engine::BoxCollider>();
    // With the centre below, the box spans -0.15 to 0.75 in height and 0.65 to each side, which
    // covers the dome at its tallest (0.64) and widest (about 0.65). Buttons stand 1.5 apart, so
    // neighbouring boxes keep a gap of 0.2.
    box->SetSize({1.3f, 0.9f, 1.3f});
    box->SetCenter({0.0f, 0.3f, 0.0f});
    auto* colour = button->AddComponent<ButtonColor>();
    colour->lightColor = d.color;
    colour->skinnedMeshRenderer = shapes;
    colour->onClickAudioClip = art.Squish();
    colour->bulbLight = bulb;
  }

  // Front row: the rocker switch on the left, the blink button on the right.
  Kit::AddMesh(scene, board, "SwitchHousing", art.SwitchHousing(), ButtonLampArt::Glossy(Color::FromRGB(0x3B3552), 0.6f),
          {-1.3f, top + 0.08f, -0.75f});
  engine::GameObject* rocker =
      Kit::AddMesh(scene, board, "Switch", art.Rocker(), ButtonLampArt::Glossy(Color::FromRGB(0x8A86A0), 0.8f), {-1.3f, top + 0.3f, -0.75f});
  auto* rockerBox = rocker->AddComponent<engine::BoxCollider>();
  // Larger than the 0.95 x 0.32 x 0.82 rocker, so a press slightly beside it still counts.
  rockerBox->SetSize({1.2f, 0.6f, 1.1f});
  auto* sw = rocker->AddComponent<SwitchOnOff>();
  sw->onColor = Color::FromRGB(0x6CE5A0);
  sw->offColor = Color::FromRGB(0xFF8A9A);
  sw->bulbLight = bulb;
  sw->onSwitchAudioClip = art.SwitchOn();
  sw->offSwitchAudioClip = art.SwitchOff();

  Kit::AddMesh(scene, board, "BlinkWell", art.ButtonRing(), ButtonLampArt::Glossy(Color::FromRGB(0x3B3552), 0.7f), {1.3f, top + 0.02f, -0.75f});
  engine::GameObject* plunger =
      Kit::AddMesh(scene, board, "BlinkButton", art.Plunger(), ButtonLampArt::Glossy(Color::FromRGB(0xB58CFF), 0.85f), {1.3f, top, -0.75f});
  auto* plungerBox = plunger->AddComponent<engine::BoxCollider>();
  plungerBox->SetSize({1.2f, 0.8f, 1.2f});
  plungerBox->SetCenter({0.0f, 0.2f, 0.0f});
  auto* blink = plunger->AddComponent<ButtonBlink>();
  // Both heights are in the board's space. The resting one repeats the y the plunger is created
  // with; change the two together.
  blink->normalPositionY = top;
  blink->hitPositionY = top - 0.2f;
  blink->bulbLight = bulb;
  blink->onClickAudioClip = art.Push();

  // The hint: a hand tapping the switch until the lamp is first switched on.
  engine::GameObject* canvas = engine::ui::CreateCanvas(e, "LampHintCanvas", 5);
  engine::ui::Image* hand = engine::ui::CreateImage(*canvas, "HintHand", HintHandSprite(),
                                                    engine::ui::Place::At({0.0f, 0.0f}, {0.45f, 0.95f}, {150, 190}, {0, 0}));
  // The hand is drawn close to the switch it points at, so it must not catch the press itself.
  hand->raycastTarget = false;
  auto* hint = canvas->AddComponent<SwitchHint>();
  hint->hand = hand;
  hint->camera = cam;
  hint->target = sw;
}

// Hands over the builder without running it, so no object is created here.
void Register() { SceneRegistry::Add(kSceneName, BuildButtonLampScene); }

}  // namespace Tranquo::MiniGame::ButtonLamp
