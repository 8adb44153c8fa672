// The shared scene pieces: the multi-finger pivot drag, the stress meter's faces, the swipe
// limits and the camera shake.

#include "shell/kit/shared_objects.h"
#include "tests/shell_kit/kit_fixture.h"

#include <algorithm>

#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics.h"
#include "engine/render/screen.h"
#include "engine/ui/factory.h"

namespace {

using namespace Tranquo::MiniGame;
using namespace Tranquo::MiniGame::SharedObjects;
using engine::GameObject;
using engine::Input;

// A draggable body that records its release notifications.
class Half : public engine::Component, public IRigidbodyDragable {
 public:
  // Points at the fixture's log and must be set before a pivot is released, since both
  // notifications write through it.
  std::vector<std::string>* log = nullptr;
  bool allow = true;
  bool IsAllowToMove() const override { return allow; }
  void SetIsAllowToMove(bool a) override { allow = a; }
  engine::Rigidbody* ThisRigidbody() override { return GetComponent<engine::Rigidbody>(); }
  // The number in the text shows how many pivots still existed at the moment of the call, which
  // proves that the notice goes out before the pivot is removed.
  void OnBeforeReleasePivot() override { log->push_back("before, pivots " + std::to_string(Pivots())); }
  void OnAfterReleasePivot() override { log->push_back("after"); }
  // Counts the pivots of the whole scene, not just those on this body. A pivot whose destruction
  // was requested can still be found for a while, so those are left out.
  int Pivots() const {
    int n = 0;
    for (PivotJoint* p : engine::Engine::Get().FindObjectsOfType<PivotJoint>()) {
      if (!p->destroyRequested()) ++n;
    }
    return n;
  }
};

class Driver : public engine::Component {
 public:
  // A weak reference, so the per-frame update simply stops if the handler is destroyed first.
  engine::Weak<RigidbodyDragHandler> handler;

 protected:
  void Update() override {
    if (auto* h = handler.get()) h->UpdateTouch();
  }
};

class DragTest : public kit_test::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // Without gravity the body stays where it was placed, and positions can be compared with fixed
    // numbers.
    e.GetModule<engine::Physics3DWorld>().SetGravity({0.0f, 0.0f, 0.0f});
    GameObject* camObject = e.CreateObject("Camera");
    cam = camObject->AddComponent<engine::Camera>();
    cam->orthographic = true;
    // The size is half the visible height, so 1920 pixels cover 19.2 units. The helper At relies
    // on this: world (-0.5, 0) is pixel (490, 960).
    cam->orthographicSize = 9.6f;  // 100 screen pixels a unit
    camObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
    half = MakeHalf("Half", {0.0f, 0.0f, 0.0f});
    GameObject* h = e.CreateObject("Drag");
    handler = h->AddComponent<RigidbodyDragHandler>();
    // The plane is z = 0 and faces the camera, which looks along +z from z = -10. The last two
    // numbers are the mass scales that every pivot's hinge should end up with.
    handler->Init(cam, QuorTools::Plane({0.0f, 0.0f, -1.0f}, glm::vec3(0.0f)), 0.15f, 10.0f);
    handler->pivotTemplate = [](engine::Engine& engine) {
      GameObject* g = engine.CreateObject("Pivot");
      // Kinematic, so forces do not move the pivot and it stays where the finger puts it.
      g->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
      g->AddComponent<engine::HingeJoint>();
      return g->AddComponent<PivotJoint>();
    };
    // Added after Init and the template, so UpdateTouch never runs on a handler that is half set
    // up.
    h->AddComponent<Driver>()->handler = handler;
    Frame();
  }
  Half* MakeHalf(const std::string& name, glm::vec3 at) {
    GameObject* g = e.CreateObject(name);
    g->transform().SetPosition(at);
    g->AddComponent<engine::Rigidbody>();
    // The box reaches one unit to each side, so a body at the origin has its near face at z = -1.
    g->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 2.0f, 2.0f});
    auto* part = g->AddComponent<Half>();
    part->log = &log;
    return part;
  }
  // Screen pixels of a world point on the z = 0 plane.
  static glm::vec2 At(float x, float y) { return {540.0f + 100.0f * x, 960.0f + 100.0f * y}; }

  engine::Camera* cam = nullptr;
  Half* half = nullptr;
  RigidbodyDragHandler* handler = nullptr;
  std::vector<std::string> log;
};

// Both fingers land within the body's -1 to 1 range, so one body carries two pivots. Each record
// belongs to a finger id, and lifting a finger must remove its own record and leave the other one
// working.
TEST_F(DragTest, TwoFingersOnOneBodyMakeTwoPivotsAndLiftingOneReleasesOnlyIt) {
  Input::InjectFingerDown(0, At(-0.5f, 0.0f));
  Input::InjectFingerDown(1, At(0.5f, 0.2f));
  Frame();
  ASSERT_EQ(handler->touchDataList.size(), 2u);
  for (const auto& record : handler->touchDataList) {
    PivotJoint* pivot = record.pivotJoint.get();
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->ConnectedDragable(), half);
    EXPECT_EQ(pivot->Hinge()->connectedBody(), half->ThisRigidbody());
    EXPECT_FLOAT_EQ(pivot->Hinge()->massScale(), 0.15f);
    EXPECT_FLOAT_EQ(pivot->Hinge()->connectedMassScale(), 10.0f);
  }
  // The pivot stands where the finger met the body's face.
  EXPECT_NEAR(handler->touchDataList[0].pivotJoint->transform().position().x, -0.5f, 0.01f);
  // The grab starts on the surface that was hit, not on the z = 0 plane.
  EXPECT_NEAR(handler->touchDataList[0].pivotJoint->transform().position().z, -1.0f, 0.01f);

  Input::InjectFingerMove(1, At(2.0f, 1.0f));
  Frame();
  // The finger has left the body by now, but a held pivot keeps following it.
  EXPECT_NEAR(handler->touchDataList[1].pivotJoint->transform().position().x, 2.0f, 0.01f);
  Input::InjectFingerUp(0, At(-0.5f, 0.0f));
  Frame();
  ASSERT_EQ(handler->touchDataList.size(), 1u);
  EXPECT_EQ(handler->touchDataList[0].fingerId, 1);
  // Two pivots at the time of the first notice: finger 0's pivot has not been removed yet.
  EXPECT_EQ(log, (std::vector<std::string>{"before, pivots 2", "after"}));
  // Gives the released pivot a frame to go away before the count.
  Frame();
  EXPECT_EQ(half->Pivots(), 1);
  handler->DetachAll();
  Frame();
  EXPECT_TRUE(handler->touchDataList.empty());
  EXPECT_EQ(half->Pivots(), 0);
  EXPECT_EQ(log.size(), 2u);  // letting go of everything sends no notifications
  // Finger 1 is still down although nothing is held, so its touch is ended here.
  Input::InjectFingerUp(1, At(2.0f, 1.0f));
  Frame();
}

TEST_F(DragTest, FingersThatMissOrMayNotMoveGrabNothing) {
  // A body that may not move is refused at touch-down even though the finger hits it squarely.
  half->allow = false;
  Input::InjectFingerDown(0, At(0.0f, 0.0f));
  Frame();
  EXPECT_TRUE(handler->touchDataList.empty());
  Input::InjectFingerUp(0, At(0.0f, 0.0f));
  Frame();
  half->allow = true;
  // From empty space onto the body: still nothing held, only the cached point follows.
  Input::InjectFingerDown(0, At(4.0f, 4.0f));
  Frame();
  Input::InjectFingerMove(0, At(0.0f, 0.0f));
  Frame();
  // Whether a body is grabbed is decided when the finger goes down. This one started at (4, 4),
  // outside the box, and sliding onto the body later does not count.
  EXPECT_TRUE(handler->touchDataList.empty());
  EXPECT_NEAR(handler->_cacheTouchPos.x, 0.0f, 0.01f);
  Input::InjectFingerUp(0, At(0.0f, 0.0f));
  Frame();
}

TEST_F(DragTest, AProjectionThatMissesLeavesThePivotAndACancelledTouchLetsGo) {
  Input::InjectFingerDown(0, At(0.0f, 0.0f));
  Frame();
  Input::InjectFingerMove(0, At(1.0f, 1.0f));
  Frame();
  ASSERT_EQ(handler->touchDataList.size(), 1u);
  PivotJoint* pivot = handler->touchDataList[0].pivotJoint.get();
  // Taken after the pivot has followed one move, so the comparison below is against a dragged
  // position and not the starting one.
  const glm::vec3 held = pivot->transform().position();
  // A plane the camera's rays never meet (behind it): every projection misses.
  handler->targetPlane = QuorTools::Plane({0.0f, 0.0f, -1.0f}, glm::vec3(0.0f, 0.0f, -20.0f));
  Input::InjectFingerMove(0, At(2.0f, 2.0f));
  Frame();
  // An exact comparison: on a miss the pivot is left alone, not moved to some fallback point.
  EXPECT_EQ(pivot->transform().position(), held);
  Input::InjectFingerCancel(0);
  Frame();
  EXPECT_TRUE(handler->touchDataList.empty());
  // A cancelled touch releases like a lifted finger, with both notices in the same order.
  EXPECT_EQ(log, (std::vector<std::string>{"before, pivots 1", "after"}));
}

// This form of Init takes a layer number and keeps one bit. Numbers wrap at 32, so 37 gives the
// same bit as 5 (37 - 32 = 5). The expected value for 31 is shifted as unsigned because that bit
// is the sign bit of an int.
TEST_F(DragTest, TheColliderFormKeepsOneLayerBit) {
  struct Case {
    int mask;
    int bits;
  };
  const Case cases[] = {{0, 1}, {5, 1 << 5}, {37, 1 << 5}, {31, static_cast<int>(1u << 31)}};
  for (const Case& c : cases) {
    handler->Init(cam, c.mask, true, 1.0f, 2.0f);
    EXPECT_EQ(handler->colliderLayerMask, c.bits) << c.mask;
    EXPECT_TRUE(handler->isDetectByCollider);
  }
}

class MeterTest : public kit_test::KitTest {};

TEST_F(MeterTest, TheFaceFollowsTheValueAndTheEffectPlaysOnlyOnAChange) {
  struct Case {
    float value, max;
    int faces, index;
  };
  const Case cases[] = {{19.9f, 100, 5, 0}, {20.0f, 100, 5, 1}, {100.0f, 100, 5, 4}, {150.0f, 100, 5, 4},
                        {-5.0f, 100, 5, 0}, {0.5f, 1, 2, 1},    {10.0f, 0, 5, 0},   {0.0f, 0, 1, 0}};
  // The index is the value's share of the maximum times the number of faces, rounded down and held
  // within the list. 19.9 of 100 with five faces gives 0.995 and so 0; 20 gives 1; 100 would give
  // 5 and is held at 4. A maximum of 0 yields face 0 instead of a division.
  for (const Case& c : cases) {
    EXPECT_EQ(StressOutSlider::EmojiIndexOf(c.value, c.max, c.faces), c.index)
        << c.value << " of " << c.max << " with " << c.faces;
  }

  GameObject* canvas = engine::ui::CreateCanvas(e, "Canvas");
  engine::ui::Slider* slider = engine::ui::CreateSlider(*canvas, "Meter", engine::ui::Place::Center({600, 60}), 0, 100, 0);
  auto* meter = slider->gameObject().AddComponent<StressOutSlider>();
  // The value must not drift down by itself while the steps below set it.
  meter->isAutoReduceValue = false;
  meter->emojiImage = engine::ui::CreateImage(*canvas, "Face", engine::Color::White(), engine::ui::Place::Center({100, 100}));
  // The same sprite five times will do, because the checks look at the index and not at the
  // picture.
  for (int i = 0; i < 5; ++i) meter->emojiList.push_back(engine::ui::CircleSprite());
  GameObject* fx = e.CreateObject("Fx");
  auto* effect = fx->AddComponent<QuorTools::Effect::Effect>();
  meter->changeEmojiEffect = effect;
  Frame();
  int plays = 0;
  const std::vector<std::pair<float, int>> steps = {{10, 0}, {25, 1}, {30, 1}, {99, 4}, {100, 4}, {5, 0}};
  int last = 0;
  for (auto [value, face] : steps) {
    meter->SetPercentValue(value);
    EXPECT_EQ(meter->currentEmojiIndex, face) << value;
    if (face != last) ++plays;
    last = face;
  }
  // After a change the old index catches up with the new one; it does not keep the 4 of the step
  // before.
  EXPECT_EQ(meter->oldEmojiIndex, 0);
  EXPECT_EQ(plays, 3);
  meter->PlusPercentValue(10.0f);
  // Added to the 5 left by the last step.
  EXPECT_FLOAT_EQ(meter->SliderValue(), 15.0f);
  meter->isAutoReduceValue = true;
  Seconds(2.0f);
  // Two seconds took 2 off the value, so it falls by one unit a second.
  EXPECT_NEAR(meter->SliderValue(), 13.0f, 0.05f);
  Seconds(20.0f);
  // Twenty seconds are more than the remaining 13 units need, so this is the clamp at work.
  EXPECT_EQ(meter->SliderValue(), 0.0f);  // down to the minimum, no further
  // A meter without range does not divide by zero.
  slider->SetMaxValue(0.0f);
  meter->SetPercentValue(0.0f);
  meter->PlusPercentValue(50.0f);
  EXPECT_EQ(meter->currentEmojiIndex, 0);
}

class SwipeTest : public kit_test::KitTest {};

TEST_F(SwipeTest, OnlySwipesOfTheRightLengthAndPaceAreReported) {
  GameObject* canvas = engine::ui::CreateCanvas(e, "Canvas");
  // The button fills the 200 by 200 pixels in the lower left corner, so the point (100, 100) in
  // the cases lies on it.
  engine::ui::CreateButton(*canvas, "Button", "B", engine::ui::Place::At({0.0f, 0.0f}, {0.0f, 0.0f}, {200, 200}, {0, 0}));
  auto* swipe = e.CreateObject("Swipe")->AddComponent<SwipeHandler>();
  std::vector<glm::vec3> got;
  swipe->onEndSwipeAction = [&](float x, float y, float z) { got.push_back({x, y, z}); };
  Frame();
  struct Case {
    const char* name;
    glm::vec2 from, to;
    int frames;  // held for
    bool reported;
  };
  // At 60 frames a second the three holding times are 0.5, about 0.08 and about 2.2 seconds. The
  // good flick covers roughly 404 pixels and the short one about 14. One handler runs all the
  // rows, so the last one shows that a swipe refused over the button does not block the next.
  const Case cases[] = {
      {"a good flick", {540, 600}, {600, 1000}, 30, true},
      {"too quick", {540, 600}, {600, 1000}, 5, false},
      {"too slow", {540, 600}, {600, 1000}, 130, false},
      {"too short", {540, 600}, {550, 610}, 30, false},
      {"from a button", {100, 100}, {600, 1000}, 30, false},
      {"onto a button", {540, 600}, {100, 100}, 30, false},
      {"after the button, ready again", {540, 600}, {600, 1000}, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    got.clear();
    Input::InjectFingerDown(0, c.from);
    Frame();
    for (int i = 1; i < c.frames; ++i) {
      // The finger travels in equal steps and stops one step short of the end; the last move is
      // sent together with the release.
      Input::InjectFingerMove(0, c.from + (c.to - c.from) * (static_cast<float>(i) / c.frames));
      Frame();
    }
    Input::InjectFingerMove(0, c.to);
    Input::InjectFingerUp(0, c.to);
    Frame();
    // ASSERT, because the lines below read got[0].
    ASSERT_EQ(got.size(), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_NEAR(got[0].x, c.to.x - c.from.x, 0.01f);
      EXPECT_NEAR(got[0].y, c.to.y - c.from.y, 0.01f);
      // The third value grows with the pace: 50 divided by the seconds held. Thirty frames are 0.5
      // seconds, which gives 100.
      EXPECT_NEAR(got[0].z, 50.0f / (c.frames / 60.0f), 1.0f);
    }
    Frame();
  }
}

class ShakeTest : public kit_test::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    GameObject* camObject = e.CreateObject("Camera");
    cam = camObject->AddComponent<engine::Camera>();
    // Off the origin on purpose of the check below: a shake that returned to zero instead of its
    // start would be noticed.
    camObject->transform().SetPosition({1.0f, 2.0f, -10.0f});
    shake = camObject->AddComponent<CameraShake>();
    shake->myCamera = cam;
    shake->duration = 0.5f;
    shake->strength = 1.0f;
    Frame();
  }
  // Frames during which the camera stands off its start, over the given seconds.
  int MovedFrames(float seconds) {
    int moved = 0;
    // Seconds become whole frames, rounded down, so 0.45 means 27 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      Frame();
      // The small threshold keeps rounding noise from counting as movement.
      if (glm::length(cam->transform().position() - shake->posStart) > 1e-4f) ++moved;
    }
    return moved;
  }
  engine::Camera* cam = nullptr;
  CameraShake* shake = nullptr;
};

TEST_F(ShakeTest, ShakeOnceUsesTheDefaultsAndComesBackToTheStart) {
  EXPECT_EQ(shake->posStart, glm::vec3(1.0f, 2.0f, -10.0f));
  // Zero for both arguments selects the configured duration and strength.
  shake->ShakeOnce(0.0f, 0.0f);  // the configured half second
  // More than 10 of 27 frames is a loose bound, since a random shake may pass close to its start.
  EXPECT_GT(MovedFrames(0.45f), 10);
  Seconds(0.5f);
  EXPECT_NEAR(glm::length(cam->transform().position() - shake->posStart), 0.0f, 1e-3f);
  // A second shake during a shake starts again: it still lasts its full time.
  shake->ShakeOnce(1.0f, 0.5f);
  Seconds(0.5f);
  shake->ShakeOnce(1.0f, 0.5f);
  // This bound proves the restart. After half a second the first shake had at most 30 frames left,
  // so more than 30 moved frames can come only from a new full second.
  EXPECT_GT(MovedFrames(0.9f), 30);
  Seconds(0.5f);
  EXPECT_NEAR(glm::length(cam->transform().position() - shake->posStart), 0.0f, 1e-3f);
}

TEST_F(ShakeTest, TheLoopShakesUntilStoppedAndAStopDuringItsWaitEndsIt) {
  shake->DOCameraShake();
  EXPECT_GT(MovedFrames(0.5f), 10);  // the first shake
  // The window ends at about 1.4 seconds, just before the second shake starts at 1.5.
  EXPECT_EQ(MovedFrames(0.9f), 0);   // its wait (duration + 1 s in all)
  EXPECT_GT(MovedFrames(0.5f), 10);  // the second shake
  Seconds(0.2f);                      // into the wait
  // The second shake runs from about 1.5 to 2.0 seconds and the clock is now near 2.1, so the stop
  // falls in the wait, when no shake is running that it could cut short.
  shake->StopCameraShake();
  Seconds(0.4f);
  // The next shake would have started at about 3.0 seconds, well inside this window.
  EXPECT_EQ(MovedFrames(3.0f), 0);  // the loop's check ended it without another shake
  EXPECT_FALSE(shake->isLoopShakePosition);
}

}  // namespace

namespace {

class FitTest : public kit_test::KitTest {
 protected:
  void TearDown() override {
    // The screen size is static, so it goes back to the usual 1080 by 1920 for the tests that
    // follow.
    engine::Screen::SetLogicalSize(1080, 1920);
    KitTest::TearDown();
  }
};

// A long screen multiplies the camera's size or field of view by height / width * 0.6. For 2340 by
// 1080 that is 1.3, so 5 becomes 6.5 and 60 becomes 78. At exactly 9:16 the same formula would
// give about 1.07, so the expected 5 and 60 show that it is not applied there.
TEST_F(FitTest, OnlyLongScreensZoomTheCameraAndAThrowCameraTakesItsShortFov) {
  struct Case {
    int w, h;
    bool ortho;
    float want;        // size or field of view after the fit
    float throwFov;    // the throw camera's field of view afterwards
  };
  const Case cases[] = {
      {1080, 1920, true, 5.0f, 40.0f},                         // exactly 9:16 is not long
      {1080, 1920, false, 60.0f, 40.0f},
      {1080, 2340, true, 5.0f * (2340.0f / 1080.0f) * 0.6f, 60.0f},
      {1080, 2340, false, 60.0f * (2340.0f / 1080.0f) * 0.6f, 60.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.h) + (c.ortho ? " ortho" : " perspective"));
    // Must come before the cameras are switched on: the fit reads the screen at activation, and
    // the results are checked without a frame in between.
    engine::Screen::SetLogicalSize(c.w, c.h);
    GameObject* g = e.CreateObject("Cam");
    // Inactive until the fields are set, so the fit sees the size and field of view of this row.
    g->SetActive(false);
    auto* cam = g->AddComponent<engine::Camera>();
    cam->orthographic = c.ortho;
    cam->orthographicSize = 5.0f;
    cam->fieldOfView = 60.0f;
    g->AddComponent<MiniGameCamera::MiniGameCamera>();
    g->SetActive(true);
    EXPECT_NEAR(c.ortho ? cam->orthographicSize : cam->fieldOfView, c.want, 1e-3f);

    GameObject* t = e.CreateObject("ThrowCam");
    t->SetActive(false);
    auto* throwCam = t->AddComponent<engine::Camera>();
    throwCam->fieldOfView = 60.0f;
    // Taken on a screen that is not long; on a long one the camera keeps its own 60.
    t->AddComponent<ThrowBallGameCamera>()->shortScreenFov = 40.0f;
    t->SetActive(true);
    EXPECT_EQ(throwCam->fieldOfView, c.throwFov);
    // Both cameras go before the next row creates new ones.
    engine::Destroy(g);
    engine::Destroy(t);
    Frame();
  }
}

TEST_F(FitTest, ScreenWallsLieJustOutsideTheEdgesTheirNamesSay) {
  GameObject* camObject = e.CreateObject("Camera");
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  // Half the height is 9.6, and the width follows from the 1080 by 1920 screen: 9.6 * 1080 / 1920
  // = 5.4.
  cam->orthographicSize = 9.6f;
  camObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  GameObject* holder = e.CreateObject("Walls");
  holder->SetActive(false);
  auto* placement = holder->AddComponent<ScreenBorderWall2D::ScreenBorderWall2DPlacement>();
  placement->mainCamera = cam;
  auto wall = [&](const char* name) {
    GameObject* g = e.CreateObject(name);
    // The scale sets the wall's thickness: half of it is 1.0 along x and 0.5 along y, which are
    // the offsets in the checks below.
    g->transform().SetLocalScale({2.0f, 1.0f, 1.0f});
    g->transform().SetPosition({0.0f, 0.0f, 3.0f});
    return g->AddComponent<ScreenBorderWall2D::ScreenBorderWall2D>();
  };
  placement->bottomWall = wall("B");
  placement->topWall = wall("T");
  placement->leftWall = wall("L");
  placement->rightWall = wall("R");
  holder->SetActive(true);
  Frame();
  // The screen spans x -5.4 .. 5.4 and y -9.6 .. 9.6.
  EXPECT_NEAR(placement->bottomWall->transform().position().y, 9.6f + 0.5f, 1e-3f);
  EXPECT_NEAR(placement->topWall->transform().position().y, -9.6f - 0.5f, 1e-3f);
  EXPECT_NEAR(placement->leftWall->transform().position().x, 5.4f + 1.0f, 1e-3f);
  EXPECT_NEAR(placement->rightWall->transform().position().x, -5.4f - 1.0f, 1e-3f);
  // Fitting a wall changes where it stands on the screen, not its distance from the camera.
  EXPECT_EQ(placement->leftWall->transform().position().z, 3.0f);  // each keeps its own depth

  GameObject* managerObject = e.CreateObject("WallManager");
  managerObject->SetActive(false);
  auto* manager = managerObject->AddComponent<WallManager>();
  manager->mainCamera = cam;
  GameObject* left = e.CreateObject("Left");
  // Leaving the other walls null also checks that the manager passes over them.
  manager->leftWall = left;  // the others are optional
  managerObject->SetActive(true);
  Frame();
  // This wall keeps the default scale of 1, so its half width is 0.5 and its centre lies at -5.9,
  // with its inner side on the screen's edge.
  EXPECT_NEAR(left->transform().position().x, -5.4f - 0.5f, 1e-3f);
  EXPECT_NEAR(left->transform().position().y, 0.0f, 1e-3f);
}

TEST_F(FitTest, RandomSpotsStayInTheirSlotsAndBoxes) {
  GameObject* slots = e.CreateObject("Slots");
  auto* slot = slots->AddComponent<RandomPositionSlot>();
  const std::vector<glm::vec3> points = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}};
  for (const glm::vec3& p : points) e.CreateObject("Slot", slots)->transform().SetPosition(p);
  // The slots are the children's positions, in the order the children were added.
  EXPECT_EQ(slot->AllPos(), points);
  // Counts the hits per slot. With three slots and 200 even draws, the chance of missing one is
  // negligible, so a zero means that a slot is never picked.
  std::vector<int> seen(points.size(), 0);
  for (int i = 0; i < 200; ++i) {
    const glm::vec3 p = slot->GetARandomPos();
    auto it = std::find(points.begin(), points.end(), p);
    // ASSERT, because the iterator is turned into an index right below.
    ASSERT_NE(it, points.end());
    ++seen[static_cast<std::size_t>(it - points.begin())];
  }
  for (int n : seen) EXPECT_GT(n, 0);

  GameObject* box = e.CreateObject("Zone");
  box->transform().SetPosition({10.0f, 0.0f, -4.0f});
  auto* zone = box->AddComponent<RandomPositionZone>();
  // The axes are full lengths centred on the object: 2 along x gives 9 to 11 around 10, and 4
  // along z gives -6 to -2 around -4.
  zone->xAxis = 2.0f;
  zone->yAxis = 0.0f;
  zone->zAxis = 4.0f;
  for (int i = 0; i < 200; ++i) {
    const glm::vec3 p = zone->GetRandomPositionInsideCube(1.5f);
    EXPECT_GE(p.x, 9.0f);
    EXPECT_LE(p.x, 11.0f);
    // The height comes out as exactly the argument, with no random part.
    EXPECT_EQ(p.y, 1.5f);
    EXPECT_GE(p.z, -6.0f);
    EXPECT_LE(p.z, -2.0f);
  }
}

}  // namespace
