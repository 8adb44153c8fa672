// Panel show and hide: sequence timing on scaled time, item values over a show, a hide that
// takes over from a running show, killing and destroying a panel mid-show, and the item list.

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "toolkit/menu_animation.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Weak;
namespace ui = engine::ui;
using QuorTools::UIAnimation::MenuAnimationControl;
using QuorTools::UIAnimation::MenuItem;
using QuorTools::UIAnimation::MenuItemActive;
using QuorTools::UIAnimation::MenuItemFade;
using QuorTools::UIAnimation::MenuItemMove;
using QuorTools::UIAnimation::MenuItemScale;
using QuorTools::UIAnimation::MenuItemState;

constexpr float kFrame = 1.0f / 60.0f;

// A panel: a dimmed backdrop that fades, a window that scales, a title that slides in, and a
// timing-only item.
struct Panel {
  GameObject* root = nullptr;
  MenuAnimationControl* control = nullptr;
  MenuItemFade* fade = nullptr;
  MenuItemScale* scale = nullptr;
  MenuItemMove* move = nullptr;
  MenuItemActive* active = nullptr;
};

Panel MakePanel(Engine& e) {
  Panel p;
  GameObject* canvas = ui::CreateCanvas(e, "Canvas");
  p.root = &ui::CreateRect(*canvas, "Panel", ui::Place::Stretch())->gameObject();
  p.control = p.root->AddComponent<MenuAnimationControl>();

  ui::Image* backdrop = ui::CreateImage(*p.root, "Backdrop", engine::Color(0, 0, 0, 0.6f), ui::Place::Stretch());
  p.fade = backdrop->gameObject().AddComponent<MenuItemFade>();
  p.fade->showAlpha = 0.6f;
  p.fade->hideAlpha = 0.0f;

  ui::Image* window = ui::CreatePanel(*p.root, "Window", ui::Place::Center({800, 900}));
  p.scale = window->gameObject().AddComponent<MenuItemScale>();

  ui::Text* title = ui::CreateText(window->gameObject(), "Title", "Hello", ui::Place::Center({600, 120}));
  p.move = title->gameObject().AddComponent<MenuItemMove>();
  p.move->showPos = {0.0f, 300.0f, 0.0f};
  p.move->hidePos = {0.0f, 900.0f, 0.0f};

  p.active = ui::CreateRect(*p.root, "Timer", ui::Place::Center({10, 10}))->gameObject().AddComponent<MenuItemActive>();
  p.control->menuItems = {p.fade, p.scale, p.move, p.active};
  return p;
}

class MenuAnimationTest : public ::testing::Test {
 protected:
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(kFrame);
  }
  // Frames until the flag is set (at most `limit`); the scaled time then.
  double RunUntil(const bool& flag, int limit = 600) {
    for (int i = 0; i < limit && !flag; ++i) Frame();
    EXPECT_TRUE(flag);
    return e.time().time;
  }
  engine::TweenManager& tweens() { return e.GetModule<engine::TweenManager>(); }

  Engine e;
};

// The completion comes after the controller's delay plus the slowest item (delay + duration),
// within the frames each of the two waits rounds up to.
TEST_F(MenuAnimationTest, CompletionComesAfterDelayPlusTheSlowestItem) {
  struct Item {
    float delay, time;
  };
  struct Case {
    const char* name;
    bool show;
    float delay;
    std::vector<Item> items;
    float expected;
  };
  const Case cases[] = {
      {"empty show", true, 0.5f, {}, 0.5f},
      {"empty hide, no delay", false, 0.0f, {}, 0.0f},
      {"show: a late item is the slowest", true, 0.25f, {{0.0f, 0.2f}, {0.3f, 0.2f}, {0.1f, 0.3f}}, 0.75f},
      {"show: a long item is the slowest", true, 0.0f, {{0.0f, 0.9f}, {0.5f, 0.2f}}, 0.9f},
      {"hide", false, 0.1f, {{0.2f, 0.3f}, {0.0f, 0.1f}}, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine fresh;
    GameObject* root = fresh.CreateObject("Panel");
    auto* control = root->AddComponent<MenuAnimationControl>();
    for (const Item& shape : c.items) {
      auto* item = fresh.CreateObject("Item", root)->AddComponent<MenuItemActive>();
      item->DelayShow = item->DelayHide = shape.delay;
      item->TimeShow = item->TimeHide = shape.time;
      control->menuItems.emplace_back(item);
    }
    fresh.Tick(kFrame);
    EXPECT_FLOAT_EQ(control->GetLongestAnimationTime(c.show), c.expected - c.delay);

    int started = 0;
    bool completed = false;
    const double t0 = fresh.time().time;
    auto onStarted = [&] { ++started; };
    auto onCompleted = [&] { completed = true; };
    if (c.show) {
      control->StartShow(c.delay, onStarted, onCompleted);
    } else {
      control->StartHide(c.delay, onStarted, onCompleted);
    }
    EXPECT_EQ(started, 1);  // inside the call
    EXPECT_EQ(control->ThisMenuItemState, c.show ? MenuItemState::Showing : MenuItemState::Hiding);
    int frames = 0;
    while (!completed && frames < 600) {
      fresh.Tick(kFrame);
      ++frames;
    }
    ASSERT_TRUE(completed);
    const double took = fresh.time().time - t0;
    EXPECT_GE(took, c.expected - 1e-4);
    EXPECT_LE(took, c.expected + 2 * kFrame + 1e-4);
    EXPECT_EQ(control->ThisMenuItemState, c.show ? MenuItemState::Showed : MenuItemState::Hidden);
    EXPECT_EQ(started, 1);
  }
}

// A show runs on scaled time: with the time scale at 0 (a full-screen ad) neither the waits nor
// the tweens move; afterwards everything ends on its shown look.
TEST_F(MenuAnimationTest, ShowRunsOnScaledTimeAndEndsOnTheShownLook) {
  Panel p = MakePanel(e);
  p.move->DelayShow = 0.2f;
  p.move->TimeShow = 0.4f;
  p.move->easeShow = engine::Ease::OutQuad;
  p.scale->TimeShow = 0.3f;
  p.fade->TimeShow = 0.2f;
  // Switched off in the scene and already showing its shown alpha.
  p.fade->gameObject().SetActive(false);
  p.fade->gameObject().GetComponent<ui::Image>()->color.a = 0.6f;
  Frame();

  bool completed = false;
  p.control->StartShow(0.0f, nullptr, [&] { completed = true; });
  Frame(2);
  // Switched on, snapped to the hidden alpha and fading back in.
  EXPECT_TRUE(p.fade->gameObject().activeSelf());
  auto* backdrop = p.fade->gameObject().GetComponent<ui::Image>();
  EXPECT_LT(backdrop->color.a, 0.3f);
  EXPECT_GT(backdrop->color.a, 0.0f);
  EXPECT_EQ(p.fade->ThisMenuItemState, MenuItemState::Showing);
  // The title still waits for its own delay at its hidden place.
  auto* title = p.move->gameObject().GetComponent<ui::RectTransform>();
  EXPECT_FLOAT_EQ(title->anchoredPosition().y, 900.0f);

  Frame(13);  // about a quarter of a second in: the title is on its way
  const float titleY = title->anchoredPosition().y;
  const glm::vec3 scale = p.scale->transform().localScale();
  EXPECT_LT(titleY, 900.0f);
  EXPECT_GT(titleY, 300.0f);
  EXPECT_GT(scale.x, 0.5f);
  EXPECT_LT(scale.x, 1.0f);

  e.time().timeScale = 0.0f;
  Frame(120);
  EXPECT_FALSE(completed);
  EXPECT_FLOAT_EQ(title->anchoredPosition().y, titleY);
  EXPECT_FLOAT_EQ(p.scale->transform().localScale().x, scale.x);

  e.time().timeScale = 1.0f;
  RunUntil(completed);
  EXPECT_FLOAT_EQ(backdrop->color.a, 0.6f);
  EXPECT_FLOAT_EQ(title->anchoredPosition().y, 300.0f);
  EXPECT_EQ(p.scale->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(p.fade->ThisMenuItemState, MenuItemState::Showed);
  EXPECT_EQ(p.scale->ThisMenuItemState, MenuItemState::Showed);
  EXPECT_EQ(p.move->ThisMenuItemState, MenuItemState::Showed);
  EXPECT_EQ(p.active->ThisMenuItemState, MenuItemState::Showing);  // timing only: stays Showing
  EXPECT_TRUE(p.move->IsShow());

  // The hide leaves the items on.
  bool hidden = false;
  p.control->StartHide(0.0f, nullptr, [&] { hidden = true; });
  RunUntil(hidden);
  EXPECT_TRUE(p.fade->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(backdrop->color.a, 0.0f);
  EXPECT_EQ(p.scale->transform().localScale(), glm::vec3(0.0f));
  EXPECT_EQ(p.move->ThisMenuItemState, MenuItemState::Hidden);
  EXPECT_EQ(p.active->ThisMenuItemState, MenuItemState::Hiding);
}

// A hide during a show tweens each item from where the show got to; the show's completion never
// runs, even where the show alone would have ended before the hide. The panel switched off by
// the hide's completion (as a popup does) shows again normally.
TEST_F(MenuAnimationTest, HideDuringShowTakesOverWhereTheShowGotTo) {
  Panel p = MakePanel(e);
  for (MenuItem* item : {static_cast<MenuItem*>(p.fade), static_cast<MenuItem*>(p.scale),
                         static_cast<MenuItem*>(p.move), static_cast<MenuItem*>(p.active)}) {
    item->TimeShow = 0.4f;
    item->TimeHide = 0.5f;
  }
  Frame();
  int showCompleted = 0;
  int hideCompleted = 0;
  p.control->StartShow(0.0f, nullptr, [&] { ++showCompleted; });
  Frame(15);  // a quarter of a second: the show is a little more than half way
  auto* title = p.move->gameObject().GetComponent<ui::RectTransform>();
  const float reachedY = title->anchoredPosition().y;
  const float reachedScale = p.scale->transform().localScale().x;
  ASSERT_LT(reachedY, 700.0f);
  ASSERT_GT(reachedY, 400.0f);

  p.control->StartHide(0.0f, nullptr, [&] {
    ++hideCompleted;
    p.root->SetActive(false);
  });
  EXPECT_EQ(p.control->ThisMenuItemState, MenuItemState::Hiding);
  Frame();
  // Back towards the hidden look from the value reached, with no jump to either end.
  EXPECT_GT(title->anchoredPosition().y, reachedY);
  EXPECT_LT(title->anchoredPosition().y, reachedY + 40.0f);
  EXPECT_LT(p.scale->transform().localScale().x, reachedScale);
  EXPECT_GT(p.scale->transform().localScale().x, reachedScale - 0.1f);

  Frame(60);
  EXPECT_EQ(showCompleted, 0);
  EXPECT_EQ(hideCompleted, 1);
  EXPECT_FALSE(p.root->activeSelf());
  EXPECT_FLOAT_EQ(title->anchoredPosition().y, 900.0f);
  EXPECT_EQ(p.move->ThisMenuItemState, MenuItemState::Hidden);
  EXPECT_EQ(p.control->ThisMenuItemState, MenuItemState::Hidden);

  p.root->SetActive(true);
  p.control->StartShow(0.0f, nullptr, [&] { ++showCompleted; });
  Frame(40);
  EXPECT_EQ(showCompleted, 1);
  EXPECT_FLOAT_EQ(title->anchoredPosition().y, 300.0f);
}

// Killing the panel's tweens mid-show leaves every item where it stopped, starts no item still
// waiting for its delay and runs no completion; a panel destroyed mid-show leaves no tween and
// no routine behind.
TEST_F(MenuAnimationTest, KilledOrDestroyedPanelLeavesNothingRunning) {
  Panel p = MakePanel(e);
  p.fade->TimeShow = 0.6f;
  p.scale->TimeShow = 0.6f;
  p.move->DelayShow = 0.5f;
  Frame();
  bool completed = false;
  p.control->StartShow(0.0f, nullptr, [&] { completed = true; });
  // Someone else's tween on an item: it goes too.
  engine::Tween punch = engine::DOScale(p.scale->transform(), 2.0f, 5.0f).SetDelay(3.0f);
  Frame(12);
  auto* backdrop = p.fade->gameObject().GetComponent<ui::Image>();
  auto* title = p.move->gameObject().GetComponent<ui::RectTransform>();
  const float alpha = backdrop->color.a;
  const float scale = p.scale->transform().localScale().x;
  ASSERT_GT(alpha, 0.0f);
  ASSERT_LT(alpha, 0.6f);

  p.control->KillAllTweens();
  EXPECT_FALSE(punch.IsActive());
  Frame(120);
  EXPECT_FALSE(completed);
  EXPECT_FLOAT_EQ(backdrop->color.a, alpha);
  EXPECT_FLOAT_EQ(p.scale->transform().localScale().x, scale);
  EXPECT_FLOAT_EQ(title->anchoredPosition().y, 900.0f);
  EXPECT_EQ(tweens().ActiveCount(), 0u);
  EXPECT_FALSE(p.control->IsAnimating());

  // Destroyed during a show: everything that would have touched it is gone with it.
  p.control->StartShow(0.1f, nullptr, [&] { completed = true; });
  Frame(10);
  ASSERT_GT(tweens().ActiveCount(), 0u);
  engine::Destroy(p.root);
  Frame(60);
  EXPECT_FALSE(completed);
  EXPECT_EQ(tweens().ActiveCount(), 0u);
  EXPECT_EQ(e.runningRoutineCount(), 0u);
}

// The item list of a panel: the first item on each object of the sub-tree, the controller's own
// object and switched-off objects included, depth first; and snapping to either look.
TEST_F(MenuAnimationTest, ItemListAndSnapping) {
  Panel p = MakePanel(e);
  p.root->AddComponent<MenuItemActive>();                      // on the controller's object
  p.move->gameObject().AddComponent<MenuItemActive>();         // a second item: not listed
  p.scale->gameObject().SetActive(false);
  p.control->GetAllMenuItem();
  std::vector<MenuItem*> got;
  for (const Weak<MenuItem>& item : p.control->menuItems) got.push_back(item.get());
  const std::vector<MenuItem*> want = {p.root->GetComponent<MenuItemActive>(), p.fade, p.scale, p.move, p.active};
  EXPECT_EQ(got, want);

  p.control->PreviewShow();
  auto* backdrop = p.fade->gameObject().GetComponent<ui::Image>();
  EXPECT_FLOAT_EQ(backdrop->color.a, 0.6f);
  EXPECT_EQ(p.scale->transform().localScale(), glm::vec3(1.0f));
  EXPECT_FLOAT_EQ(p.move->gameObject().GetComponent<ui::RectTransform>()->anchoredPosition().y, 300.0f);
  for (MenuItem* item : got) EXPECT_EQ(item->ThisMenuItemState, MenuItemState::Showed);
  p.control->PreviewHide();
  EXPECT_FLOAT_EQ(backdrop->color.a, 0.0f);
  EXPECT_EQ(backdrop->color.r, 0.0f);  // the colour stays
  EXPECT_EQ(p.scale->transform().localScale(), glm::vec3(0.0f));
  for (MenuItem* item : got) EXPECT_EQ(item->ThisMenuItemState, MenuItemState::Hidden);
  EXPECT_FALSE(p.scale->gameObject().activeSelf());  // snapping switches nothing on
  EXPECT_EQ(p.control->ThisMenuItemState, MenuItemState::None);
}

}  // namespace
