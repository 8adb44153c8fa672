#include <string>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

using UiRaycastTest = UiTest;

std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
  std::vector<std::string> out;
  // A hit whose object is gone or was never set shows up as "?" instead of being dereferenced.
  for (const auto& h : hits) out.push_back(h.gameObject ? h.gameObject->name() : "?");
  return out;
}

// Something in the world with a collider, as the 2D physics raycaster would report it.
struct WorldClicks : Component, IPointerClickHandler {
  int clicks = 0;
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

TEST_F(UiRaycastTest, AButtonOverASpriteGetsTheClickAndTheSpriteDoesNot) {
  GameObject* sprite = e.CreateObject("Sprite");
  auto* world = sprite->AddComponent<WorldClicks>();
  // This raycaster ignores the point and reports the sprite everywhere. Its priority of 200 is
  // below the UI's 300, which is what puts the button first.
  e.GetModule<Raycasters>().Add(200, [sprite](glm::vec2, std::vector<RaycastResult>& out) {
    RaycastResult r;
    r.gameObject = sprite;
    r.module = "Physics2D";
    out.push_back(r);
  });
  Button* button = CreateButton(*canvas, "Button", "Go", Place::Center({400, 200}));
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  auto hits = e.GetModule<Raycasters>().RaycastAll({540, 960});
  // The button's label adds no hit of its own; the button appears once.
  ASSERT_EQ(Names(hits), (std::vector<std::string>{"Button", "Sprite"}));
  EXPECT_EQ(hits[0].module, "UI");
  EXPECT_EQ(hits[0].raycasterPriority, 300);
  EXPECT_TRUE(IsPointerOverUI({540, 960}));
  // The sprite is reported at this point as well, yet the answer is false: only UI hits count
  // here.
  EXPECT_FALSE(IsPointerOverUI({100, 100}));

  // The event system hands the click to the first hit.
  FakePointer finger(ui);
  finger.Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(world->clicks, 0);
}

TEST_F(UiRaycastTest, NearestFirstByCanvasOrderThenLaterSiblings) {
  Place full = Place::Center({500, 500});
  CreateImage(*canvas, "Back", Palette::Panel(), full);
  Image* front = CreateImage(*canvas, "Front", Palette::Accent(), full);
  CreateImage(front->gameObject(), "FrontChild", Palette::Warm(), Place::Center({100, 100}));
  GameObject* low = CreateCanvas(e, "LowCanvas", -5);
  CreateImage(*low, "Under", Palette::Warm(), full);
  GameObject* high = CreateCanvas(e, "HighCanvas", 5);
  CreateImage(*high, "Over", Palette::Warm(), full);
  // A nested canvas that sorts on its own goes above everything of order 5 and below.
  RectTransform* holder = CreateRect(*canvas, "Holder", full);
  Canvas* nested = holder->gameObject().AddComponent<Canvas>();
  // Without this the nested canvas would not sort by its own order of 10, and Popup would not be
  // sure to come before Over, whose canvas has order 5.
  nested->overrideSorting = true;
  nested->sortingOrder = 10;
  CreateImage(holder->gameObject(), "Popup", Palette::Warm(), Place::Center({50, 50}));

  EXPECT_EQ(Names(ui.RaycastAll({540, 960})),
            (std::vector<std::string>{"Popup", "Over", "FrontChild", "Front", "Back", "Under"}));
  auto hits = ui.RaycastAll({540, 960});
  // The order in a result is not just the canvas's number: it differs even between Front and Back,
  // which share a canvas, so it must fall strictly from hit to hit.
  for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_GT(hits[i - 1].sortingOrder, hits[i].sortingOrder);

  // Moving a sibling to the front changes the order.
  canvas->transform().Find("Back")->SetAsLastSibling();
  // The point is 200 right of the centre. That is inside the 500 wide images, which reach 250, but
  // outside Popup (25) and FrontChild (50), so those two drop out of the list.
  EXPECT_EQ(Names(ui.RaycastAll({540 + 200, 960})), (std::vector<std::string>{"Over", "Back", "Front", "Under"}));
}

TEST_F(UiRaycastTest, WhatDoesNotTakeRaycasts) {
  // Each change is applied to a fresh 200 by 200 target inside a 300 by 300 group, and hit says
  // whether the target is then the first thing found.
  struct Case {
    const char* what;
    std::function<void(Image& target, GameObject& group)> change;
    bool hit;
  };
  const Case cases[] = {
      {"plain", [](Image&, GameObject&) {}, true},
      {"clear colour still blocks", [](Image& i, GameObject&) { i.color = Color::Clear(); }, true},
      {"raycastTarget off", [](Image& i, GameObject&) { i.raycastTarget = false; }, false},
      {"component disabled", [](Image& i, GameObject&) { i.SetEnabled(false); }, false},
      {"object inactive", [](Image& i, GameObject&) { i.gameObject().SetActive(false); }, false},
      {"parent inactive", [](Image&, GameObject& g) { g.SetActive(false); }, false},
      {"group blocks off", [](Image&, GameObject& g) { g.AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
      {"inner group ignores parents",
       [](Image& i, GameObject& g) {
         g.AddComponent<CanvasGroup>()->blocksRaycasts = false;
         // The inner group stops the search upwards, so the outer group's blocksRaycasts no longer
         // reaches the target.
         i.gameObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
       },
       true},
      {"group alpha 0 still blocks", [](Image&, GameObject& g) { g.AddComponent<CanvasGroup>()->alpha = 0.0f; }, true},
      {"outside a mask",
       [](Image& i, GameObject& g) {
         g.AddComponent<RectMask2D>();
         // The mask reaches 150 from its centre, while the moved target spans 300 to 500, so it
         // lies wholly outside.
         i.GetComponent<RectTransform>()->SetAnchoredPosition({400, 0});
       },
       false},
      {"outside a nested mask's parent",
       [](Image& i, GameObject& g) {
         g.AddComponent<Mask>();
         i.GetComponent<RectTransform>()->SetAnchoredPosition({-400, 0});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* groupRect = CreateRect(*canvas, "Group", Place::Center({300, 300}));
    Image* target = CreateImage(groupRect->gameObject(), "Target", Palette::Accent(), Place::Center({200, 200}));
    c.change(*target, groupRect->gameObject());
    // Taken after the change, so the ray follows a moved target. A miss in the mask cases then
    // comes from the clipping and not from aiming at the old place.
    glm::vec2 at = target->GetComponent<RectTransform>()->ScreenRect().center();
    auto hits = ui.RaycastAll(at);
    bool hit = !hits.empty() && hits[0].gameObject.get() == &target->gameObject();
    EXPECT_EQ(hit, c.hit);
    // Destroyed at once, so that this case's target cannot be hit in the next one.
    e.DestroyNow(&groupRect->gameObject());
  }
}

TEST_F(UiRaycastTest, RotatedElementsAreHitByTheirShape) {
  Image* bar = CreateImage(*canvas, "Bar", Palette::Accent(), Place::Center({400, 40}));
  bar->transform().SetLocalEulerAngles({0, 0, 90});
  // Turned by 90 degrees, the 400 by 40 bar reaches 200 up and down but only 20 sideways. A test
  // against the unturned rectangle would give the opposite answer for both points.
  EXPECT_TRUE(IsPointerOverUI({540, 960 + 180}));
  EXPECT_FALSE(IsPointerOverUI({540 + 180, 960}));
}

}  // namespace
}  // namespace uitest
