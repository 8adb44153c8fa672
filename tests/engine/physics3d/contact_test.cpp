/*
 * Checks which contact and trigger callbacks objects receive, when they come and what they carry.
 * Recorder components write each callback as a line of text into one shared trace, so the order
 * across objects is kept, and each one also stores the Collision of every enter. Tests run steps
 * or edit the scene, then use Folded to compare the order of events or CountOf to count one exact
 * line. The tests for layer pairs and bounciness need no recorder and judge by the height the body
 * reaches.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/physics3d/fixture.h"

namespace p3dtest {
namespace {

using engine::Collision;

// Writes every contact and trigger callback it gets as "<own object>.<callback>:<other object>".
class Recorder : public engine::Component, public engine::ICollisionHandler, public engine::ITriggerHandler {
 public:
  // The trace is borrowed, not owned, so it has to outlive the component.
  explicit Recorder(std::vector<std::string>* trace) : trace_(trace) {}
  void OnCollisionEnter(const Collision& c) override {
    Add("CollisionEnter", c.gameObject);
    // Stored by value, so tests can study the contact data long after the callback.
    enters.push_back(c);
  }
  void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c.gameObject); }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c.gameObject); }
  // The trigger callbacks read the other collider's object for its name, so that collider must
  // still exist, on exit too.
  void OnTriggerEnter(Collider* other) override { Add("TriggerEnter", &other->gameObject()); }
  void OnTriggerStay(Collider* other) override { Add("TriggerStay", &other->gameObject()); }
  void OnTriggerExit(Collider* other) override { Add("TriggerExit", &other->gameObject()); }
  std::vector<Collision> enters;

 private:
  void Add(const char* what, GameObject* other) {
    trace_->push_back(gameObject().name() + "." + what + ":" + (other ? other->name() : "?"));
  }
  std::vector<std::string>* trace_;
};

// The trace of one object, with runs of the same line folded into one.
std::vector<std::string> Folded(const std::vector<std::string>& trace, const std::string& object) {
  std::vector<std::string> out;
  for (const std::string& line : trace) {
    // The dot is part of the prefix, so "Ball" does not pick up lines of an object named "Ball2".
    // Searching from position 0 only accepts a match at the start of the line.
    if (line.rfind(object + ".", 0) != 0) continue;
    // Other objects' lines are dropped before this comparison, so they do not break up a run. A
    // line that returns after a different one is kept, which exposes a second Enter.
    if (out.empty() || out.back() != line) out.push_back(line);
  }
  return out;
}

long CountOf(const std::vector<std::string>& trace, const std::string& line) {
  return std::count(trace.begin(), trace.end(), line);
}

TEST_F(Physics3DTest, BodyPassingThroughATriggerGetsEnterStayExitInOrder) {
  GameObject* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, false);
  gate->GetComponent<Collider>()->SetIsTrigger(true);
  gate->AddComponent<Recorder>(&trace);
  GameObject* ball = Ball("Ball", {0, 0, -3}, 0.25f, true);
  ball->AddComponent<Recorder>(&trace);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  // The ball starts with a gap of 3 - 1 - 0.25 = 1.75 m to the gate and covers 0.1 m per step, so
  // it touches after about 18 steps.
  rb->SetVelocity({0, 0, 5});
  Step(60);  // 6 m: through and out again

  std::vector<std::string> gateSeen = {"Gate.TriggerEnter:Ball", "Gate.TriggerStay:Ball", "Gate.TriggerExit:Ball"};
  std::vector<std::string> ballSeen = {"Ball.TriggerEnter:Gate", "Ball.TriggerStay:Gate", "Ball.TriggerExit:Gate"};
  EXPECT_EQ(Folded(trace, "Gate"), gateSeen);
  EXPECT_EQ(Folded(trace, "Ball"), ballSeen);
  // Inside for (2 + 2 * 0.25) / 5 = 0.5 s, about 25 steps.
  EXPECT_NEAR(CountOf(trace, "Gate.TriggerStay:Ball"), 24, 2);
  EXPECT_EQ(rb->velocity(), glm::vec3(0, 0, 5));  // a trigger never pushes
}

TEST_F(Physics3DTest, TriggerRidingOnABodyReportsToTheBodysObjectToo) {
  Box("Post", {0, 0, 0}, {1, 4, 1}, false);
  GameObject* cart = e.CreateObject("Cart");
  cart->transform().SetPosition({-4, 0, 0});
  // The cart has no collider of its own, so what this recorder hears comes to it through the body.
  cart->AddComponent<Recorder>(&trace);
  GameObject* sensor = e.CreateObject("Sensor", cart);
  sensor->transform().SetLocalPosition({0, 0, 0});
  auto* zone = sensor->AddComponent<SphereCollider>();
  zone->SetIsTrigger(true);
  zone->SetRadius(0.5f);
  sensor->AddComponent<Recorder>(&trace);
  auto* rb = cart->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  // Eighty moves of 0.1 carry the sensor from -4 to 4. It overlaps the post while its centre is
  // within 0.5 + 0.5 = 1 m of it, so the path has a clear Enter and a clear Exit.
  for (int i = 1; i <= 80; ++i) {
    rb->MovePosition({-4.0f + 0.1f * static_cast<float>(i), 0, 0});
    Step();
  }
  std::vector<std::string> seen = {"Sensor.TriggerEnter:Post", "Sensor.TriggerStay:Post", "Sensor.TriggerExit:Post"};
  EXPECT_EQ(Folded(trace, "Sensor"), seen);
  std::vector<std::string> cartSeen = {"Cart.TriggerEnter:Post", "Cart.TriggerStay:Post", "Cart.TriggerExit:Post"};
  EXPECT_EQ(Folded(trace, "Cart"), cartSeen);
  EXPECT_EQ(zone->attachedRigidbody(), rb);
}

TEST_F(Physics3DTest, LandingReportsImpactSpeedNormalsAndContacts) {
  GameObject* floor = Floor();
  floor->AddComponent<Recorder>(&trace);
  // Radius plus drop: the underside starts 1.25 m above the floor's top at y = 0.
  GameObject* ball = Ball("Ball", {0, 0.5f + 1.25f, 0}, 0.5f, true);
  ball->AddComponent<Recorder>(&trace);
  Step(60);

  auto* ballLog = ball->GetComponent<Recorder>();
  auto* floorLog = floor->GetComponent<Recorder>();
  // Exactly one enter on each side: a bounce that broke contact would add another.
  ASSERT_EQ(ballLog->enters.size(), 1u);
  ASSERT_EQ(floorLog->enters.size(), 1u);
  const Collision& hit = ballLog->enters[0];
  float impact = std::sqrt(2.0f * kG * 1.25f);
  // The velocity is the other side's minus the receiver's own, so a falling ball sees 0 - (-v), a
  // positive value.
  EXPECT_NEAR(hit.relativeVelocity.y, impact, 0.05f * impact);  // the floor rushing up at the ball
  EXPECT_EQ(hit.collider, floor->GetComponent<Collider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_GE(hit.contactCount(), 1);
  // The normal points towards the object that gets the message: up for the ball, down for the
  // floor further on.
  EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.05f);
  EXPECT_LT(hit.contacts[0].separation, 0.01f);
  EXPECT_GT(hit.impulse.y, 0.0f);  // pushed up
  EXPECT_EQ(hit.contacts[0].thisCollider, ball->GetComponent<Collider>());

  const Collision& felt = floorLog->enters[0];
  EXPECT_EQ(felt.rigidbody, ball->GetComponent<Rigidbody>());
  EXPECT_EQ(felt.gameObject, ball);
  EXPECT_NEAR(felt.contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(felt.relativeVelocity.y, -hit.relativeVelocity.y, 1e-5f);
  EXPECT_GT(CountOf(trace, "Ball.CollisionStay:Floor"), 20);

  // Lifting the ball off by its transform must end the contact like any other parting, with one
  // Exit after the Stays.
  ball->transform().SetPosition({0, 5, 0});
  Step(2);
  std::vector<std::string> seen = {"Ball.CollisionEnter:Floor", "Ball.CollisionStay:Floor", "Ball.CollisionExit:Floor"};
  EXPECT_EQ(Folded(trace, "Ball"), seen);
}

TEST_F(Physics3DTest, ColliderOnAChildReportsToItsObjectAndToTheBody) {
  Floor();
  GameObject* cart = e.CreateObject("Cart");
  cart->transform().SetPosition({0, 2, 0});
  cart->AddComponent<Recorder>(&trace);
  GameObject* wheel = e.CreateObject("Wheel", cart);
  wheel->transform().SetLocalPosition({0, -0.5f, 0});
  // The wheel's centre is at 2 - 0.5 = 1.5, so its underside falls 1 m to the floor, well within
  // the 60 steps.
  wheel->AddComponent<SphereCollider>()->SetRadius(0.5f);
  wheel->AddComponent<Recorder>(&trace);
  cart->AddComponent<Rigidbody>();
  Step(60);
  EXPECT_EQ(CountOf(trace, "Wheel.CollisionEnter:Floor"), 1);
  EXPECT_EQ(CountOf(trace, "Cart.CollisionEnter:Floor"), 1);
  // The cart's own message still names the wheel's collider as the part that touched.
  EXPECT_EQ(cart->GetComponent<Recorder>()->enters[0].contacts[0].thisCollider, wheel->GetComponent<Collider>());
}

TEST_F(Physics3DTest, ColliderLeavingTheWorldEndsItsPairsAtOnce) {
  GameObject* floor = Floor();
  floor->AddComponent<Recorder>(&trace);
  GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
  crate->AddComponent<Recorder>(&trace);
  // Overlaps both the crate and the floor, so the crate is in a contact pair and a trigger pair at
  // the same time.
  GameObject* gate = Box("Gate", {0, 0.5f, 0}, {3, 3, 3}, false);
  gate->GetComponent<Collider>()->SetIsTrigger(true);
  gate->AddComponent<Recorder>(&trace);
  Step(3);
  ASSERT_EQ(CountOf(trace, "Floor.CollisionEnter:Crate"), 1);
  ASSERT_EQ(CountOf(trace, "Gate.TriggerEnter:Crate"), 1);

  // Disabling the collider: Exit now, not at the next step. The crate's own handler, still
  // enabled, hears it too.
  trace.clear();
  crate->GetComponent<Collider>()->SetEnabled(false);
  EXPECT_EQ(CountOf(trace, "Floor.CollisionExit:Crate"), 1);
  EXPECT_EQ(CountOf(trace, "Gate.TriggerExit:Crate"), 1);
  EXPECT_EQ(CountOf(trace, "Crate.CollisionExit:Floor"), 1);
  // Coming back is not immediate: the pair is found again by the next step, and only then is Enter
  // sent.
  crate->GetComponent<Collider>()->SetEnabled(true);
  Step();
  EXPECT_EQ(CountOf(trace, "Floor.CollisionEnter:Crate"), 1);

  // Destroying the object: the others get Exit in that frame; the crate's handlers are gone.
  trace.clear();
  engine::Destroy(crate);
  // Destroy takes effect during this frame, so one step is needed before the Exit lines can be
  // checked.
  Step();
  EXPECT_EQ(CountOf(trace, "Floor.CollisionExit:Crate"), 1);
  EXPECT_EQ(CountOf(trace, "Gate.TriggerExit:Crate"), 1);
  EXPECT_EQ(CountOf(trace, "Crate.CollisionExit:Floor"), 0);
  trace.clear();
  Step(3);
  // No Exit is sent twice. The gate and the floor still overlap, but neither has a body, so they
  // report nothing about each other.
  EXPECT_TRUE(trace.empty());
}

TEST_F(Physics3DTest, DisabledHandlersHearNothing) {
  Floor();
  GameObject* ball = Ball("Ball", {0, 0.6f, 0}, 0.5f, true);
  // The ball starts 0.1 m above the floor and lands within the 20 steps, so an empty trace shows
  // that the callbacks were held back, not that nothing touched.
  ball->AddComponent<Recorder>(&trace)->SetEnabled(false);
  Step(20);
  EXPECT_TRUE(trace.empty());
}

TEST_F(Physics3DTest, IgnoredLayerPairsPassThroughEachOther) {
  // The floor is on layer 9; layers 8 and 9 ignore each other.
  struct Case {
    const char* what;
    int layer;
    bool fallsThrough;
  };
  const Case cases[] = {
      {"ignored layer", 8, true},
      {"other layer", 10, false},
      {"same layer as the floor", 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine local;
    auto& w = local.GetModule<Physics3DWorld>();
    w.IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, because ignoring a pair has to work in both directions.
    EXPECT_TRUE(w.GetIgnoreLayerCollision(9, 8));
    GameObject* floor = local.CreateObject("Floor");
    floor->SetLayer(9);
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    GameObject* crate = local.CreateObject("Crate");
    crate->SetLayer(c.layer);
    crate->transform().SetPosition({0, 1, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    for (int i = 0; i < 60; ++i) local.Tick(kDt);
    float y = crate->transform().position().y;
    if (c.fallsThrough) {
      // 60 steps are 1.2 s, long enough to fall far below the floor. A crate that is stopped rests
      // at half its height, 0.5.
      EXPECT_LT(y, -2.0f);
    } else {
      EXPECT_NEAR(y, 0.5f, 0.02f);
    }
  }
}

TEST_F(Physics3DTest, IgnoringChangesTakeEffectForPairsAlreadyTouching) {
  GameObject* floor = Floor();
  GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
  crate->AddComponent<Recorder>(&trace);
  GameObject* gate = Box("Gate", {0, 0.5f, 0}, {3, 3, 3}, false);
  gate->GetComponent<Collider>()->SetIsTrigger(true);
  Step(10);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.01f);

  // One pair ignored: the crate drops through the floor and leaves it.
  world().IgnoreCollision(floor->GetComponent<Collider>(), crate->GetComponent<Collider>());
  // The two colliders are passed in the opposite order to show that the pair has no direction.
  EXPECT_TRUE(world().GetIgnoreCollision(crate->GetComponent<Collider>(), floor->GetComponent<Collider>()));
  Step(20);
  // The crate has sunk below the floor's top but is still inside the gate, which reaches down to y
  // = -1. The trigger pair is therefore still open when the layer changes.
  EXPECT_LT(crate->transform().position().y, 0.0f);
  EXPECT_EQ(CountOf(trace, "Crate.CollisionExit:Floor"), 1);

  // A layer change mid-game: the crate's new layer ignores the gate's, so the trigger lets go.
  world().IgnoreLayerCollision(3, 0);
  crate->SetLayer(3);
  Step();
  EXPECT_EQ(CountOf(trace, "Crate.TriggerExit:Gate"), 1);
}

TEST_F(Physics3DTest, BouncinessAveragesBetweenTheTwoColliders) {
  struct Case {
    float ball, floor;
    float minRebound, maxRebound;  // as a share of the drop height
  };
  // The average bounciness is 0, 1 and 0.5. Rebound height goes with the square of the rebound
  // speed, so 0.5 should return about 0.25 of the drop, inside the range 0.15 to 0.4.
  const Case cases[] = {{0.0f, 0.0f, 0.0f, 0.02f}, {1.0f, 1.0f, 0.85f, 1.05f}, {1.0f, 0.0f, 0.15f, 0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ball " << c.ball << " floor " << c.floor);
    Engine local;
    GameObject* floor = local.CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    floor->GetComponent<Collider>()->SetMaterial({0.6f, c.floor});
    GameObject* ball = local.CreateObject("Ball");
    ball->transform().SetPosition({0, 2.5f, 0});
    ball->AddComponent<SphereCollider>()->SetMaterial({0.6f, c.ball});
    ball->AddComponent<Rigidbody>()->SetAngularDrag(0);
    // Starts above any height the ball reaches, so the first tick sets it. Peaks count only once
    // the ball has come down to the floor, or the starting height of 2.5 would pass for a rebound.
    float lowest = 10, highestAfter = 0;
    for (int i = 0; i < 120; ++i) {
      local.Tick(kDt);
      float y = ball->transform().position().y;
      if (y < lowest) lowest = y;
      if (lowest < 0.52f && y > highestAfter) highestAfter = y;  // after it met the floor
    }
    // The centre drops 2.5 - 0.5 = 2 m, so a later peak at 1.0 gives (1.0 - 0.5) / 2 = 0.25.
    float rebound = (highestAfter - 0.5f) / 2.0f;
    EXPECT_GE(rebound, c.minRebound);
    EXPECT_LE(rebound, c.maxRebound);
  }
}

}  // namespace
}  // namespace p3dtest
