/*
 * Checks the camera's conversions between screen, viewport and world space, which camera counts as
 * main, and the order cameras draw in. The parameterised fixture builds one camera per case, and
 * two round-trip tests convert points there and back, so they need no precomputed answers. Plain
 * tests then pin known pixels, because two conversions wrong in matching ways would still pass a
 * round trip. The logical screen size is static state shared by the tests, so the fixture resets
 * it after each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/pointer.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

struct CameraCase {
  std::string name;
  bool orthographic;
  // Half the visible height in world units when orthographic, otherwise the vertical field of view
  // in degrees.
  float sizeOrFov;
  glm::vec3 position;
  glm::vec3 euler;
  Rect viewport;
  glm::ivec2 screen;
};

class CameraRoundTrip : public ::testing::TestWithParam<CameraCase> {
 protected:
  void SetUp() override {
    const CameraCase& c = GetParam();
    Screen::SetLogicalSize(c.screen.x, c.screen.y);
    GameObject* go = engine_.CreateObject("Camera");
    go->transform().SetPosition(c.position);
    go->transform().SetEulerAngles(c.euler);
    camera_ = go->AddComponent<Camera>();
    camera_->orthographic = c.orthographic;
    // Both fields take the same number; the orthographic flag decides which one shapes the
    // projection.
    camera_->orthographicSize = c.sizeOrFov;
    camera_->fieldOfView = c.sizeOrFov;
    camera_->rect = c.viewport;
  }
  void TearDown() override { Screen::Reset(); }
  Engine engine_;
  Camera* camera_ = nullptr;
};

void ExpectVec3Near(const glm::vec3& a, const glm::vec3& b, float tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_P(CameraRoundTrip, ScreenWorldScreen) {
  Rect pr = camera_->pixelRect();
  // x and y are pixels and z is the depth in front of the camera, kept above zero so that a
  // perspective point can be converted back.
  const glm::vec3 screens[] = {
      {pr.x, pr.y, 1.0f},
      {pr.center().x, pr.center().y, 10.0f},
      {pr.xMax(), pr.yMax(), 3.5f},
      {pr.x + pr.width * 0.25f, pr.y + pr.height * 0.8f, 42.0f},
      {pr.x - 100.0f, pr.yMax() + 50.0f, 7.0f},  // outside the viewport still maps
  };
  for (const glm::vec3& s : screens) {
    glm::vec3 world = camera_->ScreenToWorldPoint(s);
    // Pixels get a looser tolerance than world units, since one world unit spans many pixels.
    ExpectVec3Near(camera_->WorldToScreenPoint(world), s, 1e-2f, "screen round trip");
    glm::vec3 viewport = camera_->WorldToViewportPoint(world);
    ExpectVec3Near(camera_->ViewportToWorldPoint(viewport), world, 1e-3f, "viewport round trip");
    ExpectVec3Near(camera_->ViewportToScreenPoint(viewport), s, 1e-2f, "viewport to screen");
    // The ray through the screen point passes through the world point.
    Ray ray = camera_->ScreenPointToRay({s.x, s.y});
    glm::vec3 toPoint = world - ray.origin;
    // The direction has unit length (checked below), so this dot product is the distance along the
    // ray to the point nearest the world point.
    float along = glm::dot(toPoint, ray.direction);
    // The tolerance grows with distance, as float error does: at 42 units along it is 0.042.
    ExpectVec3Near(ray.GetPoint(along), world, 1e-3f * std::max(1.0f, along), "ray through point");
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
  }
}

TEST_P(CameraRoundTrip, WorldScreenWorld) {
  const glm::vec3 worlds[] = {{0, 0, 0}, {1.5f, -2.0f, 3.0f}, {-4.0f, 6.0f, 12.0f}, {10, 10, 10}};
  for (const glm::vec3& w : worlds) {
    glm::vec3 s = camera_->WorldToScreenPoint(w);
    if (s.z <= 0.01f) continue;  // behind the camera
    ExpectVec3Near(camera_->ScreenToWorldPoint(s), w, 1e-3f, "world round trip");
  }
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraRoundTrip,
    ::testing::Values(
        CameraCase{"OrthoDefault", true, 5.0f, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, {1080, 1920}},
        CameraCase{"OrthoMovedTurned", true, 9.6f, {3, -2, -5}, {10, 30, 15}, {0, 0, 1, 1}, {1080, 1920}},
        CameraCase{"OrthoViewportWide", true, 2.0f, {0, 1, -3}, {0, 0, 0}, {0.25f, 0.5f, 0.5f, 0.5f}, {1920, 1080}},
        CameraCase{"PerspectiveDefault", false, 60.0f, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, {1080, 1920}},
        CameraCase{"PerspectiveLookingDown", false, 45.0f, {0, 12, -6}, {60, 0, 0}, {0, 0, 1, 1}, {1080, 1920}},
        CameraCase{"PerspectiveTurnedViewport", false, 75.0f, {-2, 3, 4}, {-20, 135, 5}, {0.1f, 0.1f, 0.6f, 0.3f},
                   {1080, 2400}}),
    [](const ::testing::TestParamInfo<CameraCase>& info) { return info.param.name; });

// Sets no screen size, so the expected pixels rest on the default of 1080 by 1920.
TEST(Camera, KnownScreenPoints) {
  Engine engine;
  GameObject* go = engine.CreateObject("Camera");
  go->transform().SetPosition({0, 0, -10});
  Camera* cam = go->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5.0f;
  // Centre of the portrait screen, and the top edge five units up.
  ExpectVec3Near(cam->WorldToScreenPoint({0, 0, 0}), {540, 960, 10}, 1e-3f, "centre");
  // Ten units fill 1920 pixels, so one unit is 192 pixels and five units up is 960 + 960 = 1920.
  ExpectVec3Near(cam->WorldToScreenPoint({0, 5, 0}), {540, 1920, 10}, 1e-3f, "top");
  // Half the width is 5 * 1080 / 1920 = 2.8125 units, or 540 pixels. The point lies two units
  // deeper, which changes only z.
  ExpectVec3Near(cam->WorldToScreenPoint({5 * 1080.0f / 1920.0f, 0, 2}), {1080, 960, 12}, 1e-2f, "right");
  cam->orthographic = false;
  cam->fieldOfView = 90.0f;
  // tan(45) = 1: at depth 10 the top edge is 10 units up.
  ExpectVec3Near(cam->WorldToScreenPoint({0, 10, 0}), {540, 1920, 10}, 1e-2f, "perspective top");
  // Half of the 10 units visible above the centre gives 960 + 480 = 1440.
  ExpectVec3Near(cam->WorldToScreenPoint({0, 5, 0}), {540, 1440, 10}, 1e-2f, "perspective half");
}

// The steps build on each other: every expectation depends on the tags and enabled states left by
// the lines before it.
TEST(Camera, MainIsTaggedElseFirstEnabled) {
  Engine engine;
  auto make = [&](const char* name) {
    GameObject* go = engine.CreateObject(name);
    return go->AddComponent<Camera>();
  };
  Camera* a = make("A");
  Camera* b = make("B");
  EXPECT_EQ(Camera::main(), a);
  b->gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), b);
  b->SetEnabled(false);
  EXPECT_EQ(Camera::main(), a);
  // The tagged camera is still disabled, so deactivating the other one's object leaves no
  // candidate.
  a->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  b->SetEnabled(true);
  EXPECT_EQ(Camera::main(), b);
  // The pointer system gets its rays from the main camera.
  std::optional<Ray> ray = engine.GetModule<Raycasters>().ScreenPointToRay({540, 960});
  ASSERT_TRUE(ray.has_value());
  EXPECT_NEAR(ray->direction.z, 1.0f, 1e-5f);
  // Name lookup before :: ignores variables, so this is the namespace and not the local engine.
  // The result is checked after a tick, and camera A is still inactive, so no main camera remains.
  engine::Destroy(&b->gameObject());
  engine.Tick(1.0f / 60.0f);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_FALSE(engine.GetModule<Raycasters>().ScreenPointToRay({540, 960}).has_value());
}

TEST(Camera, DrawOrderFollowsDepthThenCreation) {
  Engine engine;
  Camera* a = engine.CreateObject("A")->AddComponent<Camera>();
  Camera* b = engine.CreateObject("B")->AddComponent<Camera>();
  Camera* c = engine.CreateObject("C")->AddComponent<Camera>();
  a->depth = 1;
  b->depth = -1;
  c->depth = 1;
  const auto& order = engine.GetModule<Renderer>().camerasInOrder();
  // Stops the test here on a wrong count, before the indexing below could run past the end.
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], b);
  // Equal depths keep creation order, so A comes before C.
  EXPECT_EQ(order[1], a);
  EXPECT_EQ(order[2], c);
}

}  // namespace
}  // namespace engine
