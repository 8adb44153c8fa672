// Joints: motors, breaking, ropes, targets, welds, and joints coming and going at run time.

#include <cmath>
#include <string>
#include <vector>

#include "physics2d_fixture.h"

namespace {

using namespace engine;
using p2d_test::Physics2DTest;

class Physics2DJoints : public Physics2DTest {
 public:
  static float Distance(const Rigidbody2D* a, glm::vec2 b) { return glm::length(a->position() - b); }
};

TEST_F(Physics2DJoints, HingeMotorTurnsAtItsSpeed) {
  Rigidbody2D* wheel = Ball("wheel", {0.0f, 0.0f}, 1.0f);
  auto* hinge = wheel->gameObject().AddComponent<HingeJoint2D>();
  hinge->SetMotor({90.0f, 1000.0f});
  hinge->SetUseMotor(true);
  Step(50);
  EXPECT_NEAR(hinge->jointSpeed(), 90.0f, 0.5f);
  EXPECT_NEAR(hinge->jointAngle(), 90.0f, 3.0f);
  EXPECT_NEAR(wheel->position().y, 0.0f, 1e-3f);  // held up by the pin
  hinge->SetUseMotor(false);
  hinge->SetMotor({-90.0f, 1000.0f});
  Step(10);
  EXPECT_GT(hinge->jointSpeed(), 80.0f);  // a free wheel keeps turning
}

TEST_F(Physics2DJoints, HingeBetweenTwoBodiesKeepsTheAnchorsTogether) {
  Rigidbody2D* upper = Box("upper", {1.0f, 0.0f}, {2.0f, 0.2f});
  auto* top = upper->gameObject().AddComponent<HingeJoint2D>();
  top->SetAnchor({-1.0f, 0.0f});
  Rigidbody2D* lower = Box("lower", {3.0f, 0.0f}, {2.0f, 0.2f});
  auto* link = lower->gameObject().AddComponent<HingeJoint2D>();
  link->SetConnectedBody(upper);
  link->SetAnchor({-1.0f, 0.0f});
  EXPECT_NEAR(link->connectedAnchor().x, 1.0f, 1e-5f);  // placed on the upper bar's right end
  Step(60);
  glm::vec3 a = upper->transform().TransformPoint({1.0f, 0.0f, 0.0f});
  glm::vec3 b = lower->transform().TransformPoint({-1.0f, 0.0f, 0.0f});
  EXPECT_LT(glm::length(a - b), 0.02f);
  EXPECT_LT(lower->position().y, -1.0f);  // the chain swung down
}

// Counts the breaks it hears about.
class BreakLog : public Component, public IJointBreakHandler2D {
 public:
  void OnJointBreak2D(Joint2D* joint) override {
    ++breaks;
    fixed = dynamic_cast<FixedJoint2D*>(joint) != nullptr && joint->joint() == nullptr;
  }
  int breaks = 0;
  bool fixed = false;  // the broken joint was the weld, already out of the world
};

TEST_F(Physics2DJoints, JointPulledPastItsBreakForceBreaks) {
  struct Case {
    float breakForce, breakTorque;
    bool breaks;
  };
  const Case cases[] = {{5.0f, Physics2D::Infinity, true},
                        {50.0f, Physics2D::Infinity, false},
                        {Physics2D::Infinity, 0.5f, true},
                        {Physics2D::Infinity, 100.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.breakForce) + " / " + std::to_string(c.breakTorque));
    Engine local;
    GameObject* g = local.CreateObject("lamp");
    g->transform().SetPosition({1.0f, 0.0f, 0.0f});
    g->AddComponent<Rigidbody2D>();  // 1 kg: 9.81 N and, held off-centre, about 9.81 N m
    g->AddComponent<CircleCollider2D>();
    auto* joint = g->AddComponent<FixedJoint2D>();
    joint->SetAnchor({-1.0f, 0.0f});
    joint->SetBreakForce(c.breakForce);
    joint->SetBreakTorque(c.breakTorque);
    auto* log = g->AddComponent<BreakLog>();
    for (int i = 0; i < 20; ++i) local.Tick(0.02f);
    EXPECT_EQ(log->breaks, c.breaks ? 1 : 0);
    EXPECT_EQ(log->fixed, c.breaks);
    EXPECT_EQ(g->GetComponent<FixedJoint2D>() == nullptr, c.breaks);  // destroyed after breaking
    EXPECT_EQ(g->transform().position().y < -0.3f, c.breaks);  // it falls once free
  }
}

TEST_F(Physics2DJoints, RopeAllowsCloserButNeverFarther) {
  Rigidbody2D* bob = Ball("bob", {0.0f, -2.0f}, 0.2f);
  auto* rope = bob->gameObject().AddComponent<DistanceJoint2D>();
  rope->SetConnectedAnchor({0.0f, 0.0f});
  rope->SetMaxDistanceOnly(true);
  EXPECT_NEAR(rope->distance(), 2.0f, 1e-5f);
  bob->SetVelocity({0.0f, 6.0f});  // thrown up: the rope goes slack
  float closest = 10.0f, farthest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    Step();
    closest = std::min(closest, Distance(bob, {0.0f, 0.0f}));
    farthest = std::max(farthest, Distance(bob, {0.0f, 0.0f}));
  }
  EXPECT_LT(closest, 1.0f);
  EXPECT_LT(farthest, 2.03f);

  // Shortened at run time: it pulls the bob in.
  rope->SetDistance(1.0f);
  Step(50);
  EXPECT_LT(Distance(bob, {0.0f, 0.0f}), 1.03f);
}

TEST_F(Physics2DJoints, TargetJointDragsTheBodyToItsTarget) {
  Rigidbody2D* puck = Ball("puck", {0.0f, 0.0f}, 0.3f);
  auto* drag = puck->gameObject().AddComponent<TargetJoint2D>();
  EXPECT_EQ(drag->target(), glm::vec2(0.0f));  // starts where the anchor is
  drag->SetTarget({3.0f, 2.0f});
  Step(100);
  EXPECT_NEAR(puck->position().x, 3.0f, 0.05f);
  EXPECT_NEAR(puck->position().y, 2.0f, 0.05f);  // sags a little under gravity at most
  // Too weak to hold the weight: it sinks.
  drag->SetMaxForce(2.0f);
  Step(50);
  EXPECT_LT(puck->position().y, 1.0f);
}

TEST_F(Physics2DJoints, FixedJointWeldsTwoBodies) {
  Rigidbody2D* a = Box("a", {0.0f, 0.0f});
  Rigidbody2D* b = Box("b", {1.5f, 0.5f});
  b->transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
  auto* weld = b->gameObject().AddComponent<FixedJoint2D>();
  weld->SetConnectedBody(a);
  a->SetGravityScale(0.0f);
  b->SetGravityScale(0.0f);
  a->AddForceAtPosition({2.0f, 3.0f}, {0.0f, 0.5f}, ForceMode2D::Impulse);
  Step(40);
  glm::vec2 offset = b->position() - a->position();
  float turned = a->rotation() * 0.01745329f;
  glm::vec2 local = {std::cos(-turned) * offset.x - std::sin(-turned) * offset.y,
                     std::sin(-turned) * offset.x + std::cos(-turned) * offset.y};
  EXPECT_NEAR(local.x, 1.5f, 0.01f);
  EXPECT_NEAR(local.y, 0.5f, 0.01f);
  EXPECT_NEAR(b->rotation() - a->rotation(), 30.0f, 0.5f);
  EXPECT_GT(std::abs(a->rotation()), 5.0f);  // the pair did turn together
}

TEST_F(Physics2DJoints, JointsComeAndGoAtRunTime) {
  // Added before its body exists: it waits and holds once the body is there.
  GameObject* g = Object("swing", {0.0f, -2.0f});
  auto* rope = g->AddComponent<DistanceJoint2D>();
  rope->SetConnectedAnchor({0.0f, 0.0f});
  g->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
  EXPECT_EQ(rope->joint(), nullptr);
  auto* rb = g->AddComponent<Rigidbody2D>();
  EXPECT_NE(rope->joint(), nullptr);
  Step(30);
  EXPECT_NEAR(rb->position().y, -2.0f, 0.02f);

  // Disabled: the body falls; enabled again: it holds at the new length.
  rope->SetEnabled(false);
  Step(15);
  EXPECT_LT(rb->position().y, -2.3f);
  float length = Distance(rb, {0.0f, 0.0f});
  rope->SetAutoConfigureDistance(true);
  rope->SetEnabled(true);
  EXPECT_NEAR(rope->distance(), length, 1e-4f);
  rb->SetVelocity({0.0f, 0.0f});
  Step(30);
  EXPECT_NEAR(Distance(rb, {0.0f, 0.0f}), length, 0.02f);

  // Connected body switched off and on: the joint goes with it and comes back.
  Rigidbody2D* holder = Box("holder", {5.0f, 0.0f});
  holder->SetBodyType(RigidbodyType2D::Kinematic);
  Rigidbody2D* hanging = Ball("hanging", {5.0f, -1.5f}, 0.2f);
  auto* hinge = hanging->gameObject().AddComponent<HingeJoint2D>();
  hinge->SetConnectedBody(holder);
  ASSERT_NE(hinge->joint(), nullptr);
  holder->gameObject().SetActive(false);
  EXPECT_EQ(hinge->joint(), nullptr);
  Step(10);
  EXPECT_LT(hanging->position().y, -1.6f);
  hanging->SetPosition({5.0f, -1.5f});
  hanging->SetVelocity({0.0f, 0.0f});
  holder->gameObject().SetActive(true);
  Step();
  EXPECT_NE(hinge->joint(), nullptr);
  Step(20);
  EXPECT_NEAR(hanging->position().y, -1.5f, 0.02f);

  // Destroyed: gone from the world at the end of the frame.
  Destroy(hinge);
  Step(10);
  EXPECT_EQ(hanging->gameObject().GetComponent<HingeJoint2D>(), nullptr);
  EXPECT_LT(hanging->position().y, -1.6f);
}

TEST_F(Physics2DJoints, SpringMadeRigidAtRunTimeHoldsItsLength) {
  Rigidbody2D* bob = Ball("bob", {0.0f, -1.0f}, 0.2f);
  auto* spring = bob->gameObject().AddComponent<SpringJoint2D>();
  spring->SetConnectedAnchor({0.0f, 0.0f});
  spring->SetFrequency(1.0f);
  Step(20);
  float stretched = Distance(bob, {0.0f, 0.0f});
  EXPECT_GT(stretched, 1.1f);
  spring->SetFrequency(0.0f);
  spring->SetDistance(1.5f);
  Step(40);
  EXPECT_NEAR(Distance(bob, {0.0f, 0.0f}), 1.5f, 0.02f);
  EXPECT_FALSE(spring->autoConfigureDistance());
}

}  // namespace
