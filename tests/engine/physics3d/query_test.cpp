#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/pointer.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "tests/engine/physics3d/fixture.h"

namespace p3dtest {
namespace {

using engine::QueryTriggerInteraction;
using engine::RaycastHit;

// Keeps the order of the hits, so comparing the result with a list also checks nearest-first
// sorting. Each hit must carry a collider, as it is dereferenced unchecked.
std::vector<std::string> HitNames(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> out;
  for (const RaycastHit& h : hits) out.push_back(h.collider->gameObject().name());
  return out;
}

class Physics3DQueryTest : public Physics3DTest {
 protected:
  // Along +Z from the origin: boxes at 3 and 9 (layer 0), a ball at 6 (layer 5), a trigger at
  // 12, a box on the ignore-raycast layer at 15 and one off the line.
  void SetUp() override {
    Box("Near", {0, 0, 3}, {1, 1, 1}, false);
    // Radius 0.5 gives the ball the same reach along Z as the unit boxes: it spans 5.5 to 6.5, as
    // Near spans 2.5 to 3.5.
    Ball("Middle", {0, 0, 6}, 0.5f, true)->SetLayer(5);
    Box("Far", {0, 0, 9}, {1, 1, 1}, true);
    Box("Zone", {0, 0, 12}, {1, 1, 1}, false)->GetComponent<Collider>()->SetIsTrigger(true);
    Box("Hidden", {0, 0, 15}, {1, 1, 1}, false)->SetLayer(engine::Physics::kIgnoreRaycastLayer);
    Box("Aside", {5, 0, 6}, {1, 1, 1}, false);
    // These two have bodies, so with gravity on any physics step would pull them off the line.
    for (GameObject* g : {e.Find("Middle"), e.Find("Far")}) g->GetComponent<Rigidbody>()->SetUseGravity(false);
  }
};

TEST_F(Physics3DQueryTest, RayHitsTheNearestAndListsAllByDistance) {
  struct Case {
    const char* what;
    glm::vec3 origin, direction;
    float maxDistance;
    int mask;
    QueryTriggerInteraction triggers;
    // Expected names in the order the ray meets them; empty means that the single raycast must
    // return nothing as well.
    std::vector<std::string> all;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const int all = engine::Physics::kAllLayers;
  const int standard = engine::Physics::kDefaultRaycastLayers;
  // Near faces lie half a unit before the centres. The 8.4 ray ends just short of Far's face at
  // 8.5, and its direction has length 2: were the limit scaled by that, it would reach 16.8 and
  // hit Far too.
  const Case cases[] = {
      {"everything on the line", {0, 0, 0}, {0, 0, 1}, inf, standard, QueryTriggerInteraction::UseGlobal,
       {"Near", "Middle", "Far", "Zone"}},
      {"the ignore-raycast layer only when asked", {0, 0, 0}, {0, 0, 1}, inf, all, QueryTriggerInteraction::UseGlobal,
       {"Near", "Middle", "Far", "Zone", "Hidden"}},
      {"a length that ends before the far box", {0, 0, 0}, {0, 0, 2}, 8.4f, standard,
       QueryTriggerInteraction::UseGlobal, {"Near", "Middle"}},
      {"a mask without layer 0", {0, 0, 0}, {0, 0, 1}, inf, 1 << 5, QueryTriggerInteraction::UseGlobal, {"Middle"}},
      {"triggers left out", {0, 0, 0}, {0, 0, 1}, inf, standard, QueryTriggerInteraction::Ignore,
       {"Near", "Middle", "Far"}},
      {"from the other end", {0, 0, 20}, {0, 0, -1}, inf, all, QueryTriggerInteraction::Collide,
       {"Hidden", "Zone", "Far", "Middle", "Near"}},
      {"missing everything", {0, 3, 0}, {0, 0, 1}, inf, all, QueryTriggerInteraction::UseGlobal, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<RaycastHit> hits = world().RaycastAll(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
    EXPECT_EQ(HitNames(hits), c.all);
    // Starting at 1 compares neighbours only, so empty and single-hit lists pass without an index
    // below zero.
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    std::optional<RaycastHit> nearest = world().Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(nearest.has_value(), !c.all.empty());
    if (nearest) {
      EXPECT_EQ(nearest->collider, hits.front().collider);
    }
  }

  // Aimed 0.2 above the centre, so the hit point must keep that height while the flat face at z =
  // 2.5 still gives a normal straight back along -Z. Near has no Rigidbody, hence the null body.
  std::optional<RaycastHit> hit = engine::Physics::Raycast(engine::Ray{{0, 0.2f, 0}, {0, 0, 1}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 2.5f, 1e-3f);
  EXPECT_NEAR(hit->point.y, 0.2f, 1e-5f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit->rigidbody, nullptr);
  EXPECT_EQ(hit->transform, &e.Find("Near")->transform());
  // With the default arguments the trigger counts and Hidden does not, which makes four.
  std::vector<RaycastHit> more = engine::Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(more.size(), 4u);
  EXPECT_NEAR(more[1].distance, 5.5f, 1e-3f);
  EXPECT_EQ(more[1].rigidbody, e.Find("Middle")->GetComponent<Rigidbody>());
}

TEST_F(Physics3DQueryTest, OverlapsFindTheCollidersTheyTouch) {
  struct Case {
    const char* what;
    // A callable per row lets sphere and box queries with different argument lists share one loop.
    std::function<std::vector<Collider*>(Physics3DWorld&)> query;
    std::vector<std::string> found;
  };
  // Sizes are chosen to touch or miss by 0.1. The sphere at 7.5 with radius 1.1 covers 6.4 to 8.6,
  // reaching the ball's end at 6.5 and Far's face at 8.5. Box sizes are half extents: 3.2 around 9
  // covers 5.8 to 12.2 and so meets Middle, Far and Zone.
  const Case cases[] = {
      {"sphere around the ball", [](Physics3DWorld& w) { return w.OverlapSphere({0, 0, 6}, 0.2f); }, {"Middle"}},
      {"sphere reaching two", [](Physics3DWorld& w) { return w.OverlapSphere({0, 0, 7.5f}, 1.1f); },
       {"Middle", "Far"}},
      {"sphere in the gap", [](Physics3DWorld& w) { return w.OverlapSphere({0, 0, 4.5f}, 0.9f); }, {}},
      {"box along the line, triggers too",
       [](Physics3DWorld& w) { return w.OverlapBox({0, 0, 9}, {0.2f, 0.2f, 3.2f}); }, {"Middle", "Far", "Zone"}},
      {"box without triggers",
       [](Physics3DWorld& w) {
         return w.OverlapBox({0, 0, 9}, {0.2f, 0.2f, 3.2f}, glm::quat(1, 0, 0, 0), engine::Physics::kAllLayers,
                             QueryTriggerInteraction::Ignore);
       },
       {"Middle", "Far"}},
      {"turned box reaching aside",
       [](Physics3DWorld& w) {
         // Unrotated, the box spans x from -0.7 to 5.7 and meets both. Turned 90 degrees about Y
         // in the next row, its long side runs along Z and x shrinks to 2.3 to 2.7, between the
         // two.
         return w.OverlapBox({2.5f, 0, 6}, {3.2f, 0.2f, 0.2f}, engine::EulerToQuat({0, 0, 0}));
       },
       {"Middle", "Aside"}},
      {"box turned off the line",
       [](Physics3DWorld& w) { return w.OverlapBox({2.5f, 0, 6}, {3.2f, 0.2f, 0.2f}, engine::EulerToQuat({0, 90, 0})); },
       {}},
      {"mask", [](Physics3DWorld& w) { return w.OverlapSphere({0, 0, 7.5f}, 1.1f, 1 << 0); }, {"Far"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> names = Names(c.query(world()));
    // Both lists are sorted because the order of overlap results is not part of what is checked.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = c.found;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
  }
}

// Destroys its target in one frame's update and asks the world about it in the next.
class Prober : public engine::Component {
 public:
  GameObject* target = nullptr;
  // One entry per frame, so the index is the frame number less one.
  std::vector<bool> rayHits, overlapHits;

 protected:
  void Update() override {
    auto& w = engine().GetModule<Physics3DWorld>();
    rayHits.push_back(w.Raycast({0, 0, 0}, {0, 0, 1}).has_value());
    overlapHits.push_back(!w.OverlapSphere({0, 0, 3}, 0.3f).empty());
    // The size counts updates, this one included. The second frame's answers are therefore
    // recorded before the target is destroyed, and the condition holds only once.
    if (rayHits.size() == 2) engine::Destroy(target);
  }
};

// Uses the plain fixture, since the row of colliders in the query fixture would keep the ray
// hitting something after the target is gone.
TEST_F(Physics3DTest, BodyDestroyedThisFrameIsNotHitNextFrame) {
  GameObject* target = Box("Target", {0, 0, 3}, {1, 1, 1}, true);
  target->GetComponent<Rigidbody>()->SetUseGravity(false);
  auto* probe = e.CreateObject("Probe")->AddComponent<Prober>();
  probe->target = target;
  Step(4);
  // Frames 1 and 2 see it (destroying waits for the end of frame 2); frames 3 and 4 do not.
  EXPECT_EQ(probe->rayHits, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(probe->overlapHits, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(world().bodyCount(), 0u);
}

// Pointer handler that counts presses.
class Pressable : public engine::Component, public engine::IPointerDownHandler {
 public:
  int downs = 0;
  glm::vec3 where{0.0f};
  void OnPointerDown(engine::PointerEventData& e) override {
    ++downs;
    where = e.pointerPressRaycast.worldPosition;
  }
};

class Physics3DPointerTest : public Physics3DTest {
 protected:
  void SetUp() override {
    // A camera without perspective: screen (x, y) looks along +Z from (x, y, -10).
    e.GetModule<engine::Raycasters>().SetScreenRay([](glm::vec2 s) -> std::optional<engine::Ray> {
      if (s.x < 0 || s.y < 0) return std::nullopt;  // off the camera
      // One screen unit is one world unit, so the point (3, 4) goes through the centres of both
      // boxes.
      return engine::Ray{{s.x, s.y, -10}, {0, 0, 1}};
    });
    world();  // the world registers its raycaster when made
    // Back covers x 2 to 4 and y 3 to 5, Front only 2.5 to 3.5 and 3.5 to 4.5. The rim between
    // them shows Back alone.
    Box("Back", {3, 4, 5}, {2, 2, 1}, false);
    GameObject* front = Box("Front", {3, 4, 0}, {1, 1, 1}, true);
    front->GetComponent<Rigidbody>()->SetUseGravity(false);
  }
};

TEST_F(Physics3DPointerTest, RaycastersReturnTheCollidersUnderAScreenPoint) {
  auto& casters = e.GetModule<engine::Raycasters>();
  std::vector<engine::RaycastResult> hits = casters.RaycastAll({3, 4});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject.get(), e.Find("Front"));
  EXPECT_EQ(hits[1].gameObject.get(), e.Find("Back"));
  EXPECT_EQ(hits[0].module, "Physics3D");
  EXPECT_EQ(hits[0].raycasterPriority, 100);
  // From the ray's start at z = -10 to Front's face at z = -0.5.
  EXPECT_NEAR(hits[0].distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hits[0].worldPosition.z, -0.5f, 1e-3f);
  EXPECT_EQ(hits[0].screenPosition, glm::vec2(3, 4));
  EXPECT_EQ(casters.RaycastAll({4.2f, 5.2f}).size(), 0u);  // off both
  EXPECT_EQ(casters.RaycastAll({3.8f, 4.8f}).size(), 1u);  // only the big one behind
  EXPECT_TRUE(casters.RaycastAll({-1, 4}).empty());        // no ray at all
}

TEST_F(Physics3DPointerTest, FingerDownOnAColliderReachesItsComponent) {
  auto* front = e.Find("Front")->AddComponent<Pressable>();
  auto* back = e.Find("Back")->AddComponent<Pressable>();
  engine::EventSystem::Get();
  Step();
  engine::Input::InjectFingerDown(0, {3, 4});
  Step();
  engine::Input::InjectFingerUp(0, {3, 4});
  Step();
  EXPECT_EQ(front->downs, 1);
  // Back lies under the same point but behind Front, so only the nearest object gets the press.
  EXPECT_EQ(back->downs, 0);
  EXPECT_NEAR(front->where.z, -0.5f, 1e-3f);
  // A point on Back's rim, outside Front, pressed with a second finger.
  engine::Input::InjectFingerDown(1, {3.8f, 4.8f});
  Step();
  EXPECT_EQ(back->downs, 1);
}

}  // namespace
}  // namespace p3dtest
