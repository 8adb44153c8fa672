// Fast bodies and smooth motion: a continuous ball does not pass through a thin wall; an
// interpolated body is drawn between its physics steps.

#include <glm/geometric.hpp>

#include "fixture.h"

namespace p3dtest {
namespace {

using engine::CollisionDetectionMode;
using engine::RigidbodyInterpolation;

class Physics3DMotion : public Physics3DTest {};

TEST_F(Physics3DMotion, FastBallAgainstThinWallTable) {
  struct Case {
    const char* name;
    CollisionDetectionMode mode;
    bool stopped;
  };
  const Case cases[] = {
      {"continuous", CollisionDetectionMode::Continuous, true},
      {"discrete", CollisionDetectionMode::Discrete, false},  // shows the wall is thin enough to miss
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    local.GetModule<Physics3DWorld>().SetGravity({0, 0, 0});
    GameObject* wall = local.CreateObject("wall");
    wall->transform().SetPosition({5, 0, 0});
    wall->AddComponent<BoxCollider>()->SetSize({0.05f, 4, 4});
    GameObject* ball = local.CreateObject("ball");
    ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetCollisionDetectionMode(c.mode);
    rb->SetVelocity({150, 0, 0});  // 3 m a step
    for (int i = 0; i < 10; ++i) local.Tick(kDt);
    EXPECT_EQ(rb->position().x < 5.0f, c.stopped) << "ball at " << rb->position().x;
  }
}

TEST_F(Physics3DMotion, InterpolatedBodyMovesSmoothlyBetweenSteps) {
  world().SetGravity({0, 0, 0});
  auto* smooth = Ball("smooth", {0, 0, 0}, 0.2f, true)->GetComponent<Rigidbody>();
  auto* plain = Ball("plain", {0, 3, 0}, 0.2f, true)->GetComponent<Rigidbody>();
  smooth->SetInterpolation(RigidbodyInterpolation::Interpolate);
  smooth->SetVelocity({10, 0, 0});
  plain->SetVelocity({10, 0, 0});
  float last = smooth->transform().position().x;
  float lastPlain = plain->transform().position().x;
  int plainStill = 0;
  for (int frame = 0; frame < 40; ++frame) {
    e.Tick(0.005f);  // four frames a step
    float x = smooth->transform().position().x;
    if (frame > 4) {
      EXPECT_NEAR(x - last, 0.05f, 0.02f) << "frame " << frame;
    }
    last = x;
    float px = plain->transform().position().x;
    plainStill += px == lastPlain;
    lastPlain = px;
  }
  EXPECT_GE(plainStill, 25);
  // The body stays on its step pose; the drawn one trails it by less than a step.
  EXPECT_LE(smooth->transform().position().x, smooth->position().x + 1e-4f);
  EXPECT_GT(smooth->transform().position().x, smooth->position().x - 0.2f - 1e-4f);
  // No drift from drawing in between: both balls are where 10 m/s for the elapsed steps puts them.
  EXPECT_NEAR(smooth->position().x, plain->position().x, 1e-4f);
}

TEST_F(Physics3DMotion, MovingAnInterpolatedBodyFromGameCodeTeleportsIt) {
  world().SetGravity({0, 0, 0});
  auto* rb = Ball("smooth", {0, 0, 0}, 0.2f, true)->GetComponent<Rigidbody>();
  rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
  rb->SetVelocity({10, 0, 0});
  for (int i = 0; i < 7; ++i) e.Tick(0.005f);
  rb->transform().SetPosition({-4, 1, 0});
  e.Tick(kDt);
  EXPECT_NEAR(rb->position().x, -4.0f + 0.2f, 0.05f);
  EXPECT_NEAR(rb->position().y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace p3dtest
