/*
 * Assembles the slime scene and registers its builder under kSceneName. The builder creates the
 * objects, then hands their renderers to SlimeBody, which moves and redraws them every frame.
 * Layering follows the sorting numbers: mat 0, shadow 1, slime 2, glitter 3, face 4, hint hand 20.
 * One popup is shared by the touch controller and PokeHint, which shows it at the start and
 * animates a hand for as long as it stays up.
 */
#include "minigames/fidget/slime/slime_scene.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/factory.h"
#include "minigames/fidget/slime/slime_art.h"
#include "minigames/fidget/slime/slime_body.h"
#include "minigames/fidget/slime/slime_touch_controller.h"
#include "shell/home/home_art.h"
#include "shell/home/popup_base.h"
#include "shell/kit/hint_hand.h"
#include "shell/kit/scene_parts.h"
#include "shell/scenes.h"
#include "shell/settings/settings_art.h"

namespace Tranquo::MiniGame::Slime2 {
namespace {

using engine::Color;
using engine::GameObject;

// The hand that pokes the slime while the hint is up: down into the goo, a squeeze, back up.
class PokeHint : public engine::Component {
 public:
  engine::Weak<engine::SpriteRenderer> hand;
  engine::Weak<UI::PopupBase> popup;
  engine::Weak<SlimeBody> slime;

 protected:
  // The hint is up when the scene opens.
  void Start() override {
    // BuildHint leaves the panel inactive, so this call brings it up. It has to come before the
    // first Update, which would otherwise find no hint showing and switch the hand off.
    if (auto* p = popup.get()) p->Show();
  }
  void Update() override {
    engine::SpriteRenderer* r = hand.get();
    if (!r) return;
    UI::PopupBase* p = popup.get();
    // A popup that has begun to hide counts as gone, so the hand leaves at once. Only the child
    // hand object is switched off, and nothing here switches it on again.
    if (!p || !p->IsShow() || p->IsHiding()) {
      r->gameObject().SetActive(false);
      return;
    }
    t_ += engine::Time::deltaTime();
    const SlimeBody* s = slime.get();
    const glm::vec2 home = s ? s->HomeForPlayArea() : glm::vec2(0.0f);
    const float phase = std::fmod(t_, 1.8f) / 1.8f;
    // The press fills the first half of the 1.8 second loop as half a sine wave: 0 at phase 0, 1
    // at 0.25, back to 0 at 0.5. The hand then rests until the loop restarts.
    const float press = phase < 0.5f ? std::sin(phase / 0.5f * 3.1415927f) : 0.0f;
    // Fades in over the first 0.18 seconds and out over the last 0.27; at phase 0.925 the fade is
    // 0.075 / 0.15 = 0.5.
    const float fade = phase < 0.1f ? phase / 0.1f : (phase > 0.85f ? std::max(0.0f, (1.0f - phase) / 0.15f) : 1.0f);
    r->transform().SetPosition({home.x + 1.0f, home.y - 0.2f - 0.7f * press, -1.0f});
    // A full press gives a height of 0.92 and a width of 1 / 0.92, about 1.09, so the hand's area
    // stays the same.
    const float squash = 1.0f - 0.08f * press;
    r->transform().SetLocalScale({1.0f / squash, squash, 1.0f});
    r->color = Color::White().WithAlpha(0.92f * fade);
  }

 private:
  float t_ = 0.0f;
};

UI::PopupBase* BuildHint(engine::Engine& e) {
  using namespace engine::ui;
  GameObject* canvas = CreateCanvas(e, "Slime2Canvas", 10);
  // Under the home bar, and see-through to touches: the first press on the slime puts it away.
  RectTransform* root = CreateRect(*canvas, "GameplayPopup", Place::At({0.5f, 1.0f}, {900, 170}, {0, -250}));
  GameObject& panel = root->gameObject();
  auto* popup = panel.AddComponent<UI::PopupBase>();
  Home::Art::AddController(panel);
  Home::Art::AddGroupFade(panel, 0.25f);
  Image* card = CreatePanel(panel, "Card", Place::Stretch(), Color::White().WithAlpha(0.92f), 60.0f);
  // SlimeBody ignores a touch that begins over a UI element, so the card and its text must both
  // let raycasts through for a press there to reach the slime.
  card->raycastTarget = false;
  Text* text = CreateText(card->gameObject(), "Hint", kHintTerm, Place::Stretch({30, 20}, {30, 20}), 50.0f,
                          Color::FromRGB(0x3C8F6E));
  text->raycastTarget = false;
  Tranquo::Settings::TermText::Show(text->gameObject(), kHintTerm);
  panel.SetActive(false);
  return popup;
}

}  // namespace

void BuildSlimeScene(engine::Scene& scene) {
  engine::Engine& e = engine::Engine::Get();
  auto& art = SlimeArt::Get();

  GameObject* camObject = scene.CreateObject("Slime2Camera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  // This is half the view height: 19.2 units in all, the same as the unscaled backdrop.
  cam->orthographicSize = 9.6f;  // 100 pixels a unit on the 1920-pixel-high screen
  cam->backgroundColor = Color::FromRGB(0xF4E6FA);
  GameObject* sun = scene.CreateObject("Sun");
  auto* light = sun->AddComponent<engine::Light>();
  light->intensity = 1.0f;
  sun->transform().SetEulerAngles({35.0f, -25.0f, 0.0f});

  GameObject* mat = scene.CreateObject("Mat");
  mat->transform().SetPosition({0.0f, 0.0f, 2.0f});
  mat->transform().SetLocalScale({1.2f, 1.2f, 1.0f});  // a little past the edges on wide screens
  Kit::AddSprite(*mat, art.Backdrop(), 0);

  GameObject* shadow = scene.CreateObject("SlimeShadow");
  auto* shadowRenderer = Kit::AddSprite(*shadow, art.Shadow(), 1);

  // The slime: its mesh is built facing +z, so the object is turned round to face the camera.
  GameObject* slimeObject = scene.CreateObject("Slime");
  slimeObject->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
  // SlimeBody::Update rewrites this scale each frame with the squash added. ToBlob and ToWorld
  // assume this half turn, these spreads and a position at the origin: blob x 1 is drawn at world
  // x -1.14. Moving or turning the object would part the touches from the goo.
  slimeObject->transform().SetLocalScale({SlimeBody::kSpreadX, SlimeBody::kSpreadY, 1.0f});
  // Starts empty; SlimeBody::Draw finds it through the renderer's object and gives it a new mesh
  // each time, so both components must share one object.
  slimeObject->AddComponent<engine::MeshFilter>();
  auto* mesh = slimeObject->AddComponent<engine::MeshRenderer>();
  auto material = engine::Material::Create(Color::White());
  material->SetFloat("_Glossiness", 0.82f);
  material->SetColor("_SpecColor", Color(0.75f, 0.75f, 0.75f, 1.0f));
  material->SetColor("_EmissionColor", Color(0.07f, 0.09f, 0.08f, 1.0f));  // goo glows a little: no dead-dark side
  material->renderQueue = 3000;  // drawn in order with the mat and the glitter
  mesh->SetSharedMaterial(material);
  mesh->backfaceCulling = false;
  mesh->sortingOrder = 2;
  // Awake needs none of the handles below, but Start already draws with them, so they are filled
  // in right here.
  auto* body = slimeObject->AddComponent<SlimeBody>();
  body->camera = cam;
  body->body = mesh;
  body->shadow = shadowRenderer;
  // The first request for a bank synthesises it, so that work falls in scene building and not on
  // the first touch. The vectors are copied, while the clips stay shared.
  body->squishes = art.Squishes();
  body->plops = art.Plops();
  body->squelches = art.Squelches();
  // Matches kSparkles in the slime body's source. Draw stops at the shorter list, so extra sprites
  // would never be placed.
  for (int i = 0; i < 18; ++i) {
    GameObject* g = scene.CreateObject("Glitter_" + std::to_string(i));
    body->glitter.push_back(Kit::AddSprite(*g, art.Glitter(), 3));
  }

  // The face is kept off the slime object, whose half turn and squash would otherwise carry over
  // to it; Draw places the eyes and mouth in world space.
  GameObject* face = scene.CreateObject("SlimeFace");
  body->leftEye = Kit::AddSprite(*e.CreateObject("LeftEye", face), art.Eye(), 4);
  body->rightEye = Kit::AddSprite(*e.CreateObject("RightEye", face), art.Eye(), 4);
  body->mouth = Kit::AddSprite(*e.CreateObject("Mouth", face), art.Mouth(), 4);

  // The touch area: the whole screen, so a press anywhere (beside the slime too) counts.
  GameObject* area = scene.CreateObject("SlimeTouchArea");
  area->transform().SetPosition({0.0f, 0.0f, 1.0f});
  area->AddComponent<engine::BoxCollider2D>()->SetSize({40.0f, 40.0f});
  auto* touch = area->AddComponent<SlimeTouchController>();
  UI::PopupBase* popup = BuildHint(e);
  touch->gameplayPopup = popup;

  GameObject* hint = scene.CreateObject("PokeHint");
  auto* poke = hint->AddComponent<PokeHint>();
  GameObject* hand = e.CreateObject("Hand", hint);
  poke->hand = Kit::AddSprite(*hand, HintHandSprite(), 20);
  poke->popup = popup;
  poke->slime = body;
}

// Only passes the function along; nothing is built until the registry calls it.
void Register() { SceneRegistry::Add(kSceneName, BuildSlimeScene); }

}  // namespace Tranquo::MiniGame::Slime2
