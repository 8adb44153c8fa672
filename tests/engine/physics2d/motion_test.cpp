// Fast bodies and smooth motion: continuous collision keeps a fast ball from passing through a
// thin wall; interpolation draws a body between its physics steps.

#include <cmath>
#include <string>

#include "physics2d_fixture.h"

namespace {

using namespace engine;
using p2d_test::Physics2DTest;

class Physics2DMotion : public Physics2DTest {};

TEST_F(Physics2DMotion, FastBallAgainstThinWallTable) {
  struct Case {
    const char* name;
    RigidbodyType2D wall;
    CollisionDetectionMode2D ball;
    bool stopped;
  };
  // Against a moving (dynamic) wall only the continuous ball is swept; a static wall stops both.
  const Case cases[] = {
      {"static wall, discrete ball", RigidbodyType2D::Static, CollisionDetectionMode2D::Discrete, true},
      {"dynamic wall, continuous ball", RigidbodyType2D::Dynamic, CollisionDetectionMode2D::Continuous, true},
      {"dynamic wall, discrete ball", RigidbodyType2D::Dynamic, CollisionDetectionMode2D::Discrete, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    local.GetModule<Physics2DWorld>().SetGravity({0.0f, 0.0f});
    GameObject* wallObject = local.CreateObject("wall");
    wallObject->transform().SetPosition({5.0f, 0.0f, 0.0f});
    auto* wall = wallObject->AddComponent<Rigidbody2D>();
    wall->SetBodyType(c.wall);
    wall->SetMass(1000.0f);
    wall->SetFreezeRotation(true);
    wallObject->AddComponent<BoxCollider2D>()->SetSize({0.05f, 4.0f});

    GameObject* ballObject = local.CreateObject("ball");
    auto* ball = ballObject->AddComponent<Rigidbody2D>();
    ballObject->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    ball->SetCollisionDetectionMode(c.ball);
    EXPECT_EQ(ball->isBullet(), c.ball == CollisionDetectionMode2D::Continuous);
    // 150 m/s: 3 m per 0.02 s step, far more than the wall and ball are thick.
    ball->SetVelocity({150.0f, 0.0f});
    for (int i = 0; i < 10; ++i) local.Tick(0.02f);
    EXPECT_EQ(ball->position().x < 5.0f, c.stopped) << "ball at " << ball->position().x;
  }
}

TEST_F(Physics2DMotion, InterpolatedBodyMovesSmoothlyBetweenSteps) {
  e.GetModule<Physics2DWorld>().SetGravity({0.0f, 0.0f});
  Rigidbody2D* smooth = Ball("smooth", {0.0f, 0.0f}, 0.2f);
  Rigidbody2D* plain = Ball("plain", {0.0f, 3.0f}, 0.2f);
  smooth->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
  smooth->SetVelocity({10.0f, 0.0f});
  plain->SetVelocity({10.0f, 0.0f});
  // Frames of 5 ms: four frames per 20 ms physics step.
  float last = smooth->transform().position().x;
  int plainStillFrames = 0;
  float lastPlain = plain->transform().position().x;
  for (int frame = 0; frame < 40; ++frame) {
    e.Tick(0.005f);
    float x = smooth->transform().position().x;
    float step = x - last;
    if (frame > 4) {
      // 10 m/s over 5 ms: about 5 cm every frame, never a standstill nor a 20 cm jump.
      EXPECT_NEAR(step, 0.05f, 0.02f) << "frame " << frame;
    }
    last = x;
    float px = plain->transform().position().x;
    if (px == lastPlain) ++plainStillFrames;
    lastPlain = px;
  }
  // Without interpolation the body stands still for three frames out of four.
  EXPECT_GE(plainStillFrames, 25);
  // The body itself lives on the step poses; the transform trails it by under a step.
  EXPECT_LE(smooth->transform().position().x, smooth->position().x + 1e-4f);
  EXPECT_GT(smooth->transform().position().x, smooth->position().x - 0.2f - 1e-4f);
}

TEST_F(Physics2DMotion, MovingAnInterpolatedBodyFromGameCodeTeleportsIt) {
  e.GetModule<Physics2DWorld>().SetGravity({0.0f, 0.0f});
  Rigidbody2D* rb = Ball("smooth", {0.0f, 0.0f}, 0.2f);
  rb->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
  rb->SetVelocity({10.0f, 0.0f});
  for (int i = 0; i < 7; ++i) e.Tick(0.005f);
  rb->transform().SetPosition({-4.0f, 1.0f, 0.0f});
  e.Tick(0.02f);
  EXPECT_NEAR(rb->position().x, -4.0f + 0.2f, 0.05f);
  EXPECT_NEAR(rb->position().y, 1.0f, 1e-4f);
}

}  // namespace
