// Pointer input on 2D colliders: the Physics2D raycaster and the event system delivering a press
// to the collider's object.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/pointer.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "physics2d_fixture.h"

namespace {

using namespace engine;
using p2d_test::Physics2DTest;

// A made-up orthographic camera: 100 screen pixels per metre, looking along +z from z = -10.
std::optional<Ray> OrthoRay(glm::vec2 screen) {
  Ray r;
  r.origin = {screen.x / 100.0f, screen.y / 100.0f, -10.0f};
  r.direction = {0.0f, 0.0f, 1.0f};
  return r;
}

class Tappable : public Component, public IPointerDownHandler {
 public:
  void OnPointerDown(PointerEventData& e) override {
    ++downs;
    where = e.pointerCurrentRaycast.worldPosition;
  }
  int downs = 0;
  glm::vec3 where{0.0f};
};

class Physics2DPointer : public Physics2DTest {
 public:
  Physics2DPointer() { world(); }  // the raycaster registers with the world
  Raycasters& casters() { return e.GetModule<Raycasters>(); }
};

TEST_F(Physics2DPointer, NoCameraNoHits) {
  Wall("button", {2.0f, 3.0f}, {1.0f, 1.0f});
  EXPECT_TRUE(casters().RaycastAll({200.0f, 300.0f}).empty());
}

TEST_F(Physics2DPointer, RaycasterReportsCollidersUnderThePointNearestFirst) {
  casters().SetScreenRay(OrthoRay);
  BoxCollider2D* front = Wall("front", {2.0f, 3.0f}, {1.0f, 1.0f});
  BoxCollider2D* back = Wall("back", {2.0f, 3.0f}, {2.0f, 2.0f});
  back->transform().SetPosition({2.0f, 3.0f, 5.0f});
  front->transform().SetPosition({2.0f, 3.0f, -1.0f});
  Wall("elsewhere", {8.0f, 8.0f}, {1.0f, 1.0f});
  Wall("hidden", {2.0f, 3.0f}, {1.0f, 1.0f})->gameObject().SetLayer(2);  // "Ignore Raycast"
  auto* tap = front->gameObject().AddComponent<Tappable>();

  std::vector<RaycastResult> hits = casters().RaycastAll({210.0f, 290.0f});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject.get(), &front->gameObject());
  EXPECT_EQ(hits[1].gameObject.get(), &back->gameObject());
  EXPECT_EQ(hits[0].module, "Physics2D");
  EXPECT_EQ(hits[0].raycasterPriority, 200);
  EXPECT_FLOAT_EQ(hits[0].distance, 9.0f);
  EXPECT_FLOAT_EQ(hits[1].distance, 15.0f);
  EXPECT_NEAR(hits[0].worldPosition.x, 2.1f, 1e-5f);
  EXPECT_NEAR(hits[0].worldPosition.y, 2.9f, 1e-5f);
  EXPECT_EQ(hits[0].screenPosition, glm::vec2(210.0f, 290.0f));
  // The handler the event system will look for is on the hit object.
  EXPECT_EQ(hits[0].gameObject->GetComponent<IPointerDownHandler>(), tap);

  // Outside the back box only the far-off one is hit; nothing at an empty spot.
  EXPECT_EQ(casters().RaycastAll({800.0f, 800.0f}).size(), 1u);
  EXPECT_TRUE(casters().RaycastAll({500.0f, 500.0f}).empty());
  RaycastHit2D direct = Physics2D::GetRayIntersection(*OrthoRay({210.0f, 290.0f}));
  EXPECT_EQ(direct.collider, front);
}

TEST_F(Physics2DPointer, FingerDownReachesTheColliderObjectsComponent) {
  casters().SetScreenRay(OrthoRay);
  e.GetModule<EventSystem>();
  Rigidbody2D* ball = Ball("ball", {3.0f, 4.0f}, 0.5f);
  ball->SetGravityScale(0.0f);
  auto* tap = ball->gameObject().AddComponent<Tappable>();
  auto* miss = Wall("other", {6.0f, 4.0f}, {1.0f, 1.0f})->gameObject().AddComponent<Tappable>();
  Input::InjectFingerDown(0, {320.0f, 410.0f});
  e.Tick(1.0f / 60.0f);
  EXPECT_EQ(tap->downs, 1);
  EXPECT_EQ(miss->downs, 0);
  EXPECT_NEAR(tap->where.x, 3.2f, 1e-5f);
  EXPECT_NEAR(tap->where.y, 4.1f, 1e-5f);
  Input::InjectFingerUp(0, {320.0f, 410.0f});
  e.Tick(1.0f / 60.0f);

  // Destroyed this frame: the next press finds nothing there.
  Destroy(&ball->gameObject());
  e.Tick(1.0f / 60.0f);
  Input::InjectFingerDown(0, {320.0f, 410.0f});
  e.Tick(1.0f / 60.0f);
  EXPECT_TRUE(casters().RaycastAll({320.0f, 410.0f}).empty());
}

}  // namespace
