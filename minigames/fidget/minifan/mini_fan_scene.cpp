#include "minigames/fidget/minifan/mini_fan_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/art/paint_cache.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/factory.h"
#include "minigames/fidget/minifan/mini_fan.h"
#include "minigames/fidget/minifan/mini_fan_art.h"
#include "shell/kit/scene_pieces.h"
#include "shell/play_area.h"
#include "shell/scenes.h"

namespace Bopple::MiniGame::MiniFan {
namespace {

using Tranquo::MiniGame::Minifun::ButtonSwitch;

// The turn that undoes the fan root's standing turn, so art under it faces the player upright.
glm::quat Upright() { return glm::inverse(glm::quat(glm::radians(Fan::kLocalEuler))); }

void BuildFan(engine::GameObject& root, FanDataId id) {
  const MiniFanArt::Model& art = MiniFanArt::Get().ModelOf(id);
  root.AddComponent<Fan>();
  // The body: world-aligned art (x right, y up) around the head's centre.
  engine::GameObject* body = engine::Engine::Get().CreateObject("Body", &root);
  body->transform().SetLocalRotation(Upright());
  Tranquo::MiniGame::Kit::AddSprite(*body, "Handle", art.handle, {0.0f, -1.9f, 0.02f}, 1);
  Tranquo::MiniGame::Kit::AddSprite(*body, "Housing", art.housing, {0.0f, 0.0f, 0.0f}, 2);
  Tranquo::MiniGame::Kit::AddSprite(*body, "Grille", art.grille, {0.0f, 0.0f, -0.02f}, 5);
  Tranquo::MiniGame::Kit::AddSprite(*body, "Face", art.face, {0.0f, 0.0f, -0.03f}, 6);

  // The rotor turns about the root's own Y axis, which points at the player.
  engine::GameObject* rotor = engine::Engine::Get().CreateObject("FanBlade", &root);
  engine::GameObject* blades = engine::Engine::Get().CreateObject("Blades", rotor);
  blades->transform().SetLocalRotation(Upright());
  auto* bladeSprite = Tranquo::MiniGame::Kit::AddSprite(*blades, "BladeArt", art.rotor, {0.0f, 0.0f, -0.01f}, 3);
  bladeSprite->gameObject().transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  engine::SpriteRenderer* blur = Tranquo::MiniGame::Kit::AddSprite(*body, "SpinBlur", art.blur, {0.0f, 0.0f, -0.015f}, 4);
  blur->color = engine::Color::White().WithAlpha(0.0f);

  // The switch on the grip, with a generous round collider.
  engine::SpriteRenderer* knob = Tranquo::MiniGame::Kit::AddSprite(*body, "Switch", art.knob, {0.0f, -4.4f, -0.01f}, 7);
  knob->gameObject().AddComponent<engine::CircleCollider2D>()->SetRadius(1.05f);
  auto* sw = knob->gameObject().AddComponent<ButtonSwitch>();
  sw->fanBlade = rotor;
  sw->knob = &knob->gameObject();
  sw->spinBlur = blur;
  auto* whirr = root.AddComponent<engine::AudioSource>();
  whirr->playOnAwake = false;
  whirr->volume = 0.8f;
  sw->whirrSource = whirr;

  // A hand that points at the switch until it is first pressed.
  engine::SpriteRenderer* hand = Tranquo::MiniGame::Kit::AddSprite(*body, "HintHand", MiniFanArt::Get().HintHand(), {0.55f, -4.85f, -0.05f}, 9);
  hand->gameObject().transform().SetLocalEulerAngles({0.0f, 0.0f, 20.0f});
  engine::DOLocalMoveY(hand->gameObject().transform(), -5.1f, 0.45f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetTarget(hand->gameObject());
  sw->hintHand = &hand->gameObject();
}

void BuildChooser(engine::Engine& engine) {
  using namespace engine::ui;
  engine::GameObject* canvas = CreateCanvas(engine, "MiniFanCanvas", 10);
  RectTransform* safe = CreateRect(*canvas, "SafeArea", Place::Stretch());
  safe->gameObject().AddComponent<Tranquo::KeepClearOfBanners>();
  Image* panel = CreatePanel(safe->gameObject(), "PreparePopUp1", Place::At({0.5f, 0.0f}, {960, 300}, {0, 36}),
                             engine::Color::White().WithAlpha(0.92f), 60.0f);
  auto* host = panel->gameObject().AddComponent<PreparePopUp1>();
  RectTransform* content = CreateRect(panel->gameObject(), "Content", Place::Center({780, 240}));
  auto* list = panel->gameObject().AddComponent<ChooseFanScrollView>();
  list->family = MakeFanFamily();
  list->source = [] { return Fans::AllIds(); };
  Chooser::ChooserButtonStyle style;
  style.size = {230.0f, 230.0f};
  style.luckyWheelIcon = false;
  list->chooseButtonPrefab = Chooser::ChooserButtonTemplate<FanDataId>("ButtonChooseFun", style);
  list->content = content;
  list->buttonPitch = 260.0f;
  host->chooseFanScrollView = list;
}

}  // namespace

engine::Template FanTemplate(FanDataId id) {
  return engine::Template("Fan_" + QuorTools::EnumName(id), [id](engine::GameObject& root) { BuildFan(root, id); });
}

void BuildMiniFanScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();

  engine::GameObject* camObject = scene.CreateObject("MiniFanCamera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 0.0f, -20.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = engine::Color::FromRGB(0xDDF3FF);

  // A soft sky behind the fan, with a few drifting clouds of light.
  engine::GameObject* backdrop = scene.CreateObject("Backdrop");
  backdrop->transform().SetPosition({0.0f, 0.0f, 5.0f});
  auto* sky = backdrop->AddComponent<engine::SpriteRenderer>();
  sky->sprite = engine::art::PaintedSprite(
      "minifan:sky", 108, 192,
      [](engine::art::Canvas& c) {
        c.Fill(engine::art::Path().AddRect(c.bounds()),
               engine::art::Paint::Linear(engine::Gradient(engine::Color::FromRGB(0xFFE9F3), engine::Color::FromRGB(0xCDEBFF)),
                                          {0.0f, 0.0f}, {0.0f, 192.0f}));
        for (int i = 0; i < 5; ++i) {
          engine::art::Path puff;
          puff.AddCircle({18.0f + 19.0f * static_cast<float>(i), 30.0f + 31.0f * static_cast<float>((i * 3) % 5)}, 9.0f + 3.0f * static_cast<float>(i % 2));
          c.Fill(puff, engine::art::Paint(engine::Color(1.0f, 1.0f, 1.0f, 0.45f)));
        }
      },
      {0.5f, 0.5f}, 10.0f);
  sky->sortingOrder = -10;

  // The fan pool; its records get their look and template here.
  for (FanData& d : Fans::GetAllDatas()) {
    d.icon = MiniFanArt::Get().ModelOf(d.iD).icon;
    d.prefab = FanTemplate(d.iD);
  }
  engine::GameObject* container = scene.CreateObject("ContainerGun");
  // The fan hangs from under the top bar (its head kLocalPosition above the container), its
  // handle clear of the fan row.
  auto* fit = container->AddComponent<Tranquo::FitInPlayArea>();
  fit->camera = cam;
  fit->boxMin = {-1.0f, Fan::kLocalPosition.y - 7.0f};
  fit->boxMax = {1.0f, Fan::kLocalPosition.y + 3.3f};
  fit->topRoom = 2.6f;
  fit->bottomRoom = 3.9f;
  fit->fitWidth = false;
  fit->alignTop = true;
  fit->scaleDepth = true;
  engine::GameObject* poolObject = scene.CreateObject("FanPool");
  auto* pool = poolObject->AddComponent<FanPool>();
  pool->ContainerGun = container;

  BuildChooser(engine);
}

void Register() { Tranquo::SceneRegistry::Add(kSceneName, BuildMiniFanScene); }

}  // namespace Bopple::MiniGame::MiniFan
