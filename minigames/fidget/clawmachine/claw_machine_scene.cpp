/*
 * Builds the claw machine scene in one pass: camera, lights, cabinet, wall colliders, toys,
 * carriage, control deck and on-screen joystick. Two components add behaviour: ClawRig plays the
 * lowering, gripping, lifting and releasing as one tween sequence, and JoystickPad passes touches
 * to TouchJoystickClawmachine and draws the handle from its state. The builder makes the parts
 * first and then sets the fields of the components that refer to them. The drop button reaches the
 * rig through its onPress callback, and Register hands the builder to the scene registry.
 */
#include "minigames/fidget/clawmachine/claw_machine_scene.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/factory.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "minigames/fidget/clawmachine/claw_machine.h"
#include "minigames/fidget/clawmachine/claw_machine_art.h"
#include "shell/home/audio_systems.h"
#include "shell/kit/hint_hand.h"
#include "shell/kit/scene_parts.h"
#include "shell/play_area.h"
#include "shell/scenes.h"

namespace Tranquo::MiniGame::ClawMachine {
namespace {

using engine::Color;

// The cabinet's inside: the pit floor at y = 0, the glass walls at these half sizes.
constexpr float kHalfWidth = 2.6f;
constexpr float kHalfDepth = 1.9f;
constexpr float kRoofY = 5.2f;
constexpr float kCarriageY = 4.6f;
constexpr float kHeadUpY = -0.9f;     // the claw head under the trolley, raised
constexpr float kHeadDownY = -3.55f;  // lowered into the toys
constexpr float kDropSeconds = 1.1f;

// Makes an obstacle from a collider alone, with no mesh to see and no rigidbody to move it. The
// position is the box's centre and the size is its full extent.
engine::GameObject* AddWall(engine::Scene& scene, const std::string& name, glm::vec3 at, glm::vec3 size) {
  engine::GameObject* g = scene.CreateObject(name);
  g->transform().SetPosition(at);
  g->AddComponent<engine::BoxCollider>()->SetSize(size);
  return g;
}

void Play(const std::shared_ptr<engine::AudioClip>& clip) {
  // An empty clip or an absent sound system just means silence, so callers need no checks of their
  // own.
  if (!clip) return;
  if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(clip);
}

// The claw's run: down into the toys, close (taking the nearest toy between the fingers), up,
// and open again to let it go. The cable follows the head.
class ClawRig : public engine::Component {
 public:
  // These are set by the scene builder after the component is added. They are weak, so each use
  // has to check that the object still exists.
  engine::Weak<engine::GameObject> head, cable;
  engine::Weak<Claw> claw;
  std::vector<engine::Weak<engine::Rigidbody>> toys;
  // True from an accepted press until Open, the last step of the run. Presses in between are
  // ignored, so two runs never move the head at once.
  bool busy = false;

  // Queues the whole run and returns at once. The steps take 1.1 seconds down, 0.45 closed, 1.1 up
  // and 0.35 at the top, so Open comes 3 seconds after the press. Without a head nothing starts
  // and busy stays false.
  void Drop() {
    engine::GameObject* h = head.get();
    if (busy || !h) return;
    busy = true;
    Play(ClawMachineArt::Get().Motor());
    // The callbacks run later, when the rig may already be gone with its scene. The weak reference
    // turns them into no-ops in that case.
    engine::Weak<ClawRig> self(this);
    run_ = engine::Tweens::Sequence();
    run_.Append(engine::DOLocalMoveY(h->transform(), kHeadDownY, kDropSeconds).SetEase(engine::Ease::InOutSine));
    // Close has to run at the lowest point, since it measures from where the head is then. The
    // pause after it leaves the toy attached before the lift begins.
    run_.AppendCallback([self] {
      if (self) self->Close();
    });
    run_.AppendInterval(0.45f);
    run_.AppendCallback([] { Play(ClawMachineArt::Get().Motor()); });
    run_.Append(engine::DOLocalMoveY(h->transform(), kHeadUpY, kDropSeconds).SetEase(engine::Ease::InOutSine));
    run_.AppendInterval(0.35f);
    run_.AppendCallback([self] {
      if (self) self->Open();
    });
  }

 protected:
  void LateUpdate() override {
    engine::GameObject* h = head.get();
    engine::GameObject* c = cable.get();
    if (!h || !c) return;
    const float y = h->transform().localPosition().y;
    c->transform().SetLocalPosition({0.0f, y, 0.0f});
    // The rod is one unit long and starts at its origin, so placed at the head and scaled by -y it
    // ends at the trolley. At y = -3.55 it runs from -3.55 up to 0. The lower limit of 0.05 keeps
    // the scale from reaching zero or turning negative.
    c->transform().SetLocalScale({1.0f, std::max(0.05f, -y), 1.0f});
  }

 private:
  // Signals the claw, plays the sound and buzzes whether or not a toy is in reach, then attaches
  // the nearest one. With none in reach it returns early and the run goes on empty-handed.
  void Close() {
    if (Claw* c = claw.get()) c->ClawDrop();
    Play(ClawMachineArt::Get().Grab());
    if (auto* haptics = VibrationSystem::Instance()) haptics->PlayVibration(HapticType::LightImpact);
    engine::GameObject* h = head.get();
    if (!h) return;
    // Between the fingers: a little under the head.
    const glm::vec3 grip = h->transform().position() + glm::vec3(0.0f, -0.6f, 0.0f);
    engine::Rigidbody* best = nullptr;
    // Serves as both the reach and the best distance so far. With toys at 0.9, 0.6 and 0.7 the
    // first is out of reach, the second is taken and the third is not nearer. On a tie the earlier
    // toy in the list stays.
    float bestDistance = 0.8f;
    for (const engine::Weak<engine::Rigidbody>& toy : toys) {
      engine::Rigidbody* body = toy.get();
      if (!body) continue;
      const float d = glm::length(body->transform().position() - grip);
      if (d < bestDistance) {
        bestDistance = d;
        best = body;
      }
    }
    if (!best) return;
    // The body must stop obeying gravity and contacts before it hangs from the head, or physics
    // would pull it away while the parent lifts it.
    best->SetIsKinematic(true);
    best->transform().SetParent(&h->transform(), true);
    held_ = best;
  }

  // Reverses Close: the toy leaves the head first and then becomes a normal body again, so it
  // falls from the raised claw. With nothing held, just the signal, the sound and the reset
  // remain.
  void Open() {
    if (Claw* c = claw.get()) c->ClawCDragUp();
    Play(ClawMachineArt::Get().Grab());
    if (engine::Rigidbody* body = held_.get()) {
      // The cast gives the null a Transform type, which settles the argument's meaning. The toy is
      // left without a parent.
      body->transform().SetParent(static_cast<engine::Transform*>(nullptr), true);
      body->SetIsKinematic(false);
    }
    // Close leaves held_ untouched when it finds no toy, so it has to be emptied here. Otherwise a
    // later empty run would release this toy again.
    held_ = {};
    busy = false;
  }

  engine::Sequence run_;
  engine::Weak<engine::Rigidbody> held_;
};

// The on-screen joystick: its area takes the touches, its base and handle show the input.
class JoystickPad : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IDragHandler,
                    public engine::IPointerUpHandler {
 public:
  engine::Weak<engine::ui::Image> handle;
  engine::Weak<engine::ui::Image> hint;
  // Set by the first press and never cleared, so the hint hand stays away once the player has
  // found the pad.
  bool touched = false;

  void OnPointerDown(engine::PointerEventData& data) override {
    // The joystick's middle and radius must match the pad's present place before the touch is
    // passed on, since the layout may have moved since the last frame.
    Place();
    touched = true;
    if (auto* feeder = TouchJoystickClawmachine::Instance()) feeder->_OnTouchDown(data.pointerId);
    if (auto* haptics = VibrationSystem::Instance()) haptics->PlayVibration(HapticType::LightImpact);
    Play(ClawMachineArt::Get().Tick(0));
  }
  void OnDrag(engine::PointerEventData& data) override {
    if (auto* feeder = TouchJoystickClawmachine::Instance()) feeder->_OnDrag(data.pointerId);
  }
  void OnPointerUp(engine::PointerEventData&) override {
    if (auto* feeder = TouchJoystickClawmachine::Instance()) feeder->_OnTouchUp();
  }

 protected:
  void LateUpdate() override {
    Place();
    auto* feeder = TouchJoystickClawmachine::Instance();
    engine::ui::Image* h = handle.get();
    if (feeder && h) {
      const engine::Rect r = GetComponent<engine::ui::RectTransform>()->ScreenRect();
      // The handle's offset is in screen pixels, as is the radius set in Place, but the anchored
      // position is in canvas units. A pad 330 units wide that covers 660 pixels gives 0.5, so an
      // offset of 80 pixels moves the handle 40 units. A pad of no width uses 1 and avoids a
      // division by zero.
      const float toCanvas = r.width > 0.0f ? GetComponent<engine::ui::RectTransform>()->sizeDelta().x / r.width : 1.0f;
      h->rectTransform()->SetAnchoredPosition(feeder->GetJoystick().handleOffset() * toCanvas);
    }
    if (engine::ui::Image* hand = hint.get()) {
      if (touched) {
        if (hand->gameObject().activeSelf()) hand->gameObject().SetActive(false);
      } else {
        t_ += engine::Time::deltaTime();
        // The hand sweeps between x = -30 and x = 150, once in about 2.1 seconds.
        const float swing = std::sin(t_ * 3.0f);
        hand->rectTransform()->SetAnchoredPosition({60.0f + 90.0f * swing, -40.0f});
      }
    }
  }

 private:
  // The joystick's middle and radius follow the pad on the screen.
  void Place() {
    auto* feeder = TouchJoystickClawmachine::Instance();
    if (!feeder) return;
    const engine::Rect r = GetComponent<engine::ui::RectTransform>()->ScreenRect();
    feeder->GetJoystick().SetBackgroundPosition({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    // The floor of one pixel keeps the radius above zero even while the pad has no width.
    feeder->GetJoystick().backgroundRadius = std::max(1.0f, r.width * 0.5f);
  }
  // Time shown so far for the hint's swing; it stands still after the first touch.
  float t_ = 0.0f;
};

}  // namespace

void BuildClawMachineScene(engine::Scene& scene) {
  engine::Engine& e = engine::Engine::Get();
  ClawMachineArt& art = ClawMachineArt::Get();

  // The camera stands in front of the machine and looks back along -Z.
  engine::GameObject* camObject = scene.CreateObject("ClawCamera");
  camObject->SetTag("MainCamera");
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->fieldOfView = 50.0f;
  cam->backgroundColor = Color::FromRGB(0x3B2E5A);
  camObject->transform().SetPosition({0.0f, 5.0f, 15.4f});
  // The aim is worked out from where the camera stands, so the position has to be set first. The
  // view tilts down by about 13 degrees.
  camObject->transform().LookAt({0.0f, 1.55f, 0.0f});
  camObject->AddComponent<CameraRotaion>();

  engine::GameObject* sun = scene.CreateObject("KeyLight");
  auto* key = sun->AddComponent<engine::Light>();
  key->intensity = 1.0f;
  key->color = Color::FromRGB(0xFFF4E8);
  sun->transform().SetEulerAngles({40.0f, 160.0f, 0.0f});
  engine::GameObject* inside = scene.CreateObject("CabinetLight");
  inside->transform().SetPosition({0.0f, 4.4f, 1.0f});
  auto* bulb = inside->AddComponent<engine::Light>();
  bulb->type = engine::LightType::Point;
  bulb->intensity = 1.2f;
  bulb->range = 9.0f;
  bulb->color = Color::FromRGB(0xFFE2F4);

  // The cabinet: a pink body under the pit, corner posts, a roof with the marquee, glass.
  const Color pink = Color::FromRGB(0xFF6FAE);
  const Color deep = Color::FromRGB(0xC2407E);
  // The body is 3 high with its centre at -1.5, so its top is level with y = 0. The pit floor
  // below ends at the same height, which is where the floor collider begins.
  Kit::AddMesh(scene, nullptr, "Body", art.Box({5.8f, 3.0f, 4.4f}, 0.25f), ClawMachineArt::Glossy(pink, 0.7f), {0.0f, -1.5f, 0.0f});
  Kit::AddMesh(scene, nullptr, "PitFloor", art.Box({5.3f, 0.2f, 3.9f}, 0.05f), ClawMachineArt::Glossy(Color::FromRGB(0xFFE3F0), 0.4f),
          {0.0f, -0.1f, 0.0f});
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      // Each post is 0.3 thick and its centre is 0.15 outside the half sizes, so its inner faces
      // line up with the walls at 2.6 and 1.9.
      Kit::AddMesh(scene, nullptr, "Post", art.Box({0.3f, kRoofY, 0.3f}, 0.1f), ClawMachineArt::Glossy(deep, 0.8f),
              {sx * (kHalfWidth + 0.15f), kRoofY * 0.5f, sz * (kHalfDepth + 0.15f)});
    }
  }
  Kit::AddMesh(scene, nullptr, "Roof", art.Box({5.9f, 0.6f, 4.5f}, 0.22f), ClawMachineArt::Glossy(pink, 0.7f), {0.0f, kRoofY + 0.3f, 0.0f});
  Kit::AddMesh(scene, nullptr, "Marquee", art.Box({4.6f, 1.1f, 0.5f}, 0.22f), ClawMachineArt::Glossy(Color::FromRGB(0xFFD23F), 0.85f),
          {0.0f, kRoofY + 1.05f, 1.6f});
  Kit::AddMesh(scene, nullptr, "BackGlass", art.Box({5.2f, kRoofY, 0.04f}, 0.01f), ClawMachineArt::Glossy(Color::FromRGB(0xBFD9FF), 0.5f),
          {0.0f, kRoofY * 0.5f, -kHalfDepth});
  engine::GameObject* front =
      Kit::AddMesh(scene, nullptr, "FrontGlass", art.Box({5.2f, kRoofY, 0.04f}, 0.01f), ClawMachineArt::Glass(), {0.0f, kRoofY * 0.5f, kHalfDepth});
  (void)front;

  // The walls the toys and the carriage meet (the glass and the pit floor).
  AddWall(scene, "WallFloor", {0.0f, -0.25f, 0.0f}, {6.0f, 0.5f, 5.0f});
  // The colliders are 0.5 thick with centres 0.25 beyond the limit, so their inner faces lie
  // exactly at the half sizes. The thickness helps to stop a fast toy that could pass through
  // something as thin as the 0.04 glass.
  AddWall(scene, "WallLeft", {-kHalfWidth - 0.25f, 3.0f, 0.0f}, {0.5f, 6.0f, 5.0f});
  AddWall(scene, "WallRight", {kHalfWidth + 0.25f, 3.0f, 0.0f}, {0.5f, 6.0f, 5.0f});
  AddWall(scene, "WallBack", {0.0f, 3.0f, -kHalfDepth - 0.25f}, {6.0f, 6.0f, 0.5f});
  AddWall(scene, "WallFront", {0.0f, 3.0f, kHalfDepth + 0.25f}, {6.0f, 6.0f, 0.5f});

  // The toys: balls and plush bunnies heaped in the pit.
  std::vector<engine::Weak<engine::Rigidbody>> toys;
  const Color toyColours[] = {Color::FromRGB(0xFFD23F), Color::FromRGB(0x4CC9F0), Color::FromRGB(0x7DDC8C), Color::FromRGB(0xFF9F8C),
                              Color::FromRGB(0xB58CFF), Color::FromRGB(0xFF5C8A)};
  int n = 0;
  for (int layer = 0; layer < 2; ++layer) {
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 4; ++col, ++n) {
        // The running number n goes on through all three loops, from 0 to 23. Every third toy from
        // n = 1 is a bunny, which gives 8 bunnies and 16 balls.
        const bool bunny = (n % 3) == 1;
        // The spacing of 1.2 keeps toys from overlapping at the start, and the upper layer is
        // shifted by 0.3 so that it settles into the gaps. The last column of that layer is at x =
        // 2.1, which still leaves room for a ball of radius 0.43 before the wall at 2.6.
        const glm::vec3 at{-1.8f + 1.2f * static_cast<float>(col) + 0.3f * static_cast<float>(layer),
                           0.5f + 1.0f * static_cast<float>(layer), -1.2f + 1.2f * static_cast<float>(row)};
        engine::GameObject* toy = Kit::AddMesh(scene, nullptr, "Toy" + std::to_string(n), bunny ? art.Bunny() : art.Ball(),
                                          ClawMachineArt::Glossy(toyColours[n % 6], 0.85f), at);
        if (!bunny) toy->transform().SetLocalScale(glm::vec3(0.86f));
        toy->transform().SetEulerAngles({0.0f, 25.0f * static_cast<float>(n), 0.0f});
        // The radius is in the toy's own units, matching its mesh: 0.5 for the ball before its
        // scale of 0.86, and 0.42 for the bunny's body. The ears have no collider.
        toy->AddComponent<engine::SphereCollider>()->SetRadius(bunny ? 0.42f : 0.5f);
        auto* body = toy->AddComponent<engine::Rigidbody>();
        body->SetMass(0.6f);
        body->SetDrag(0.4f);
        body->SetAngularDrag(0.8f);
        toys.emplace_back(body);
      }
    }
  }

  // The carriage: a gantry bar that travels forward and back, a trolley that slides along it.
  engine::GameObject* carriage = scene.CreateObject("Hanger");
  carriage->transform().SetPosition({0.0f, kCarriageY, 0.0f});
  carriage->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.3f, 0.6f});
  auto* rb = carriage->AddComponent<engine::Rigidbody>();
  rb->SetUseGravity(false);
  // The body can only slide along Z. Its collider is 0.6 deep, so the walls at 1.9 stop its centre
  // at 1.6. Sideways travel belongs to the trolley, a child that moves without this body.
  rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionX |
                     engine::RigidbodyConstraints::FreezePositionY);
  Kit::AddMesh(scene, carriage, "Gantry", art.Box({5.2f, 0.16f, 0.24f}, 0.06f), ClawMachineArt::Glossy(Color::FromRGB(0xD9D4E8), 0.9f),
          {0.0f, 0.12f, 0.0f});
  engine::GameObject* trolley =
      Kit::AddMesh(scene, carriage, "Trolley", art.Box({0.62f, 0.34f, 0.62f}, 0.1f), ClawMachineArt::Glossy(Color::FromRGB(0x4CC9F0), 0.85f),
              {0.0f, 0.0f, 0.0f});
  auto* hanger = carriage->AddComponent<Hanger>();
  hanger->speed = 1.6f;
  hanger->rb = rb;
  hanger->horizontal = trolley;

  // Cable and head are siblings under the trolley. Both follow it sideways, and the cable's
  // stretch does not distort the head as it would if one hung from the other.
  engine::GameObject* cable =
      Kit::AddMesh(scene, trolley, "Cable", art.Rod(1.0f), ClawMachineArt::Glossy(Color::FromRGB(0x9C98B0), 0.6f), {0.0f, kHeadUpY, 0.0f});
  engine::GameObject* head =
      Kit::AddMesh(scene, trolley, "ClawHead", art.Head(), ClawMachineArt::Glossy(Color::FromRGB(0xE8E4F2), 0.95f), {0.0f, kHeadUpY, 0.0f});
  auto* claw = head->AddComponent<Claw>();
  claw->cable = cable;
  for (int i = 0; i < 3; ++i) {
    const float angle = 90.0f + 120.0f * static_cast<float>(i);
    engine::GameObject* finger = Kit::AddMesh(scene, head, "Finger" + std::to_string(i), art.Finger(),
                                         ClawMachineArt::Glossy(Color::FromRGB(0xC9C6D6), 0.95f), {0.0f, 0.0f, 0.0f});
    finger->transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
    // The hinge offset is turned by the finger's own angle, so the three hinges sit on a circle of
    // radius 0.2 a little below the head's middle, at 90, 210 and 330 degrees, each finger
    // reaching outward.
    finger->transform().SetLocalPosition(engine::EulerToQuat({0.0f, angle, 0.0f}) * glm::vec3(0.2f, -0.12f, 0.0f));
    claw->claw.emplace_back(finger);
  }
  auto* rig = trolley->AddComponent<ClawRig>();
  rig->head = head;
  rig->cable = cable;
  rig->claw = claw;
  // The rig gets its own copy of the list of weak references, so the local one can go when this
  // function ends.
  rig->toys = toys;

  // The control deck in front of the pit (+X is the player's left): the lever, the turn button
  // and the drop button.
  engine::GameObject* deck = Kit::AddMesh(scene, nullptr, "Deck", art.Box({5.8f, 0.5f, 1.6f}, 0.2f), ClawMachineArt::Glossy(deep, 0.75f),
                                     {0.0f, -0.35f, kHalfDepth + 0.9f});
  engine::GameObject* lever = e.CreateObject("Lever", deck);
  // The deck is 0.5 high, so a local height of 0.25 is its top face. The other two controls stand
  // at the same height.
  lever->transform().SetLocalPosition({1.9f, 0.25f, 0.0f});
  lever->AddComponent<LeverJoyStick>();
  Kit::AddMesh(scene, lever, "LeverRod", art.Rod(0.9f), ClawMachineArt::Glossy(Color::FromRGB(0xD9D4E8), 0.9f), {0.0f, 0.0f, 0.0f});
  // The knob's radius of 0.3 around y = 1 hides the rod's end at 0.9. Both hang from the lever's
  // origin on the deck, so turning the lever tilts them from the base.
  Kit::AddMesh(scene, lever, "LeverKnob", art.Knob(), ClawMachineArt::Glossy(Color::FromRGB(0xFF3B6B), 0.95f), {0.0f, 1.0f, 0.0f});

  // The drop button: a big cap bobbing between two markers.
  engine::GameObject* drop = e.CreateObject("DropButton", deck);
  drop->transform().SetLocalPosition({-1.6f, 0.25f, 0.0f});
  engine::GameObject* up = e.CreateObject("PosButtonUp", drop);
  engine::GameObject* down = e.CreateObject("PosButtonDown", drop);
  down->transform().SetLocalPosition({0.0f, -0.2f, 0.0f});
  Kit::AddMesh(scene, drop, "DropRing", art.Box({1.4f, 0.1f, 1.4f}, 0.05f), ClawMachineArt::Glossy(Color::FromRGB(0x3D3554), 0.6f), {0.0f, 0.0f, 0.0f});
  engine::GameObject* dropCap = Kit::AddMesh(scene, drop, "DropCap", art.Cap(), ClawMachineArt::Glossy(Color::FromRGB(0x7DDC8C), 0.95f), {0.0f, 0.0f, 0.0f});
  dropCap->transform().SetLocalScale(glm::vec3(1.1f));
  // The collider is on the button's root and not on the cap, so the area to press stays in place
  // while the cap moves.
  auto* dropBox = drop->AddComponent<engine::BoxCollider>();
  dropBox->SetSize({1.4f, 0.9f, 1.4f});
  dropBox->SetCenter({0.0f, 0.3f, 0.0f});
  auto* anchor = drop->AddComponent<ButtonAnchor>();
  anchor->buttonAnchor = dropCap;
  anchor->posButtonUp = up;
  anchor->posButtonDown = down;
  anchor->ease = engine::Ease::OutQuad;
  for (int i = 0; i < 3; ++i) anchor->clickClips.push_back(art.Press(i));
  // The callback outlives this function, so it holds the rig weakly and does nothing once the rig
  // is gone. Presses during a run are turned away by Drop itself.
  engine::Weak<ClawRig> weakRig(rig);
  anchor->onPress = [weakRig] {
    if (weakRig) weakRig->Drop();
  };

  // The turn button spins the marquee's drum while it is held.
  engine::GameObject* drumAnchor = scene.CreateObject("Drum");
  // The drum's centre lies in front of the marquee's face at z = 1.85, so part of the roller is
  // sunk in the box and the rest shows. The mesh is centred on this anchor, so turning the anchor
  // spins it in place.
  drumAnchor->transform().SetPosition({0.0f, kRoofY + 1.05f, 2.1f});
  Kit::AddMesh(scene, drumAnchor, "DrumRoll", art.Drum(), ClawMachineArt::Glossy(Color::White(), 0.9f), {0.0f, 0.0f, 0.0f});
  engine::GameObject* turn = e.CreateObject("TurnButton", deck);
  turn->transform().SetLocalPosition({0.2f, 0.25f, 0.0f});
  Kit::AddMesh(scene, turn, "TurnCap", art.Cap(), ClawMachineArt::Glossy(Color::FromRGB(0xFFD23F), 0.95f), {0.0f, 0.0f, 0.0f});
  auto* turnBox = turn->AddComponent<engine::BoxCollider>();
  turnBox->SetSize({1.2f, 0.8f, 1.2f});
  turnBox->SetCenter({0.0f, 0.25f, 0.0f});
  auto* rotate = turn->AddComponent<ButtonRotateAnchor>();
  rotate->buttonRotAnchor = drumAnchor;
  rotate->speed = 4.0f;
  rotate->clickClip = art.Press(1);
  for (int i = 0; i < 3; ++i) rotate->tickClips.push_back(art.Tick(i));

  // The joystick: a pad in the lower left, on the cabinet's body, clear of the banner.
  engine::GameObject* canvas = engine::ui::CreateCanvas(e, "ClawCanvas", 5);
  auto* feeder = canvas->AddComponent<TouchJoystickClawmachine>();
  feeder->GetJoystick().deadZone = 0.08f;
  // The pad is a child of this area, so it moves along when the area is kept clear of a banner.
  // JoystickPad then reads the new screen rectangle in Place.
  engine::ui::RectTransform* area = engine::ui::CreateRect(*canvas, "ControlArea", engine::ui::Place::Stretch());
  area->gameObject().AddComponent<KeepClearOfBanners>();
  engine::ui::Image* pad = engine::ui::CreateImage(area->gameObject(), "JoystickPad", art.StickBase(),
                                                   engine::ui::Place::At({0.0f, 0.0f}, {0.5f, 0.5f}, {330, 330}, {250, 215}));
  engine::ui::Image* handle =
      engine::ui::CreateImage(pad->gameObject(), "JoystickHandle", art.StickHandle(), engine::ui::Place::Center({156, 156}));
  // Handle and hint hand lie on top of the pad. If they took raycasts, a touch on them would not
  // land on the pad beneath.
  handle->raycastTarget = false;
  engine::ui::Image* hand = engine::ui::CreateImage(pad->gameObject(), "HintHand", HintHandSprite(),
                                                    engine::ui::Place::At({0.5f, 0.5f}, {0.45f, 0.95f}, {150, 190}, {60, -40}));
  hand->raycastTarget = false;
  // This has to be on the pad's own object, because it reads that object's rectangle and receives
  // its pointer events.
  auto* padInput = pad->gameObject().AddComponent<JoystickPad>();
  padInput->handle = handle;
  padInput->hint = hand;
}

// Passes the function itself, so nothing is built at this point.
void Register() { SceneRegistry::Add(kSceneName, BuildClawMachineScene); }

}  // namespace Tranquo::MiniGame::ClawMachine
