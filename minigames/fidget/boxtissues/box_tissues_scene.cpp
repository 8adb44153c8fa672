/*
 * Builds the paper toy's scene in code and registers the builder under the scene's name.
 * BuildBoxTissuesScene makes the camera, the wall, the holder, the sheet, the roll, the shelf and
 * the stack, then a controller that is handed the camera, the paper and the hint. The components
 * find each other through fields set here, so a part is made before the line that passes it on.
 * Names tie the animation together: the clips address the glint by its object's name, and the roll
 * plays its turn by the state's name.
 */
#include "minigames/fidget/boxtissues/box_tissues_scene.h"

#include <memory>

#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/factory.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/fidget/boxtissues/box_tissues.h"
#include "minigames/fidget/boxtissues/box_tissues_art.h"
#include "shell/kit/scene_parts.h"
#include "shell/scenes.h"
#include "shell/settings/settings_art.h"

namespace Bopple::MiniGame::BoxTissues {
namespace {

// The hint: a line of text and a hand that flicks down the sheet, over and over.
engine::GameObject* BuildHint(engine::Engine& engine) {
  using namespace engine::ui;
  engine::GameObject* canvas = CreateCanvas(engine, "BoxTissuesCanvas", 10);
  RectTransform* hint = CreateRect(*canvas, "PreparePopup", Place::Stretch());
  Image* panel = CreatePanel(hint->gameObject(), "HintPanel", Place::Center({440, 210}, {280, 390}),
                             engine::Color::White().WithAlpha(0.92f), 60.0f);
  // The hint lies over the toy, so its panel, text and hand let the pointer through to what is
  // beneath.
  panel->raycastTarget = false;
  Text* text = CreateText(panel->gameObject(), "HintText", "Hold the paper and flick it down fast!",
                          Place::Stretch({24, 10}, {24, 10}), 44.0f, engine::Color::FromRGB(0x3E6F8F));
  text->raycastTarget = false;
  Tranquo::Settings::TermText::Show(text->gameObject(), "boxtissues.hint");
  // The fingertip starts on the sheet's upper part (the canvas centre is the screen centre).
  Image* hand = CreateImage(hint->gameObject(), "HintHand", BoxTissuesArt::Get().Hand(),
                            Place::Center({160, 200}, {-100 + 10, 150}));
  hand->raycastTarget = false;
  // Down the sheet, a short rest at the bottom, again.
  const glm::vec2 from = hand->gameObject().GetComponent<RectTransform>()->anchoredPosition();
  engine::AnimationClip flick;
  flick.name = "HintFlick";
  flick.loop = true;
  // The hand waits until 0.3, drops 420 by 0.75 and rests until 1.1. It fades out from 0.8 to 1.1,
  // so the jump back to the top at the loop happens while it is invisible.
  flick.Curve("", engine::AnimatedProperty::AnchoredY, {{0.0f, from.y}, {0.3f, from.y}, {0.75f, from.y - 420.0f}, {1.1f, from.y - 420.0f}})
      .Curve("", engine::AnimatedProperty::ColorA, {{0.0f, 0.0f}, {0.15f, 1.0f}, {0.8f, 1.0f}, {1.1f, 0.0f}});
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->State("HintFlick", std::make_shared<const engine::AnimationClip>(std::move(flick)));
  hand->gameObject().AddComponent<engine::Animator>()->SetController(controller);
  // The popup is the parent of both the panel and the hand, so switching this one object off hides
  // the whole hint.
  return &hint->gameObject();
}

}  // namespace

engine::AnimatorControllerPtr RollController() {
  engine::AnimationClip idle;
  idle.name = "Idle";
  // Idle has no keys that could give it a length, so it is set by hand.
  idle.length = 1.0f;
  idle.loop = true;
  // A turn: a glint runs down the roll's face while it gives a little under the pull.
  engine::AnimationClip turn;
  // Scroll::ScrollRotation plays the state by this same string; the two have to change together.
  turn.name = "ScrollRotation";
  // The glint runs down twice. Two keys at 0.25 throw it from -0.32 back to 0.32 at once, and its
  // alpha is 0 at that moment, which hides the jump. Its centre stays within the thinnest roll,
  // whose radius is 0.35.
  turn.Curve("RollShine", engine::AnimatedProperty::PositionY, {{0.0f, 0.32f}, {0.25f, -0.32f}, {0.25f, 0.32f}, {0.5f, -0.32f}})
      .Curve("RollShine", engine::AnimatedProperty::ColorA, {{0.0f, 0.0f}, {0.06f, 0.9f}, {0.22f, 0.9f}, {0.25f, 0.0f}, {0.31f, 0.9f}, {0.47f, 0.9f}, {0.5f, 0.0f}})
      .Curve("", engine::AnimatedProperty::ScaleY, {{0.0f, 1.0f}, {0.1f, 0.94f}, {0.4f, 0.97f}, {0.5f, 1.0f}}, engine::CurveMode::Smooth);
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = "PaperRoll";
  c->State("Idle", std::make_shared<const engine::AnimationClip>(std::move(idle)))
      .State("ScrollRotation", std::make_shared<const engine::AnimationClip>(std::move(turn)));
  c->defaultState = "Idle";
  return c;
}

void BuildBoxTissuesScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  auto& art = BoxTissuesArt::Get();

  engine::GameObject* camObject = scene.CreateObject("BoxTissuesCamera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  // Half the visible height: 9.6 units in all, just what the wall covers. On a screen wider than
  // the wall's 5.4 units the background colour shows at the sides.
  cam->orthographicSize = 4.8f;  // 200 pixels a unit
  cam->backgroundColor = engine::Color::FromRGB(0xBFE9E4);

  engine::GameObject* sprites = scene.CreateObject("SpriteController");
  sprites->AddComponent<SpriteController>();
  Tranquo::MiniGame::Kit::AddSprite(*engine.CreateObject("Wall", sprites), art.Wall(), -10);

  engine::GameObject* holder = &Tranquo::MiniGame::Kit::AddSprite(*engine.CreateObject("Holder", sprites), art.Holder(), 0)->gameObject();
  holder->transform().SetPosition({kRollX, kRollY, 0.0f});

  // The sheet hangs from the middle of the roll, behind its lower half.
  engine::GameObject* sheet = &Tranquo::MiniGame::Kit::AddSprite(*engine.CreateObject("Paper", sprites), art.SheetTile(), 1)->gameObject();
  sheet->transform().SetLocalPosition({kRollX, kRollY, 0.0f});
  auto* sheetRenderer = sheet->GetComponent<engine::SpriteRenderer>();
  // Tiling repeats the picture at its own size instead of stretching it, so the perforations stay
  // one unit apart however long the sheet is.
  sheetRenderer->drawMode = engine::SpriteDrawMode::Tiled;
  sheetRenderer->size = Paper::kSize;
  sheet->AddComponent<engine::BoxCollider2D>();
  auto* source = sheet->AddComponent<engine::AudioSource>();
  source->clip = art.PullLoop();
  source->loop = true;
  // The loop starts on awake but silent; it is heard once the volume is raised.
  source->volume = 0.0f;
  source->playOnAwake = true;
  auto* paper = sheet->AddComponent<Paper>();
  paper->_spriteRenderer = sheetRenderer;
  paper->AudioSoure = source;

  engine::GameObject* rollObject = &Tranquo::MiniGame::Kit::AddSprite(*engine.CreateObject("Scroll", sprites), art.Rolls()[0], 3)->gameObject();
  rollObject->transform().SetPosition({kRollX, kRollY, 0.0f});
  // The object's name is the path that the turn's curves look for under the roll.
  engine::GameObject* shine = &Tranquo::MiniGame::Kit::AddSprite(*engine.CreateObject("RollShine", rollObject), art.RollShine(), 4)->gameObject();
  // Hidden from the start, because Idle has no curve that would set the alpha to 0 before the
  // first turn.
  shine->GetComponent<engine::SpriteRenderer>()->color.a = 0.0f;
  auto* animator = rollObject->AddComponent<engine::Animator>();
  animator->SetController(RollController());
  auto* roll = rollObject->AddComponent<Scroll>();
  roll->_spriteRenderer = rollObject->GetComponent<engine::SpriteRenderer>();
  // SetSpriteScroll picks from this list by index, and index 0 is the full roll already shown.
  roll->_scrolls = art.Rolls();
  roll->_animator = animator;
  paper->Scroll = roll;

  // The spare sheets on a shelf to the right.
  engine::GameObject* shelf = &Tranquo::MiniGame::Kit::AddSprite(*engine.CreateObject("Shelf", sprites), art.Shelf(), 0)->gameObject();
  shelf->transform().SetPosition({1.6f, -0.4f, 0.0f});
  engine::GameObject* stackObject = &Tranquo::MiniGame::Kit::AddSprite(*engine.CreateObject("PaperStack", sprites), art.Stacks()[PaperStack::kFull], 2)->gameObject();
  stackObject->transform().SetPosition({1.6f, -0.4f, 0.0f});
  auto* stack = stackObject->AddComponent<PaperStack>();
  stack->_spriteRenderer = stackObject->GetComponent<engine::SpriteRenderer>();
  stack->paperStacks = art.Stacks();
  paper->PaperStack = stack;

  engine::GameObject* control = scene.CreateObject("BoxTissuesController");
  auto* controller = control->AddComponent<BoxTissuesController>();
  controller->Camera = cam;
  controller->Paper = paper;
  controller->PreparePopup = BuildHint(engine);
}

// Hands over the builder without running it, so no object is made here.
void Register() { Tranquo::SceneRegistry::Add(kSceneName, BuildBoxTissuesScene); }

}  // namespace Bopple::MiniGame::BoxTissues
