// Screen fit tables, the finger registry, the over-the-interface test, dragging a 2D body, extra
// gravity, the sagging wire and the exit button.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joint2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/screen.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "toolkit/scene_widgets.h"
#include "toolkit/screen_fit.h"
#include "toolkit/touch_input.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Screen;
using engine::Touch;
namespace ui = engine::ui;

constexpr float kFrame = 1.0f / 60.0f;

void Frames(Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.Tick(kFrame);
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Reset();
    Touchs::touchDatas.clear();
  }
  void TearDown() override {
    Screen::Reset();
    Touchs::touchDatas.clear();
  }
};

Touch Finger(int id) {
  Touch t;
  t.fingerId = id;
  return t;
}

TEST_F(ScreenTest, TouchIdsAreTheSmallestFree) {
  Touchs::AddTouchData(Finger(11));  // A
  Touchs::AddTouchData(Finger(12));  // B
  Touchs::AddTouchData(Finger(13));  // C
  Touchs::RemoveTouchData(Finger(12));
  Touchs::AddTouchData(Finger(14));  // D takes B's id
  struct Row {
    int finger;
    int id;
  };
  for (Row r : {Row{11, 0}, Row{13, 2}, Row{14, 1}}) {
    ASSERT_NE(Touchs::GetTouchData(Finger(r.finger)), nullptr) << r.finger;
    EXPECT_EQ(Touchs::GetTouchData(Finger(r.finger))->idTouch, r.id) << r.finger;
    EXPECT_EQ(Touchs::GetTouchData(r.id)->touch.fingerId, r.finger);
  }
  EXPECT_EQ(Touchs::GetTouchData(Finger(12)), nullptr);
  EXPECT_EQ(Touchs::GetIDTouch(0), 3);
  EXPECT_EQ(Touchs::GetIDTouch(5), 5);

  // A finger added twice keeps one record, its id and its newest touch.
  Touch moved = Finger(13);
  moved.position = {10.0f, 20.0f};
  Touchs::AddTouchData(moved);
  EXPECT_EQ(Touchs::touchDatas.size(), 3u);
  EXPECT_EQ(Touchs::GetTouchData(Finger(13))->idTouch, 2);
  EXPECT_EQ(Touchs::GetTouchData(Finger(13))->touch.position, glm::vec2(10.0f, 20.0f));
  Touchs::RemoveTouchData(Finger(99));  // unknown: nothing
  EXPECT_EQ(Touchs::touchDatas.size(), 3u);
}

TEST_F(ScreenTest, FitTables) {
  struct Case {
    int width, height;
    float canvasMatch;  // portrait table (min 2.0 -> 1, min 0 -> 0)
    float background;   // size factor
    float playField;    // scale
  };
  const Case cases[] = {
      {1080, 2340, 1.0f, 1.21875f, 0.8205128f},
      {1536, 2048, 0.0f, 1.3333333f, 0.75f},
      {720, 1280, 0.0f, 1.0f, 1.0f},
      {1080, 1920, 0.0f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Screen::SetLogicalSize(c.width, c.height);
    Engine e;
    GameObject* canvas = ui::CreateCanvas(e, "Canvas", 0, 0.5f);
    auto* fix = canvas->AddComponent<Hv::Tools::FixResolutionCanvasaa>();
    fix->portraitData = {{2.0f, 1.0f, "tall phones"}, {0.0f, 0.0f, "the rest"}};
    ui::RectTransform* background = ui::CreateRect(*canvas, "Background", ui::Place::Center({1080, 1920}));
    background->gameObject().AddComponent<QuorTools::BackGroundScaleFit>();
    GameObject* field = e.CreateObject("PlayField");
    field->AddComponent<Tranquo::GamePlayScale>();
    Frames(e, 1);

    EXPECT_NEAR(fix->ratio, float(c.height) / float(c.width), 1e-5f);
    EXPECT_FLOAT_EQ(canvas->GetComponent<ui::CanvasScaler>()->matchWidthOrHeight, c.canvasMatch);
    EXPECT_FLOAT_EQ(background->sizeDelta().x, 1080.0f * c.background);
    EXPECT_FLOAT_EQ(background->sizeDelta().y, 1920.0f * c.background);
    EXPECT_NEAR(Tranquo::GamePlayScale::aspectRatio, c.playField, 1e-6f);
    EXPECT_NEAR(field->transform().localScale().z, c.playField, 1e-6f);

    // The background grows once; the canvas follows the screen every frame.
    Screen::SetLogicalSize(c.height, c.width);
    Frames(e, 1);
    EXPECT_FLOAT_EQ(background->sizeDelta().x, 1080.0f * c.background);
    EXPECT_FLOAT_EQ(canvas->GetComponent<ui::CanvasScaler>()->matchWidthOrHeight, 0.0f);
  }

  // No entry fits (a wide screen against a table for tall ones): the match stays.
  Screen::SetLogicalSize(1920, 1080);
  Engine e;
  GameObject* canvas = ui::CreateCanvas(e, "Canvas", 0, 0.5f);
  canvas->AddComponent<Hv::Tools::FixResolutionCanvasaa>()->portraitData = {{2.0f, 1.0f, ""}, {1.5f, 0.0f, ""}};
  Frames(e, 1);
  EXPECT_FLOAT_EQ(canvas->GetComponent<ui::CanvasScaler>()->matchWidthOrHeight, 0.5f);
}

TEST_F(ScreenTest, PointerOverInterfaceCountsOnlyTheUiLayer) {
  ASSERT_EQ(MouseHoverUI::UILayer, 5);
  Engine e;
  GameObject* canvas = ui::CreateCanvas(e, "Canvas");  // on the UI layer
  ui::CreateButton(*canvas, "Play", "Play", ui::Place::Center({400, 200}, {0, 400}));  // centre (540, 1360)
  GameObject* world = ui::CreateCanvas(e, "WorldLabels");
  world->SetLayer(0);  // Default, before anything is built inside
  ui::CreateImage(*world, "Label", engine::Color::Red(), ui::Place::Center({400, 200}, {0, -400}));
  Frames(e, 1);

  struct Case {
    glm::vec2 at;
    bool over;
  };
  for (Case c : {Case{{540, 1360}, true}, Case{{540, 560}, false}, Case{{100, 100}, false}}) {
    EXPECT_EQ(MouseHoverUI::IsPointerOverUIElement(c.at), c.over) << c.at.x << "," << c.at.y;
  }

  // Two fingers: the first on empty space, the second on the button. The mouse form answers for
  // the first finger only; the touch form answers for each.
  engine::Input::InjectFingerDown(0, {100, 100});
  Frames(e, 1);
  engine::Input::InjectFingerDown(1, {540, 1360});
  Frames(e, 1);
  ASSERT_EQ(engine::Input::touchCount(), 2);
  EXPECT_FALSE(MouseHoverUI::IsPointerOverUIElement());
  for (const Touch& t : engine::Input::touches()) {
    EXPECT_EQ(MouseHoverUI::IsPointerOverUIElement(t), t.fingerId == 1) << t.fingerId;
  }
}

// An orthographic camera 10 units tall over the 1080x1920 screen: 192 pixels a unit, the screen
// centre at the world origin.
GameObject* MakeCamera(Engine& e) {
  GameObject* g = e.CreateObject("Main Camera");
  g->SetTag("MainCamera");
  auto* cam = g->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5.0f;
  g->transform().SetPosition({0.0f, 0.0f, -10.0f});
  return g;
}

glm::vec2 ScreenOf(glm::vec2 world) { return {540.0f + 192.0f * world.x, 960.0f + 192.0f * world.y}; }

TEST_F(ScreenTest, DraggedBodyFollowsTheFingerAndIsReleased) {
  Engine e;
  MakeCamera(e);
  e.CreateObject("Dragger")->AddComponent<QuorTools::DragTarget2D>();
  GameObject* ball = e.CreateObject("Ball");
  ball->transform().SetPosition({1.0f, 1.0f, 0.0f});
  auto* body = ball->AddComponent<engine::Rigidbody2D>();
  body->SetFreezeRotation(true);
  ball->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
  Frames(e, 1);

  // A press on empty space drags nothing.
  engine::Input::InjectFingerDown(0, ScreenOf({-2.0f, -3.0f}));
  Frames(e, 1);
  engine::Input::InjectFingerUp(0, ScreenOf({-2.0f, -3.0f}));
  Frames(e, 2);
  EXPECT_EQ(ball->GetComponent<engine::TargetJoint2D>(), nullptr);

  // Pressed a little off the centre, then taken to (-1, 2): that point of the ball follows.
  body->SetPosition({1.0f, 1.0f});
  body->SetVelocity({0.0f, 0.0f});
  engine::Input::InjectFingerDown(0, ScreenOf({1.25f, 1.0f}));
  Frames(e, 1);
  auto* joint = ball->GetComponent<engine::TargetJoint2D>();
  ASSERT_NE(joint, nullptr);
  EXPECT_NEAR(joint->anchor().x, 0.25f, 0.01f);  // the ball fell a little for a step
  EXPECT_NEAR(joint->anchor().y, 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(joint->frequency(), 5.0f);
  EXPECT_FLOAT_EQ(joint->dampingRatio(), 1.0f);
  engine::Input::InjectFingerMove(0, ScreenOf({-1.0f, 2.0f}));
  Frames(e, 90);
  EXPECT_NEAR(joint->target().x, -1.0f, 1e-3f);
  EXPECT_LT(glm::length(body->position() - glm::vec2(-1.25f, 2.0f)), 0.15f)
      << body->position().x << "," << body->position().y;

  // Let go: the joint goes and the ball falls.
  engine::Input::InjectFingerUp(0, ScreenOf({-1.0f, 2.0f}));
  Frames(e, 2);
  EXPECT_EQ(ball->GetComponent<engine::TargetJoint2D>(), nullptr);
  const float y = body->position().y;
  Frames(e, 30);
  EXPECT_LT(body->position().y, y - 0.5f);
}

TEST_F(ScreenTest, ExtraGravityIsAnAccelerationOnTopOfTheBodysOwn) {
  for (float scale : {0.0f, 1.0f, 0.5f, -1.0f}) {
    SCOPED_TRACE(scale);
    Engine e;
    auto make = [&](const char* name, float x, float mass) {
      GameObject* g = e.CreateObject(name);
      g->transform().SetPosition({x, 0.0f, 0.0f});
      g->AddComponent<engine::SphereCollider>();
      g->AddComponent<engine::Rigidbody>()->SetMass(mass);
      return g;
    };
    GameObject* heavy = make("Heavy", 0.0f, 50.0f);
    heavy->AddComponent<GravityScale>()->gravityScale = scale;
    Frames(e, 30);  // half a second: 25 physics steps
    const float t = static_cast<float>(e.time().fixedTime);
    const float want = engine::Physics::gravity().y * (1.0f + scale) * t;
    EXPECT_NEAR(heavy->GetComponent<engine::Rigidbody>()->velocity().y, want, 0.03f * std::abs(9.81f * t) + 1e-3f);
  }
}

TEST_F(ScreenTest, WireSagsBetweenItsEnds) {
  struct Case {
    float maxSag;
    float minSag;
    std::vector<float> sags;  // per point: the height of the control point over the midpoint
  };
  const Case cases[] = {
      {3.0f, -10.0f, {3.0f, 3.0f, 3.0f, 3.0f, 3.0f}},
      {5.0f, -10.0f, {-10.0f, -7.0f, -4.0f, -1.0f, 2.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxSag);
    Engine e;
    GameObject* a = e.CreateObject("A");
    GameObject* b = e.CreateObject("B");
    a->transform().SetPosition({-4.0f, 1.0f, 0.0f});
    b->transform().SetPosition({4.0f, -1.0f, 0.0f});
    GameObject* wire = e.CreateObject("Wire");
    auto* line = wire->AddComponent<engine::LineRenderer>();
    auto* w = wire->AddComponent<ElectricWire>();
    w->lineRenderer = line;
    w->staticPoint = a;
    w->dynamicPoint = b;
    w->maxSagAmount = c.maxSag;
    w->minSagAmount = c.minSag;
    w->positionCount = 5;
    Frames(e, 1);
    ASSERT_EQ(line->positionCount(), 5);
    const glm::vec3 start(-4, 1, 0), end(4, -1, 0), mid(0, 0, 0);
    for (int i = 0; i < 5; ++i) {
      float t = i / 4.0f;
      glm::vec3 control = mid + glm::vec3(0, c.sags[i], 0);
      glm::vec3 want = (1 - t) * (1 - t) * start + 2 * (1 - t) * t * control + t * t * end;
      glm::vec3 got = line->GetPosition(i);
      EXPECT_NEAR(got.x, want.x, 1e-4f) << i;
      EXPECT_NEAR(got.y, want.y, 1e-4f) << i;
    }
  }

  // One point sits at the fixed end; no points, nothing. Never a NaN.
  for (int count : {1, 0}) {
    Engine e;
    GameObject* a = e.CreateObject("A");
    a->transform().SetPosition({2.0f, 3.0f, 0.0f});
    GameObject* wire = e.CreateObject("Wire");
    auto* line = wire->AddComponent<engine::LineRenderer>();
    auto* w = wire->AddComponent<ElectricWire>();
    w->lineRenderer = line;
    w->staticPoint = a;
    w->dynamicPoint = e.CreateObject("B");
    w->maxSagAmount = 5.0f;
    w->positionCount = count;
    Frames(e, 3);
    ASSERT_EQ(line->positionCount(), count);
    if (count == 1) {
      EXPECT_EQ(line->GetPosition(0), glm::vec3(2.0f, 3.0f, 0.0f));
    }
    EXPECT_FALSE(std::isnan(w->t));
  }
}

TEST_F(ScreenTest, ExitButtonLeavesAfterItsAnimation) {
  Engine e;
  GameObject* canvas = ui::CreateCanvas(e, "Canvas");
  ui::Button* button = ui::CreateButton(*canvas, "Exit", "Exit", ui::Place::Center({300, 120}));
  auto* exitButton = button->gameObject().AddComponent<ButtonExit>();
  exitButton->button = button;
  int left = 0;
  exitButton->action.AddListener([&] { ++left; });
  Frames(e, 1);

  button->Press();
  EXPECT_EQ(left, 1);  // the press leaves at once

  // Without an exit animation the delayed path does nothing.
  exitButton->ShowAnimExit();
  Frames(e, 60);
  EXPECT_EQ(left, 1);

  ui::Image* sign = ui::CreatePanel(*canvas, "Bye", ui::Place::Center({400, 200}));
  sign->gameObject().SetActive(false);
  auto* animation = sign->gameObject().AddComponent<QuorTools::TweenAnimation>();
  animation->duration = 0.5f;
  animation->build = [](GameObject& g) { return engine::DOScale(g.transform(), 1.5f, 0.5f); };
  exitButton->animationExit = animation;

  exitButton->ShowAnimExit();
  EXPECT_TRUE(sign->gameObject().activeSelf());
  Frames(e, 27);
  EXPECT_EQ(left, 1);
  EXPECT_GT(sign->transform().localScale().x, 1.2f);
  Frames(e, 5);
  EXPECT_EQ(left, 2);

  // Called off half way: no exit, the animation is hidden.
  exitButton->ShowAnimExit();
  Frames(e, 15);
  exitButton->HideAnimExit();
  EXPECT_FALSE(sign->gameObject().activeSelf());
  Frames(e, 60);
  EXPECT_EQ(left, 2);
}

}  // namespace
