#include <algorithm>
#include <cmath>

#include "tests/engine/physics3d/fixture.h"

namespace p3dtest {
namespace {

using engine::FixedJoint;
using engine::ForceMode;
using engine::HingeJoint;
using engine::JointLimits;
using engine::JointMotor;
using engine::SpringJoint;

// The turn of a rotation about X in degrees (for rotations about X only).
float TurnAboutX(const glm::quat& q) { return glm::degrees(2.0f * std::atan2(q.x, q.w)); }

// A 2 m bar hanging from a hinge at its top end, turning about X; no gravity.
GameObject* Bar(Engine& e, const char* name) {
  GameObject* g = e.CreateObject(name);
  g->AddComponent<BoxCollider>()->SetSize({0.2f, 2.0f, 0.2f});
  auto* rb = g->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetAngularDrag(0);
  return g;
}

TEST_F(Physics3DTest, HingeWithLimitsStaysWithinThem) {
  struct Case {
    float min, max;
  };
  const Case cases[] = {{-30, 45}, {0, 90}, {-10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "limits " << c.min << ".." << c.max);
    Engine local;
    GameObject* bar = Bar(local, "Bar");
    auto* hinge = bar->AddComponent<HingeJoint>();
    hinge->SetAnchor({0, 1, 0});
    hinge->SetAxis({1, 0, 0});
    hinge->SetUseLimits(true);
    hinge->SetLimits({c.min, c.max});
    auto* rb = bar->GetComponent<Rigidbody>();
    // Driven hard against each stop in turn. Passing a stop is possible by at most one step of
    // travel at the fastest turn (7 rad/s for 0.02 s, 8 degrees) and is undone within a few steps;
    // held against a stop, the bar rests on it.
    const float oneStep = glm::degrees(rb->maxAngularVelocity() * kDt);
    float lowest = 0, highest = 0;
    for (int i = 0; i < 160; ++i) {
      rb->AddTorque({i < 80 ? 40.0f : -40.0f, 0, 0}, ForceMode::Acceleration);
      local.Tick(kDt);
      float angle = hinge->angle();
      lowest = std::min(lowest, angle);
      highest = std::max(highest, angle);
      ASSERT_NEAR(angle, TurnAboutX(bar->transform().rotation()), 0.5f) << "step " << i;
      if (i == 79) {
        EXPECT_NEAR(angle, c.max, 1.0f) << "held against the upper stop";
      }
    }
    EXPECT_NEAR(hinge->angle(), c.min, 1.0f) << "held against the lower stop";
    EXPECT_GE(lowest, c.min - oneStep);
    EXPECT_LE(highest, c.max + oneStep);
    // The top end stayed on the hinge.
    EXPECT_NEAR(glm::length(bar->transform().TransformPoint({0, 1, 0}) - glm::vec3(0, 1, 0)), 0.0f, 0.01f);
  }
}

TEST_F(Physics3DTest, HingeMotorTurnsAtItsTargetSpeed) {
  GameObject* bar = Bar(e, "Bar");
  auto* hinge = bar->AddComponent<HingeJoint>();
  hinge->SetAnchor({0, 1, 0});
  hinge->SetUseMotor(true);
  hinge->SetMotor(JointMotor{90, 100});
  Step(50);
  EXPECT_NEAR(hinge->velocity(), 90.0f, 2.0f);
  EXPECT_NEAR(glm::degrees(bar->GetComponent<Rigidbody>()->angularVelocity().x), 90.0f, 2.0f);
  EXPECT_GT(TurnAboutX(bar->transform().rotation()), 80.0f);
}

TEST_F(Physics3DTest, HingeBetweenTwoBodiesKeepsTheirAnchorsTogether) {
  GameObject* arm = Box("Arm", {0, -1, 0}, {0.2f, 2, 0.2f}, true);
  auto* shoulder = arm->AddComponent<HingeJoint>();
  shoulder->SetAnchor({0, 1, 0});
  shoulder->SetAxis({0, 0, 1});
  GameObject* hand = Box("Hand", {0, -3, 0}, {0.2f, 2, 0.2f}, true, 0.2f);
  auto* elbow = hand->AddComponent<HingeJoint>();
  elbow->SetConnectedBody(arm->GetComponent<Rigidbody>());
  elbow->SetAnchor({0, 1, 0});
  elbow->SetAxis({0, 0, 1});
  elbow->SetMassScale(5);  // the light hand against the heavy arm
  hand->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
  float worst = 0, swing = 0;
  for (int i = 0; i < 150; ++i) {
    Step();
    glm::vec3 a = hand->transform().TransformPoint({0, 1, 0});
    glm::vec3 b = arm->transform().TransformPoint(elbow->connectedAnchor());
    worst = std::max(worst, glm::length(a - b));
    swing = std::max(swing, std::abs(hand->transform().position().x));
  }
  EXPECT_NEAR(elbow->connectedAnchor().y, -1.0f, 1e-5f);  // worked out where the anchor was
  EXPECT_LT(worst, 0.02f);
  EXPECT_GT(swing, 0.5f);  // it did swing
  EXPECT_NEAR(hand->transform().position().z, 0.0f, 1e-3f);   // about Z only

  // Without the arm the hand hangs on to the world where the elbow was.
  engine::Destroy(arm);
  Step();  // the arm goes at the end of this frame
  glm::vec3 elbowPoint = hand->transform().TransformPoint({0, 1, 0});
  Step(50);
  EXPECT_NEAR(glm::length(hand->transform().TransformPoint({0, 1, 0}) - elbowPoint), 0.0f, 0.02f);
  EXPECT_TRUE(elbow->isBuilt());
}

TEST_F(Physics3DTest, SpringHoldsItsBodyAtTheRestLength) {
  // A body hangs from a world point 5 m up on a spring. Past maxDistance it pulls with
  // spring * stretch, so at rest the body hangs mass * g / spring further down; inside
  // [minDistance, maxDistance] it does nothing; below minDistance it pushes.
  struct Case {
    const char* what;
    float spring, mass, minDistance, maxDistance;
    bool gravity;
    float start;     // starting distance below the anchor
    float expected;  // distance at rest
  };
  const Case cases[] = {
      {"stretched by its weight", 100, 1, 0, 1, true, 1, 1 + kG / 100},
      {"a heavier body on a softer spring", 50, 2, 0, 0.5f, true, 0.5f, 0.5f + 2 * kG / 50},
      {"slack inside the range", 100, 1, 0.5f, 1, false, 0.7f, 0.7f},
      {"pushed out to the minimum", 100, 1, 0.5f, 1, false, 0.2f, 0.5f},
      {"pulled in to the maximum", 100, 1, 0, 1, false, 2.5f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine local;
    GameObject* g = local.CreateObject("Weight");
    g->transform().SetPosition({0, 5 - c.start, 0});
    g->AddComponent<SphereCollider>()->SetRadius(0.1f);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetMass(c.mass);
    rb->SetUseGravity(c.gravity);
    auto* spring = g->AddComponent<SpringJoint>();
    spring->SetAutoConfigureConnectedAnchor(false);
    spring->SetConnectedAnchor({0, 5, 0});
    spring->SetSpring(c.spring);
    spring->SetDamper(2.0f * std::sqrt(c.spring * c.mass));  // critically damped
    spring->SetMinDistance(c.minDistance);
    spring->SetMaxDistance(c.maxDistance);
    for (int i = 0; i < 200; ++i) local.Tick(kDt);
    EXPECT_NEAR(5.0f - g->transform().position().y, c.expected, 0.01f);
    EXPECT_NEAR(spring->currentDistance(), c.expected, 0.01f);
    EXPECT_NEAR(g->transform().position().x, 0.0f, 1e-4f);
  }
}

TEST_F(Physics3DTest, SpringBetweenTwoBodiesPullsThemToItsMaximum) {
  GameObject* a = Ball("A", {-2, 0, 0}, 0.2f, true);
  GameObject* b = Ball("B", {2, 0, 0}, 0.2f, true);
  for (GameObject* g : {a, b}) g->GetComponent<Rigidbody>()->SetUseGravity(false);
  auto* spring = a->AddComponent<SpringJoint>();
  spring->SetConnectedBody(b->GetComponent<Rigidbody>());
  spring->SetAutoConfigureConnectedAnchor(false);
  spring->SetSpring(60);
  spring->SetDamper(11);  // about critical for two 1 kg bodies
  spring->SetMaxDistance(1.5f);
  Step(250);
  EXPECT_NEAR(glm::length(a->transform().position() - b->transform().position()), 1.5f, 0.05f);
  EXPECT_NEAR(a->transform().position().x + b->transform().position().x, 0.0f, 1e-3f);  // met in the middle
}

TEST_F(Physics3DTest, FixedJointHoldsTheRelativePose) {
  GameObject* base = Box("Base", {0, 0, 0}, {1, 1, 1}, true, 3);
  GameObject* top = Box("Top", {0.5f, 1.2f, 0}, {0.6f, 0.6f, 0.6f}, true);
  top->transform().SetEulerAngles({0, 30, 0});
  for (GameObject* g : {base, top}) g->GetComponent<Rigidbody>()->SetUseGravity(false);
  top->AddComponent<FixedJoint>()->SetConnectedBody(base->GetComponent<Rigidbody>());
  glm::vec3 offset = base->transform().InverseTransformPoint(top->transform().position());
  Step();
  base->GetComponent<Rigidbody>()->AddForce({2, 1, 0}, ForceMode::VelocityChange);
  base->GetComponent<Rigidbody>()->AddTorque({0, 0, 3}, ForceMode::VelocityChange);
  Step(80);
  EXPECT_GT(glm::length(base->transform().position()), 1.0f);
  EXPECT_NEAR(glm::length(base->transform().InverseTransformPoint(top->transform().position()) - offset), 0.0f, 0.02f);
  glm::quat relative = glm::conjugate(base->transform().rotation()) * top->transform().rotation();
  EXPECT_NEAR(std::abs(glm::dot(relative, engine::EulerToQuat({0, 30, 0}))), 1.0f, 1e-3f);
}

TEST_F(Physics3DTest, JointBreaksUnderMoreThanItsBreakForce) {
  struct Case {
    float breakForce;
    bool holds;
  };
  const Case cases[] = {{5, false}, {50, true}};  // the weight pulls with 9.81 N
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "break force " << c.breakForce);
    Engine local;
    GameObject* g = local.CreateObject("Lamp");
    g->transform().SetPosition({0, 5, 0});
    g->AddComponent<SphereCollider>();
    g->AddComponent<Rigidbody>();
    g->AddComponent<FixedJoint>()->SetBreakForce(c.breakForce);
    for (int i = 0; i < 30; ++i) local.Tick(kDt);
    EXPECT_EQ(g->GetComponent<FixedJoint>() != nullptr, c.holds);
    if (c.holds) {
      EXPECT_NEAR(g->transform().position().y, 5.0f, 0.01f);
    } else {
      EXPECT_LT(g->transform().position().y, 4.0f);
    }
  }
}

}  // namespace
}  // namespace p3dtest
