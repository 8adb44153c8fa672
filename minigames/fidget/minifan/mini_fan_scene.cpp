/*
 * Builds the mini-fan scene: a camera, a painted sky with drifting clouds, a container fitted
 * under the top bar, the fan pool and the chooser row. Register stores BuildMiniFanScene under the
 * scene's name, and that function assembles the rest in order. The fan records get their icon and
 * template before the pool and the chooser are created, so both find them filled in. A template
 * holds only a model id and runs BuildFan when a fan is made, which hangs still art under one
 * child and turning blades under another, then wires the switch to the rotor, blur, sound and hint
 * hand.
 */
#include "minigames/fidget/minifan/mini_fan_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/art/canvas.h"
#include "engine/art/paint_cache.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/factory.h"
#include "minigames/fidget/minifan/mini_fan.h"
#include "minigames/fidget/minifan/mini_fan_art.h"
#include "shell/kit/scene_parts.h"
#include "shell/play_area.h"
#include "shell/scenes.h"

namespace Bopple::MiniGame::MiniFan {
namespace {

using Tranquo::MiniGame::Minifun::ButtonSwitch;

// The turn that undoes the fan root's standing turn, so art under it faces the player upright.
glm::quat Upright() { return glm::inverse(glm::quat(glm::radians(Fan::kLocalEuler))); }

// Fills an empty root with one fan. Still parts go under Body and the turning ones under FanBlade,
// so spinning the rotor leaves the housing, grille and face in place. The sorting orders stack the
// parts from back to front: handle 1, housing 2, blades 3, blur 4, grille 5, face 6, switch 7,
// hand 9. A new part needs a number that fits this order.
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
  // Two nested objects keep the spin and the facing apart. FanBlade has no turn of its own, so its
  // Y axis stays the root's; Blades carries the upright turn that shows the art flat to the
  // player. With that turn on FanBlade itself, a spin about its local Y would no longer go round
  // the axis facing the player.
  engine::GameObject* blades = engine::Engine::Get().CreateObject("Blades", rotor);
  blades->transform().SetLocalRotation(Upright());
  auto* bladeSprite = Tranquo::MiniGame::Kit::AddSprite(*blades, "BladeArt", art.rotor, {0.0f, 0.0f, -0.01f}, 3);
  // Puts the art back on the rotor's axis, dropping the small depth offset given just above; order
  // 3 alone sets its layer.
  bladeSprite->gameObject().transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  engine::SpriteRenderer* blur = Tranquo::MiniGame::Kit::AddSprite(*body, "SpinBlur", art.blur, {0.0f, 0.0f, -0.015f}, 4);
  // The blur starts invisible and hangs under Body, so it does not turn with the blades. The
  // switch receives it below as spinBlur.
  blur->color = engine::Color::White().WithAlpha(0.0f);

  // The switch on the grip, with a generous round collider.
  engine::SpriteRenderer* knob = Tranquo::MiniGame::Kit::AddSprite(*body, "Switch", art.knob, {0.0f, -4.4f, -0.01f}, 7);
  knob->gameObject().AddComponent<engine::CircleCollider2D>()->SetRadius(1.05f);
  auto* sw = knob->gameObject().AddComponent<ButtonSwitch>();
  // The switch finds none of its partners by itself: rotor, knob, blur, sound source and hand are
  // all handed over in this function.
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
  // The hand bobs between -4.85 and -5.1, 0.45 s each way, without end. The tween has the hand as
  // its target, which ties the endless loop to that object.
  engine::DOLocalMoveY(hand->gameObject().transform(), -5.1f, 0.45f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetTarget(hand->gameObject());
  sw->hintHand = &hand->gameObject();
}

// Lays out the fan row: a panel at the bottom centre of the safe area, with the list that fills it
// and the pop-up host side by side on the panel object. The host reaches the list through
// chooseFanScrollView.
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
  // A function rather than a fixed list, so the ids are read when the list asks for them.
  list->source = [] { return Fans::AllIds(); };
  Chooser::ChooserButtonStyle style;
  style.size = {230.0f, 230.0f};
  style.luckyWheelIcon = false;
  list->chooseButtonPrefab = Chooser::ChooserButtonTemplate<FanDataId>("ButtonChooseFun", style);
  list->content = content;
  // Measured from one button to the next: 230 wide buttons leave a gap of 30. Three of them span 2
  // * 260 + 230 = 750, which fits the 780 wide content.
  list->buttonPitch = 260.0f;
  host->chooseFanScrollView = list;
}

// A summer sky behind the fan: a deep blue top fading to a warm glow, the sun with its halo,
// soft rolling hills at the foot, and shaded clouds drifting across, slowly, each at its pace.
void BuildSky(engine::Scene& scene) {
  namespace art = engine::art;
  using engine::Color;
  engine::GameObject* backdrop = scene.CreateObject("Backdrop");
  backdrop->transform().SetPosition({0.0f, 0.0f, 5.0f});
  auto* sky = backdrop->AddComponent<engine::SpriteRenderer>();
  sky->sprite = art::PaintedSprite(
      "minifan:sky", 216, 384,
      [](art::Canvas& c) {
        // Canvas y runs upward, so stop 0 is the pale foot of the sky and stop 1 the blue top.
        // Later shapes paint over earlier ones, which is why the far hill comes before the near
        // one.
        c.Fill(art::Path().AddRect(c.bounds()),
               art::Paint::Linear(engine::Gradient({{0.0f, Color::FromRGB(0xFFE3EE)},
                                                    {0.45f, Color::FromRGB(0xD6EEFF)},
                                                    {1.0f, Color::FromRGB(0x8FCBFA)}}),
                                  {0.0f, 0.0f}, {0.0f, 384.0f}));
        // The sun at the top right, with a wide warm halo.
        c.Fill(art::Path().AddCircle({168.0f, 330.0f}, 90.0f),
               art::Paint::Radial(engine::Gradient({{0.0f, Color(1.0f, 0.96f, 0.75f, 0.75f)}, {1.0f, Color(1.0f, 0.9f, 0.7f, 0.0f)}}),
                                  {168.0f, 330.0f}, 90.0f));
        art::ShapeStyle sun;
        sun.fill = art::Paint::Radial(engine::Gradient(Color::FromRGB(0xFFF7C2), Color::FromRGB(0xFFD66B)), {162.0f, 336.0f}, 26.0f);
        sun.outerGlow = art::GlowStyle{10.0f, 2.0f, Color(1.0f, 0.95f, 0.7f, 0.8f)};
        c.DrawShape(art::Path().AddCircle({168.0f, 330.0f}, 22.0f), sun);
        // Two layers of hills at the foot, the far one paler.
        art::Path far;
        far.MoveTo({0.0f, 0.0f}).LineTo({0.0f, 96.0f}).CubicTo({50.0f, 122.0f}, {96.0f, 92.0f}, {140.0f, 108.0f});
        far.CubicTo({176.0f, 120.0f}, {200.0f, 112.0f}, {216.0f, 100.0f}).LineTo({216.0f, 0.0f}).Close();
        c.Fill(far, art::Paint::Linear(engine::Gradient(Color::FromRGB(0xBFE8C9), Color::FromRGB(0xD9F2DF)), {0.0f, 0.0f}, {0.0f, 120.0f}));
        art::ShapeStyle nearHill;
        nearHill.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0x7FCF96), Color::FromRGB(0xA8E3B5)), {0.0f, 0.0f}, {0.0f, 90.0f});
        nearHill.bevel = art::BevelStyle{8.0f, 1.0f, 110.0f, 40.0f, Color(1, 1, 1, 0.45f), Color(0.1f, 0.3f, 0.2f, 0.25f)};
        art::Path near;
        near.MoveTo({0.0f, 0.0f}).LineTo({0.0f, 70.0f}).CubicTo({40.0f, 88.0f}, {80.0f, 60.0f}, {120.0f, 72.0f});
        near.CubicTo({160.0f, 84.0f}, {190.0f, 66.0f}, {216.0f, 74.0f}).LineTo({216.0f, 0.0f}).Close();
        c.DrawShape(near, nearHill);
        // Little flowers in the grass.
        for (int i = 0; i < 9; ++i) {
          // The height follows i % 3, giving 30, 58, 44 and round again, and so does the petal
          // colour: white sits at 30, pink at 58, yellow at 44. The highest petals reach 58 + 2.6
          // + 2 = 62.6, still below the near hill's edge, so no flower floats in the sky.
          const glm::vec2 at{14.0f + 23.0f * static_cast<float>(i), 30.0f + 14.0f * static_cast<float>((i * 5) % 3)};
          const Color petal = i % 3 == 0 ? Color::FromRGB(0xFFFFFF) : (i % 3 == 1 ? Color::FromRGB(0xFFB3CF) : Color::FromRGB(0xFFE27A));
          for (int k = 0; k < 5; ++k) {
            const float a = glm::radians(72.0f * static_cast<float>(k));
            c.Fill(art::Path().AddCircle(at + 2.6f * glm::vec2(std::cos(a), std::sin(a)), 2.0f), art::Paint(petal));
          }
          // The heart goes on last, to cover the place where the five petals meet.
          c.Fill(art::Path().AddCircle(at, 1.5f), art::Paint(Color::FromRGB(0xF2A33A)));
        }
      },
      {0.5f, 0.5f}, 20.0f);
  // The sky at -10 and the clouds at -9 stay behind the fan's parts, whose orders start at 1.
  sky->sortingOrder = -10;

  // Clouds: a puffy shaded shape each, drifting right and wrapping round.
  const engine::SpritePtr cloud = art::PaintedSprite(
      "minifan:cloud", 160, 80,
      [](art::Canvas& c) {
        art::Path puff;
        puff.AddCircle({48.0f, 34.0f}, 24.0f).AddCircle({80.0f, 44.0f}, 30.0f).AddCircle({112.0f, 34.0f}, 22.0f);
        puff.AddRoundedRect({26.0f, 12.0f, 110.0f, 30.0f}, 15.0f);
        art::ShapeStyle st;
        st.fill = art::Paint::Linear(engine::Gradient(Color::FromRGB(0xE3EEFA), Color::White()), {0.0f, 12.0f}, {0.0f, 74.0f});
        st.dropShadow = art::ShadowStyle{{0.0f, -4.0f}, 5.0f, 0.0f, Color(0.35f, 0.5f, 0.75f, 0.25f)};
        st.bevel = art::BevelStyle{10.0f, 1.0f, 100.0f, 45.0f, Color(1, 1, 1, 0.8f), Color(0.5f, 0.6f, 0.8f, 0.3f)};
        c.DrawShape(puff, st);
      },
      {0.5f, 0.5f}, 40.0f);
  // A cloud's starting place, its size, and the seconds it takes for a full crossing from the left
  // edge to the right one.
  struct Drift {
    glm::vec2 at;
    float scale, seconds;
  };
  const Drift drifts[] = {{{-3.5f, 6.6f}, 1.2f, 46.0f}, {{2.8f, 3.2f}, 0.9f, 60.0f}, {{-1.5f, -0.6f}, 0.75f, 74.0f}};
  int n = 0;
  for (const Drift& d : drifts) {
    engine::GameObject* g = scene.CreateObject("Cloud_" + std::to_string(n++));
    g->transform().SetPosition({d.at.x, d.at.y, 4.0f});
    g->transform().SetLocalScale(glm::vec3(d.scale));
    auto* r = g->AddComponent<engine::SpriteRenderer>();
    r->sprite = cloud;
    r->sortingOrder = -9;
    r->color = Color::White().WithAlpha(0.92f);
    // Out past the right edge, then in again from the left, at an even pace.
    const float edge = 5.4f + 2.2f * d.scale;
    // The first leg starts partway across, so it gets only its share of the full time and moves at
    // the same pace as later crossings. For the first cloud, edge is 5.4 + 2.2 * 1.2 = 8.04, and
    // 46 * (8.04 + 3.5) / 16.08 gives about 33 s.
    const float first = d.seconds * (edge - d.at.x) / (2.0f * edge);
    engine::Weak<engine::GameObject> weak(g);
    const float y = d.at.y;
    // The callback runs long after this function has returned, so it holds copies of the numbers
    // and a weak handle, which comes back empty if the cloud is gone by then.
    engine::DOMoveX(g->transform(), edge, first).SetEase(engine::Ease::Linear).SetTarget(*g).OnComplete([weak, edge, y, d] {
      if (engine::GameObject* c = weak.get()) {
        c->transform().SetPosition({-edge, y, 4.0f});
        // Restart returns to where the tween began, so the cloud must already stand at the left
        // edge. Looping the first leg instead would make it jump back to its starting place in
        // mid-sky.
        engine::DOMoveX(c->transform(), edge, d.seconds).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Restart).SetTarget(*c);
      }
    });
  }
}

}  // namespace

// The id is captured by value, so the template stays usable after this call and can build its fan
// at any later time.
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

  BuildSky(scene);

  // The fan pool; its records get their look and template here.
  for (FanData& d : Fans::GetAllDatas()) {
    // d is a reference, so these writes land in the shared fan records themselves; a copy would
    // lose them. Building the scene again simply sets them anew.
    d.icon = MiniFanArt::Get().ModelOf(d.iD).icon;
    d.prefab = FanTemplate(d.iD);
  }
  engine::GameObject* container = scene.CreateObject("ContainerGun");
  // The fan hangs from under the top bar (its head kLocalPosition above the container), its
  // handle clear of the fan row.
  auto* fit = container->AddComponent<Tranquo::FitInPlayArea>();
  fit->camera = cam;
  // Both limits move with the fan's hanging height. The head art is 360 / 60 = 6 units across, so
  // its top lies 3 above the centre and 0.3 is spare; the lower limit takes in the switch, whose
  // collider ends at -4.4 - 1.05 = -5.45.
  fit->boxMin = {-1.0f, Fan::kLocalPosition.y - 7.0f};
  fit->boxMax = {1.0f, Fan::kLocalPosition.y + 3.3f};
  fit->topRoom = 2.1f;
  fit->bottomRoom = 3.8f;
  fit->maxScale = 1.3f;  // the fan grows past its drawn size when the screen has room
  fit->fitWidth = false;
  fit->alignTop = true;
  fit->scaleDepth = true;
  engine::GameObject* poolObject = scene.CreateObject("FanPool");
  auto* pool = poolObject->AddComponent<FanPool>();
  pool->ContainerGun = container;

  BuildChooser(engine);
}

// Only stores the builder; nothing is made until the scene is opened by name, so this has to run
// before that.
void Register() { Tranquo::SceneRegistry::Add(kSceneName, BuildMiniFanScene); }

}  // namespace Bopple::MiniGame::MiniFan
