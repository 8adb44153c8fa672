/*
 * Puts the dentist scene together: camera, backdrop, a stage with the animal's placement and the
 * hand, two managers and the row of animal buttons. No animal is built here directly; the
 * catalogue gets a template for each entry, and its callback runs BuildAnimal on a root object.
 * Sorting orders carry the bite: gum 0, teeth 1, lower jaw 2, bitten hand 3, upper jaw 4, free
 * hand 5, burst 7. The manager has to exist before the chooser is built, which stores its popup
 * there.
 */
#include "minigames/fidget/crocodiledentist/dentist_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics2d/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/factory.h"
#include "minigames/fidget/crocodiledentist/dentist.h"
#include "minigames/fidget/crocodiledentist/dentist_art.h"
#include "shell/home/home_art.h"
#include "shell/kit/scene_parts.h"
#include "shell/play_area.h"
#include "shell/scenes.h"

namespace Tranquo::MiniGame::CrocodileDentist {
namespace {

// The lower jaw's sprite and the head both sit here with their pivots on the hinge, so rotating
// the head swings it about the point where the jaws meet.
constexpr glm::vec3 kHinge{3.0f, 0.1f, 0.0f};
// Teeth run from the front of the mouth toward the hinge: -3.9, -2.8, -1.7 and so on. More teeth
// or a wider pitch bring the last one closer to the hinge at x = 3.
constexpr float kFirstToothX = -3.9f;
constexpr float kToothPitch = 1.1f;

void BuildAnimal(engine::GameObject& root, AnimalDentistId id) {
  const DentistArt::Animal& art = DentistArt::Get().AnimalOf(id);
  auto* animal = root.AddComponent<AnimalDentist>();
  animal->biteAudioClip = DentistArt::Get().Bite(id);
  engine::Engine& e = engine::Engine::Get();

  Kit::AddSprite(root, "LowerJaw", art.lowerJaw, kHinge, 2);
  engine::GameObject* head = e.CreateObject("Head", &root);
  head->transform().SetLocalPosition(kHinge);
  head->transform().SetLocalEulerAngles(animal->headIdleRotation);
  // Jaw and gum both hang on the head, so one rotation moves them together.
  Kit::AddSprite(*head, "UpperJaw", art.upperJaw, {0.0f, 0.0f, -0.1f}, 4);
  Kit::AddSprite(*head, "Gum", art.gum, {0.0f, 0.0f, 0.1f}, 0);
  animal->head = head;

  for (int i = 0; i < kTeethCount; ++i) {
    // The height 0.2 equals idlePositionY in Teeth, so a new tooth already stands in its raised
    // position.
    engine::SpriteRenderer* r = Kit::AddSprite(root, ("Tooth_" + std::to_string(i)).c_str(), art.tooth,
                                          {kFirstToothX + kToothPitch * static_cast<float>(i), 0.2f, 0.05f}, 1);
    // A width of 0.95 against a pitch of 1.1 leaves 0.15 between neighbours, so a tap cannot fall
    // on two teeth.
    r->gameObject().AddComponent<engine::BoxCollider2D>()->SetSize({0.95f, 1.3f});
    auto* tooth = r->gameObject().AddComponent<Teeth>();
    tooth->meshRenderer = r;
    tooth->clickAudioClip = DentistArt::Get().ToothClicks();
    animal->teethList.push_back(tooth);
  }
}

// The gloved hand under the stage: the fingertip is the hand's position; the pivot tilts it.
Hand* BuildHand(engine::GameObject& stage) {
  engine::Engine& e = engine::Engine::Get();
  engine::GameObject* handObject = e.CreateObject("Hand", &stage);
  auto* hand = handObject->AddComponent<Hand>();
  engine::GameObject* pivot = e.CreateObject("Pivot", handObject);
  hand->pivot = pivot;
  // A gentle bob while it waits, on a child so the press and the shake keep their own parts.
  engine::GameObject* bob = e.CreateObject("Bob", pivot);
  engine::DOLocalMoveY(bob->transform(), 0.18f, 0.7f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetTarget(*bob);
  hand->glove = Kit::AddSprite(*bob, "Glove", DentistArt::Get().Hand(), {0.0f, 0.0f, 0.0f}, hand->frontOrder);
  // The sleeve starts 3.1 units, or 186 pixels, above the fingertip. The glove's cuff spans 158 to
  // 198 pixels above it, so the two overlap without a gap.
  engine::SpriteRenderer* sleeve = Kit::AddSprite(*bob, "Sleeve", DentistArt::Get().Sleeve(), {0.05f, 3.1f, 0.01f}, hand->frontOrder);
  // Both pictures must be listed, or a bite would put the glove under the upper jaw and leave the
  // sleeve in front of it.
  hand->layers = {hand->glove, sleeve};
  // Hangs on the pivot, so it does not bob, and is left out of the layers, so it keeps order 7
  // above both jaws.
  engine::SpriteRenderer* ouch = Kit::AddSprite(*pivot, "Ouch", DentistArt::Get().Ouch(), {0.0f, 0.0f, -0.2f}, 7);
  ouch->gameObject().SetActive(false);
  hand->ouch = &ouch->gameObject();
  return hand;
}

// Shows or hides the "animals" button: there only while the row is away.
// Its picture is the animal on show.
class ReopenButton : public engine::Component {
 public:
  engine::Weak<PreparePopup> panel;
  engine::Weak<engine::GameObject> face;
  engine::Weak<engine::ui::Image> icon;

 protected:
  void LateUpdate() override {
    PreparePopup* p = panel.get();
    engine::GameObject* f = face.get();
    if (!p || !f) return;
    const bool want = !p->IsShow();
    if (f->activeSelf() != want) f->SetActive(want);
    auto* manager = CrocodileDentistManager::Instance();
    engine::ui::Image* image = icon.get();
    // The remembered id begins as None, so the first animal counts as a change. Comparing ids
    // limits the catalogue lookup to the frames in which the animal changes.
    if (manager && image && manager->ShownAnimalId() != shown_) {
      shown_ = manager->ShownAnimalId();
      if (const AnimalDentistData* d = AnimalDentists::GetData(shown_)) image->sprite = d->icon;
    }
  }

 private:
  AnimalDentistId shown_ = AnimalDentistId::None;
};

void BuildChooser(engine::Engine& engine, CrocodileDentistManager& manager) {
  using namespace engine::ui;
  engine::GameObject* canvas = CreateCanvas(engine, "CrocodileDentistCanvas", 10);
  RectTransform* safe = CreateRect(*canvas, "SafeArea", Place::Stretch());
  safe->gameObject().AddComponent<KeepClearOfBanners>();

  RectTransform* popupRect = CreateRect(safe->gameObject(), "PreparePopup", Place::Stretch());
  engine::GameObject& popupObject = popupRect->gameObject();
  Home::Art::AddController(popupObject);
  auto* popup = popupObject.AddComponent<PreparePopup>();
  Image* window = CreatePanel(popupObject, "Window", Place::At({0.5f, 0.0f}, {960, 300}, {0, 36}),
                              engine::Color::White().WithAlpha(0.92f), 60.0f);
  // At -420 the window, 300 high, lies wholly below the bottom edge of the safe area.
  Home::Art::AddMove(window->gameObject(), {0.0f, 36.0f}, {0.0f, -420.0f}, 0.35f);
  RectTransform* content = CreateRect(window->gameObject(), "Content", Place::Center({780, 240}));
  auto* list = window->gameObject().AddComponent<ChooseAnimalScrollView>();
  list->family = MakeAnimalFamily();
  list->source = [] { return AnimalDentists::AllIds(); };
  Chooser::ChooserButtonStyle style;
  style.size = {230.0f, 230.0f};
  list->chooseButtonPrefab = Chooser::ChooserButtonTemplate<AnimalDentistId>("ChooseAnimalButton", style);
  list->content = content;
  // Buttons 230 wide at a pitch of 260 leave 30 between them, and three pitches fill the content's
  // width of 780.
  list->buttonPitch = 260.0f;
  popup->chooseScrollView = list;
  manager.preparePopup = popup;

  // The way back to the row once the first tap has sent it away.
  Image* reopen = CreateImage(safe->gameObject(), "AnimalsButton", CircleSprite(),
                              Place::At({1.0f, 0.0f}, {170, 170}, {-110, 130}), engine::Color::White());
  auto* button = reopen->gameObject().AddComponent<Button>();
  button->targetGraphic = reopen;
  Image* paw = CreateImage(reopen->gameObject(), "Icon", DentistArt::Get().AnimalOf(AnimalDentistId::Crocodile).icon,
                           Place::Center({130, 130}));
  // Otherwise the picture would catch the taps meant for the button under it.
  paw->raycastTarget = false;
  // The listener holds a Weak copy, so a tap after the popup is gone finds null instead of a
  // dangling pointer.
  engine::Weak<PreparePopup> weakPopup(popup);
  button->onClick.AddListener([weakPopup] {
    UIFeedback();
    if (PreparePopup* p = weakPopup.get()) p->Show();
  });
  // Sits on the safe area and not on the button it hides, so switching the button off does not
  // switch off the code that brings it back.
  auto* toggler = safe->gameObject().AddComponent<ReopenButton>();
  toggler->panel = popup;
  toggler->face = &reopen->gameObject();
  toggler->icon = paw;
}

}  // namespace

engine::Template AnimalTemplate(AnimalDentistId id) {
  return engine::Template("Animal_" + QuorTools::EnumName(id), [id](engine::GameObject& root) { BuildAnimal(root, id); });
}

void BuildCrocodileDentistScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();

  engine::GameObject* camObject = scene.CreateObject("CrocodileDentistCamera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 0.0f, -20.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = engine::Color::FromRGB(0xCDEEFF);

  engine::GameObject* backdrop = scene.CreateObject("Backdrop");
  backdrop->transform().SetPosition({0.0f, 0.0f, 5.0f});
  auto* wall = backdrop->AddComponent<engine::SpriteRenderer>();
  wall->sprite = DentistArt::Get().Backdrop();
  wall->sortingOrder = -10;

  // The loop takes references, so icon and template are written into the catalogue itself, where
  // ReopenButton later reads the icon.
  for (AnimalDentistData& d : AnimalDentists::GetAllDatas()) {
    d.icon = DentistArt::Get().AnimalOf(d.iD).icon;
    d.prefab = AnimalTemplate(d.iD);
  }

  engine::GameObject* stage = scene.CreateObject("Stage");
  engine::GameObject* placement = engine.CreateObject("AnimalPlacement", stage);
  Hand* hand = BuildHand(*stage);
  // The stage (the open jaw above its origin, the lower jaw below) keeps between the top bar and
  // the animal row; the hand's resting place follows it.
  auto* fit = stage->AddComponent<FitInPlayArea>();
  fit->camera = cam;
  // The lower jaw's outline ends 186 pixels below the hinge, at y = -3.0 on the animal, so -3.8
  // leaves 0.8 of room beneath it.
  fit->boxMin = {-1.0f, -3.8f};
  fit->boxMax = {1.0f, 4.2f};
  fit->topRoom = 3.6f;
  fit->bottomRoom = 3.8f;
  fit->fitWidth = false;
  fit->scaleDepth = true;
  engine::Weak<Hand> weakHand(hand);
  fit->onMoved = [weakHand](engine::Transform& t) {
    constexpr glm::vec3 kHandRest{-1.2f, 5.0f, -0.5f};  // in the stage
    Hand* h = weakHand.get();
    if (!h) return;
    // The rest point is fixed in the stage and converted again on each move. The new value is
    // stored even while the hand is out, but the hand itself is placed only when idle, so a layout
    // change does not tear it out of a running movement.
    h->defaultPos = t.TransformPoint(kHandRest);
    if (!h->IsHandMoving()) h->transform().SetPosition(h->defaultPos);
  };

  engine::GameObject* controlObject = scene.CreateObject("ControlManager");
  controlObject->AddComponent<ControlManager>()->hand = hand;
  engine::GameObject* managerObject = scene.CreateObject("CrocodileDentistManager");
  auto* manager = managerObject->AddComponent<CrocodileDentistManager>();
  manager->hand = hand;
  manager->animalPlacement = placement;
  manager->screamAudioClip = DentistArt::Get().Scream();

  BuildChooser(engine, *manager);
}

void Register() { SceneRegistry::Add(kSceneName, BuildCrocodileDentistScene); }

}  // namespace Tranquo::MiniGame::CrocodileDentist
