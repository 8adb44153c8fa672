/*
 * Builds the two pop-it scenes, which share one layout and differ in their colours and in the toys
 * they offer. BuildScene sets up the camera, the backdrop, the manager and the holder for the toy,
 * then passes the manager to BuildPanel, which lays out the meter, the toy row and the flip button
 * and leaves the manager handles to the popup and the button. The room sizes are canvas pixels,
 * divided by 100 into world units when the toy is fitted between the panels. Register hands the
 * two builders to the scene registry.
 */
#include "minigames/fidget/popit/popit_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/art/canvas.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/factory.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "minigames/fidget/popit/popit_art.h"
#include "minigames/fidget/popit/popit_manager.h"
#include "minigames/fidget/popit/popit_ui.h"
#include "shell/home/home_art.h"
#include "shell/play_area.h"
#include "shell/scenes.h"
#include "shell/settings/settings_art.h"
#include "toolkit/enum_names.h"

namespace Tranquo::MiniGame::PopIt {
namespace {

namespace art = engine::art;
using engine::Color;
using QuorTools::PopItFidgetId;
using namespace PopIt1;
using namespace PopIt1::UI;

// With 40 degrees the distance below comes to about 26.4 units, where the view is 19.2 units high.
// Because the distance is derived from this value, changing the angle alters the perspective but
// not the toy's size on screen.
constexpr float kFov = 40.0f;
// The camera stands this far in front of the toy, so the toy's plane shows 100 pixels a unit.
const float kCameraDistance = 9.6f / std::tan(0.5f * kFov * 3.14159265f / 180.0f);
constexpr float kChooserHeight = 250.0f;  // the toy row above the banner
// Has to hold the button's height of 130 and its gap of 30 above the row, 160 together.
constexpr float kFlipRoom = 190.0f;       // the flip button's band above the row
// The meter card ends 44 + 130 = 174 below the top, so the rest is clearance for the toy.
constexpr float kTopRoom = 250.0f;        // the home bar and the meter
constexpr float kToyMargin = 0.5f;        // world units round the toy

engine::SpritePtr Backdrop(bool girl) {
  const std::string key = girl ? "popit:backdrop:girl" : "popit:backdrop:original";
  return art::PaintedSprite(key, 216, 384, [girl](art::Canvas& c) {
    const Color top = girl ? Color::FromRGB(0xFFE3F1) : Color::FromRGB(0xE4F3FF);
    const Color bottom = girl ? Color::FromRGB(0xF6C8E6) : Color::FromRGB(0xCFE3FF);
    art::Path all;
    all.AddRect(c.bounds());
    c.Fill(all, art::Paint::Linear(engine::Gradient({{0.0f, bottom}, {1.0f, top}}), {0, 0}, {0, 384}));
    // Soft confetti dots.
    for (int i = 0; i < 40; ++i) {
      // The position comes from the index alone, so the pattern is the same at each painting. Dot
      // 4, for example, lands at x = 239.5 mod 216 = 23.5 and y = 175.0, with radius 4 and the
      // tinted colour.
      const float x = std::fmod(37.0f * static_cast<float>(i) * 1.618f, 216.0f);
      const float y = std::fmod(53.0f * static_cast<float>(i) * 0.618f + 11.0f * static_cast<float>(i), 384.0f);
      art::Path dot;
      dot.AddCircle({x, y}, 3.0f + static_cast<float>(i % 3));
      const Color col = i % 3 == 0 ? Color(1, 1, 1, 0.55f) : (girl ? Color(1.0f, 0.6f, 0.8f, 0.3f) : Color(0.5f, 0.7f, 1.0f, 0.3f));
      c.Fill(dot, art::Paint(col));
    }
  }, {0.5f, 0.5f}, 10.0f);
}

void BuildPanel(engine::Engine& e, PopItManager& manager) {
  using namespace engine::ui;
  namespace HA = Tranquo::Home::Art;
  engine::GameObject* canvas = CreateCanvas(e, "PopItCanvas", 10);
  RectTransform* root = CreateRect(*canvas, "PopItMainPopUp", Place::Stretch());
  engine::GameObject& panelObject = root->gameObject();
  auto* popup = panelObject.AddComponent<PopItMainPopUp>();
  HA::AddController(panelObject);
  manager.popItMainPopUp = popup;

  // Everything stands inside the room the banners leave.
  RectTransform* safe = CreateRect(panelObject, "SafeArea", Place::Stretch());
  safe->gameObject().AddComponent<KeepClearOfBanners>();
  engine::GameObject& area = safe->gameObject();

  // The stress meter at the top right.
  Image* meterCard = CreatePanel(area, "StressPanel", Place::At({1.0f, 1.0f}, {1.0f, 1.0f}, {560, 130}, {-24, -44}),
                                 Color::White().WithAlpha(0.92f), 64.0f);
  meterCard->raycastTarget = false;
  // The first position repeats the card's placement above, so the two must change together. The
  // second lifts the 130 high card past the top edge of the area, its foot 70 above it.
  HA::AddMove(meterCard->gameObject(), {-24, -44}, {-24, 200}, 0.4f, engine::Ease::OutBack);
  Slider* slider = CreateSlider(meterCard->gameObject(), "StressOutSlider", Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {380, 44}, {140, 0}),
                                0.0f, 100.0f, 0.0f);
  // The meter only displays: presses on bubbles fill it, and the player can't drag it.
  slider->SetInteractable(false);
  auto* meter = slider->gameObject().AddComponent<SharedObjects::StressOutSlider>();
  meter->slider = slider;
  Image* emoji = CreateImage(meterCard->gameObject(), "Emoji", PopItArt::Get().Emojis().front(),
                             Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {104, 104}, {18, 0}));
  emoji->raycastTarget = false;
  meter->emojiImage = emoji;
  meter->emojiList = PopItArt::Get().Emojis();
  popup->stressOutSlider = meter;

  // The row of toys above the banner.
  Image* row = CreatePanel(area, "ChooserPanel", Place::At({0.5f, 0.0f}, {0.5f, 0.0f}, {1080, kChooserHeight}, {0, 0}),
                           Color::White().WithAlpha(0.9f), 40.0f);
  ScrollRect* scroll = CreateScrollView(row->gameObject(), "ChooseToyScrollView", Place::Stretch({14, 14}, {14, 14}), false, true);
  auto* list = scroll->gameObject().AddComponent<ChooseToyScrollView>();
  popup->chooseToyScrollView = list;
  list->family = PopItManager::Family();
  engine::Weak<PopItManager> weakManager(&manager);
  // The toys are read through a weak handle at each call, so the row follows the manager's current
  // list and gets an empty one once the manager is gone.
  list->source = [weakManager] {
    return weakManager ? weakManager->popItFidgetDataList : std::vector<PopItFidgetId>{};
  };
  ItemChooser::ChooserButtonStyle style;
  style.size = {200.0f, 200.0f};
  style.tickIcon = true;
  list->chooseButtonPrefab = ItemChooser::ChooserButtonTemplate<PopItFidgetId>("ChooseToy", style);
  list->content = scroll->content;
  // The 200 wide button plus a gap of 16; a change to the style's size needs a new pitch.
  list->buttonPitch = 216.0f;
  HA::AddMove(row->gameObject(), {0, 0}, {0, -320}, 0.45f, engine::Ease::OutBack);

  // The flip button at the right, above the row, with the hint hand.
  Button* flip = CreateButton(row->gameObject(), "FlipButton", "FLIP",
                              Place::At({1.0f, 1.0f}, {1.0f, 0.0f}, {230, 130}, {-30, 30}), Color::FromRGB(0xFF7EB6), 54.0f);
  // The text may shrink from 54 down to 30, so that a longer word still fits the 230 by 130
  // button.
  if (Text* label = flip->gameObject().GetComponentInChildren<Text>(true)) {
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 30.0f;
    label->resizeTextMaxSize = 54.0f;
    label->gameObject().AddComponent<Tranquo::Settings::TermText>()->term = "FLIP";
  }
  auto* flipButton = flip->gameObject().AddComponent<FlipButton>();
  flipButton->button = flip;
  // The hint hand at the button's left, pointing at it.
  Image* hand = CreateImage(flip->gameObject(), "GuideHand", PopItArt::Get().Hand(), Place::At({0.5f, 0.5f}, {0.45f, 0.95f}, {110, 138}, {-150, 0}));
  hand->raycastTarget = false;
  // The hand's centre line is 150 left of the button's middle, outside its edge at 115, and a
  // quarter turn clockwise aims it right, at the button. FlipButton::Update starts its motion from
  // the same -150.
  hand->transform().SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1)));
  flipButton->guildHandImage = hand;
  manager.flipButton = flipButton;
}

void BuildScene(engine::Scene& scene, bool girl) {
  engine::Engine& e = engine::Engine::Get();

  engine::GameObject* camObject = scene.CreateObject("PopItCamera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 0.0f, -kCameraDistance});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = false;
  cam->fieldOfView = kFov;
  cam->nearClipPlane = 1.0f;
  cam->farClipPlane = 100.0f;
  cam->backgroundColor = girl ? Color::FromRGB(0xFBD8EC) : Color::FromRGB(0xDCEBFF);

  engine::GameObject* backdrop = scene.CreateObject("Backdrop");
  backdrop->transform().SetPosition({0.0f, 0.0f, 8.0f});
  // At depth 8 the backdrop is 34.4 units from the camera instead of 26.4, where the view is about
  // 1.30 times as wide; the scale of 1.35 more than makes up for that.
  backdrop->transform().SetLocalScale(glm::vec3(1.35f));
  auto* bg = backdrop->AddComponent<engine::SpriteRenderer>();
  bg->sprite = Backdrop(girl);
  bg->sortingOrder = -10;

  engine::GameObject* managerObject = scene.CreateObject("PopItManager");
  auto* manager = managerObject->AddComponent<PopItManager>();
  // The manager gets its own copy, so changing its list leaves the shared one as it was.
  manager->popItFidgetDataList = girl ? GirlToys() : OriginalToys();

  engine::GameObject* placement = scene.CreateObject("PopItPlacement");
  // The toy keeps in the room between the panels: centred there, shrunk when the room is short.
  auto* fit = placement->AddComponent<FitInPlayArea>();
  fit->boxMin = glm::vec2(-0.5f * PopItArt::kToyWorld - kToyMargin);
  fit->boxMax = glm::vec2(0.5f * PopItArt::kToyWorld + kToyMargin);
  fit->topRoom = kTopRoom / 100.0f;
  // The bottom room is (250 + 190) / 100 = 4.4 units and the top room 2.5, which leaves 12.3 of
  // the 19.2 units in view for the toy.
  fit->bottomRoom = (kChooserHeight + kFlipRoom) / 100.0f;
  fit->minScale = 0.2f;
  fit->scaleDepth = true;
  // The toy hangs from a child of the fitted object: the fit works on the placement, while the
  // toy's own transform stays free for Init, the tilt and the turn.
  engine::GameObject* holder = e.CreateObject("Toy", placement);
  manager->popItPlacement = holder;

  BuildPanel(e, *manager);
}

}  // namespace

// The order here is the order of the buttons. The list is built at the first call and lives until
// the program ends, so the reference stays valid. ToyDinosaur is the one id that both scenes
// offer.
const std::vector<PopItFidgetId>& GirlToys() {
  using I = PopItFidgetId;
  static const std::vector<PopItFidgetId> kToys = {
      I::toyUnicon, I::toyHeartPurple, I::toyCupcake, I::toyHeart2, I::ToyGirl1, I::ToyBunny, I::ToyGirl2,
      I::toyHeartPink, I::ToyGirl3, I::ToyCharacter12, I::ToyGirl4, I::toyRoundPink, I::ToyGirl5, I::toyOctagonPink,
      I::ToyGirl6, I::ToySquarePink, I::toyTrianglePink, I::toyHeartYellow, I::ToyCharacter7, I::toyRoundPurple,
      I::ToyDinosaur,
  };
  return kToys;
}

// Keep each id single here, since the chooser row is made from this list as it stands.
const std::vector<PopItFidgetId>& OriginalToys() {
  using I = PopItFidgetId;
  static const std::vector<PopItFidgetId> kToys = {
      I::toyRoundYellow, I::toyOctagonGreen, I::toyRound2, I::toyMascot, I::toyPine, I::ToyCharacter1,
      I::toyOctagon2, I::ToyCharacter2, I::ToyCharacter3, I::ToyRobot1, I::ToyDinosaur, I::ToyCharacter4,
      I::ToyCharacter5, I::ToyRobot2, I::ToyCharacter6, I::ToyCharacter8, I::ToyRobot3, I::ToyCharacter9,
      I::ToyCharacter10, I::ToyCharacter11, I::ToyCharacter13, I::ToySanta, I::ToyTree, I::toyPine2, I::ToyLeaf,
      I::toyRoundGreen, I::toyRoundBlue, I::toyOctagonYellow, I::toyOctagonPurple, I::ToyOctagonBlue,
      I::toyHeartGreen, I::ToyHeartBlue, I::toySquareYellow, I::toySquareGreen, I::toySquarePurple,
      I::ToySquareBlue, I::toyTriangleYellow, I::toyTriangleGreen, I::toyTrianglePurple, I::ToyTriangleBlue,
      I::ToyHalloween1, I::ToyHalloween2, I::ToyHalloween3, I::ToyHalloween4, I::ToyHalloween5,
  };
  return kToys;
}

// The registry takes builders that receive just the scene, so these two fix the variant.
void BuildPopItGirlScene(engine::Scene& scene) { BuildScene(scene, true); }
void BuildPopItOriginalScene(engine::Scene& scene) { BuildScene(scene, false); }

// Only records the builders under their names; no scene is built until one of them is called.
void Register() {
  SceneRegistry::Add(kGirlSceneName, BuildPopItGirlScene);
  SceneRegistry::Add(kOriginalSceneName, BuildPopItOriginalScene);
}

}  // namespace Tranquo::MiniGame::PopIt
