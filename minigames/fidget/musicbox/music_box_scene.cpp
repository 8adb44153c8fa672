/*
 * Builds the music box scene: creates the camera, room, veil, box, crank, hint and stars, gives
 * them sprites from MusicBoxArt and links their components by pointer. Those links fix the order
 * of the steps: the light comes before the box, the crank before the pin and the stars, and the
 * pin before the hint. Sort orders decide what covers what, from the room at -10 up to the ring at
 * 12.
 */
#include "minigames/fidget/musicbox/music_box_scene.h"

#include <string>

#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/fidget/musicbox/box_music.h"
#include "minigames/fidget/musicbox/music_box_art.h"
#include "shell/kit/scene_parts.h"
#include "shell/scenes.h"

namespace Tranquo::MiniGame::MusicBox {
namespace {

// Where each star waits above the box when it is open: an arc with the big star in the middle.
constexpr glm::vec3 kStarSlots[kStarCount] = {
    {0.0f, kBoxTop + 4.3f, 0.0f}, {-1.5f, kBoxTop + 3.5f, 0.0f}, {1.5f, kBoxTop + 3.5f, 0.0f},
    {-2.9f, kBoxTop + 2.5f, 0.0f}, {2.9f, kBoxTop + 2.5f, 0.0f}};

}  // namespace

void BuildMusicBoxScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  auto& art = MusicBoxArt::Get();

  engine::GameObject* camObject = scene.CreateObject("MusicBoxCamera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  // Half the view's height, so 19.2 units are seen, exactly the room sprite's 480 pixels at 25 per
  // unit.
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = engine::Color::FromRGB(0xD9C3EE);

  engine::GameObject* room = scene.CreateObject("Room");
  room->transform().SetPosition({0.0f, 0.0f, 5.0f});
  Kit::AddSprite(*room, art.Room(), -10);

  engine::GameObject* veil = scene.CreateObject("Light");
  veil->transform().SetPosition({0.0f, 0.0f, 4.0f});
  // Slightly larger than the 10.8 x 19.2 room, so no bright rim shows. Order -5 lays it over the
  // room but under the box.
  veil->transform().SetLocalScale({11.0f, 19.6f, 1.0f});
  auto* veilSprite = Kit::AddSprite(*veil, art.Veil(), -5);
  veilSprite->color = engine::Color(0.09f, 0.06f, 0.2f, kVeilAlpha);
  auto* light = veil->AddComponent<Light>();
  light->sprite = veilSprite;

  engine::GameObject* boxObject = scene.CreateObject("BoxMusic");
  auto* box = boxObject->AddComponent<BoxMusic>();
  box->music = art.Notes();
  box->light = light;
  box->angleLidDown = {0.0f, 0.0f, 0.0f};
  // The plank lies along +X from its hinge, so 90 degrees would stand it upright and 95 tips it
  // slightly past.
  box->angleLidUp = {0.0f, 0.0f, 95.0f};
  // An offset from the star's slot. Star 0 starts at -0.42 + 4.3 - 5.6 = -1.72, below the box top,
  // where order 3 hides it behind the body at 5.
  box->posStarDown = {0.0f, -5.6f, 0.0f};
  box->posStarUp = {0.0f, -0.35f, 0.0f};
  box->posStarZeroUp = {0.0f, -0.2f, 0.0f};
  box->timeOpen = 0.8f;
  box->timeClose = 0.5f;

  engine::GameObject* body = engine.CreateObject("Body", boxObject);
  body->transform().SetPosition({0.0f, -2.6f, 0.0f});
  Kit::AddSprite(*body, art.Body(), 5);

  engine::GameObject* lidObject = engine.CreateObject("Lid", boxObject);
  lidObject->transform().SetPosition({-3.6f, kBoxTop, 0.0f});
  Kit::AddSprite(*lidObject, art.LidPlank(), 2);
  box->lid = lidObject->AddComponent<Lid>();

  engine::GameObject* crankObject = engine.CreateObject("Crankshaft", boxObject);
  crankObject->transform().SetPosition(kCrankAt);
  auto* crank = crankObject->AddComponent<Crankshaft>();
  crank->speed = 540.0f;
  // A child of the box and not of the crank, so it stays still while the arm and pin turn.
  engine::GameObject* hub = engine.CreateObject("Hub", boxObject);
  hub->transform().SetPosition(kCrankAt);
  Kit::AddSprite(*hub, art.Hub(), 8);
  engine::GameObject* arm = engine.CreateObject("Arm", crankObject);
  Kit::AddSprite(*arm, art.Arm(), 9);
  engine::GameObject* pinObject = engine.CreateObject("WristPin", crankObject);
  pinObject->transform().SetLocalPosition({kCrankArm, 0.0f, -0.1f});
  Kit::AddSprite(*pinObject, art.Knob(), 10);
  pinObject->AddComponent<engine::CircleCollider2D>()->SetRadius(0.62f);
  auto* pin = pinObject->AddComponent<DragWristPin>();
  pin->boxMusic = box;
  pin->mainCamera = cam;
  pin->crankshaft = crank;
  // The plane runs through the hub and faces the camera at z = -10, parallel to the screen.
  pin->posPlane = kCrankAt;
  pin->directionPlane = {0.0f, 0.0f, -1.0f};

  engine::GameObject* hint = scene.CreateObject("PinHint");
  // The pin's place at crank angle 0: x = 1.9 + 1.45 = 3.35. The hint is no child of the crank, so
  // turning does not carry it along.
  hint->transform().SetPosition({kCrankAt.x + kCrankArm, kCrankAt.y, -0.3f});
  auto* ring = Kit::AddSprite(*hint, art.Ring(), 12);
  ring->color.a = 0.0f;
  hint->AddComponent<PinHint>()->pin = pin;

  for (int i = 0; i < kStarCount; ++i) {
    engine::GameObject* slot = engine.CreateObject("StarSlot" + std::to_string(i), boxObject);
    slot->transform().SetPosition(kStarSlots[i]);
    engine::GameObject* starObject = engine.CreateObject("Star" + std::to_string(i), slot);
    starObject->transform().SetLocalPosition(box->posStarDown);
    // Star 0 is 1.3; odd stars, on the left, are 0.88 and even ones, on the right, 0.8.
    const float size = i == 0 ? 1.3f : 0.8f + 0.08f * static_cast<float>(i % 2);
    starObject->transform().SetLocalScale({size, size, 1.0f});
    engine::GameObject* icon = engine.CreateObject("Icon", starObject);
    Kit::AddSprite(*icon, art.StarIcon(), 3);
    auto* star = starObject->AddComponent<Star>();
    star->iconStar = icon;
    star->crankshaft = crank;
    // Neighbours bob out of step and spin both ways.
    star->speed = (i % 2 == 0 ? 1.0f : -1.0f) * (2.4f + 0.4f * static_cast<float>(i));
    star->angle = {0.0f, 0.0f, i % 2 == 0 ? 2.5f : -3.0f};
    // Pushed in index order, so stars[0] is the big middle star.
    box->stars.push_back(star);
  }
}

void Register() { SceneRegistry::Add(kSceneName, BuildMusicBoxScene); }

}  // namespace Tranquo::MiniGame::MusicBox
