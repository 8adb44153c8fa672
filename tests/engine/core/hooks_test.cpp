/*
 * Checks when the engine calls the hooks of components and how objects are found, created from
 * templates, destroyed and timed. Tracer components append each hook they receive to one list,
 * reached through a global pointer that the fixture sets for the length of a test. Tests build
 * objects, tick the engine by a sixtieth of a second and compare the list with the expected order.
 * Small counting or reading components cover what the list cannot show.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;

std::vector<std::string>* g_trace = nullptr;

// Writes every hook it receives to the trace as "name.hook".
class Tracer : public Component {
 public:
  explicit Tracer(std::string label) : label_(std::move(label)) {}
  void Awake() override { Add("awake"); }
  void OnEnable() override { Add("enable"); }
  void Start() override { Add("start"); }
  void Update() override { Add("update"); }
  void OnDisable() override { Add("disable"); }
  void OnDestroy() override { Add("destroy"); }

 private:
  void Add(const char* hook) {
    // The pointer is null once TearDown has run, but the fixture's engine is destroyed after that
    // and its shutdown still calls hooks.
    if (g_trace) g_trace->push_back(label_ + "." + hook);
  }
  std::string label_;
};

class HooksTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  void Frame() { e.Tick(1.0f / 60.0f); }
  // Declared before the engine so that the list is destroyed after it.
  std::vector<std::string> trace;
  Engine e;
};

TEST_F(HooksTest, SceneLoadRunsEveryAwakeAndEnableBeforeAnyStart) {
  e.scenes().Register("Two", [](engine::Scene& s) {
    s.CreateObject("a")->AddComponent<Tracer>("a");
    GameObject* b = s.CreateObject("b");
    b->AddComponent<Tracer>("b");
    b->AddComponent<Tracer>("b2");
  });
  e.scenes().LoadScene("Two");
  Frame();
  // Awake and enable run as a pair for each component, in the order of creation, and not as two
  // passes over the scene. Start and update follow as separate passes in the same order.
  std::vector<std::string> expected = {"a.awake", "a.enable", "b.awake", "b.enable", "b2.awake", "b2.enable",
                                       "a.start", "b.start",  "b2.start", "a.update", "b.update", "b2.update"};
  EXPECT_EQ(trace, expected);
}

TEST_F(HooksTest, HookTable) {
  struct Case {
    const char* what;
    std::function<void(Engine&)> act;
    std::vector<std::string> expected;
  };
  std::vector<Case> cases = {
      {"added to an active object: awake and enable at once, start before the first update",
       [](Engine& en) { en.CreateObject("x")->AddComponent<Tracer>("x"); },
       {"x.awake", "x.enable", "x.start", "x.update"}},
      {"inactive object: no hooks at all",
       [](Engine& en) {
         GameObject* g = en.CreateObject("x");
         // Deactivated before the component is added, since adding to an active object calls awake
         // and enable at once.
         g->SetActive(false);
         g->AddComponent<Tracer>("x");
       },
       {}},
      {"inactive parent holds the child's hooks",
       [](Engine& en) {
         GameObject* p = en.CreateObject("p");
         p->SetActive(false);
         en.CreateObject("c", p)->AddComponent<Tracer>("c");
       },
       {}},
      {"disabled component: awake but no enable, start or update",
       [](Engine& en) {
         GameObject* g = en.CreateObject("x");
         // The object is inactive while the component is added and disabled. Otherwise enable
         // would already have run before SetEnabled could prevent it.
         g->SetActive(false);
         g->AddComponent<Tracer>("x")->SetEnabled(false);
         g->SetActive(true);
       },
       {"x.awake"}},
      {"destroy: disable then destroy at the end of the frame",
       [](Engine& en) {
         GameObject* g = en.CreateObject("x");
         g->AddComponent<Tracer>("x");
         // Destruction waits for the end of the frame, so start and update still run in between.
         engine::Destroy(g);
       },
       {"x.awake", "x.enable", "x.start", "x.update", "x.disable", "x.destroy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trace.clear();
    {
      Engine local;
      c.act(local);
      local.Tick(1.0f / 60.0f);
      // Ignore what the engine's shutdown adds.
      std::vector<std::string> got = trace;
      EXPECT_EQ(got, c.expected);
    }
  }
}

TEST_F(HooksTest, DeactivatingRunsDisableAndReactivatingEnableWithoutSecondAwakeOrStart) {
  GameObject* g = e.CreateObject("x");
  g->AddComponent<Tracer>("x");
  Frame();
  trace.clear();
  g->SetActive(false);
  Frame();
  g->SetActive(true);
  Frame();
  // The frame spent inactive adds nothing, and the single update belongs to the frame after
  // reactivation.
  std::vector<std::string> expected = {"x.disable", "x.enable", "x.update"};
  EXPECT_EQ(trace, expected);
}

TEST_F(HooksTest, DeferredDestroyAndWeakHandles) {
  GameObject* g = e.CreateObject("x");
  auto* t = g->AddComponent<Tracer>("x");
  engine::Weak<GameObject> wg(g);
  engine::Weak<Tracer> wt(t);
  Frame();
  engine::Destroy(g);
  engine::Destroy(g);  // twice is harmless
  EXPECT_TRUE(wg) << "still there until the end of the frame";
  EXPECT_TRUE(wt);
  Frame();
  EXPECT_FALSE(wg);
  EXPECT_FALSE(wt);
  EXPECT_EQ(wt.get(), nullptr);
  engine::Destroy(wg.get());  // destroying none is harmless too
  // A new object may reuse the slot; the old handle still reads as none.
  GameObject* fresh = e.CreateObject("y");
  // The old handle must not take the new object for its own, even if both occupy the same slot.
  EXPECT_FALSE(wg);
  EXPECT_TRUE(engine::Weak<GameObject>(fresh));
  // Two Destroy calls in one frame still lead to a single destroy hook.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "x.destroy"), 1);
}

TEST_F(HooksTest, DestroyingAParentTakesItsChildrenAndAComponentAlone) {
  GameObject* p = e.CreateObject("p");
  GameObject* c = e.CreateObject("c", p);
  auto* keep = p->AddComponent<Tracer>("keep");
  auto* drop = p->AddComponent<Tracer>("drop");
  engine::Weak<GameObject> wc(c);
  Frame();
  engine::Destroy(drop);
  Frame();
  // Destroying a component leaves its object and the other component of the same type in place.
  EXPECT_EQ(p->GetComponent<Tracer>(), keep);
  EXPECT_EQ(p->GetComponents<Tracer>().size(), 1u);
  engine::Destroy(p);
  Frame();
  EXPECT_FALSE(wc);
  EXPECT_EQ(e.objectCount(), 0u);
}

TEST_F(HooksTest, ComponentLookups) {
  GameObject* root = e.CreateObject("root");
  GameObject* mid = e.CreateObject("mid", root);
  GameObject* leaf = e.CreateObject("leaf", mid);
  auto* hidden = leaf->AddComponent<Tracer>("leaf");
  // Deactivating the middle object also hides the leaf below it. The default searches then miss
  // its component, and passing true finds it.
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Tracer>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Tracer>(true), hidden);
  EXPECT_EQ(leaf->GetComponentInParent<Tracer>(true), hidden);
  EXPECT_EQ(e.FindObjectOfType<Tracer>(), nullptr);
  mid->SetActive(true);
  EXPECT_EQ(e.FindObjectOfType<Tracer>(), hidden);
  EXPECT_EQ(e.Find("leaf"), leaf);
  EXPECT_EQ(e.Find("root/mid/leaf"), leaf);
  // A bare name matches at any depth, but a path must name each step, so leaving out mid finds
  // nothing.
  EXPECT_EQ(e.Find("root/leaf"), nullptr);
  EXPECT_EQ(leaf->path(), "root/mid/leaf");
}

TEST_F(HooksTest, TemplateInstancesWakeOnlyOnceTheirTreeIsBuilt) {
  struct Reader : Component {
    bool sawSibling = false;
    // Reader is added before the child exists, so it can see the Tracer only if its Awake is held
    // back until the build function has returned.
    void Awake() override { sawSibling = gameObject().GetComponentInChildren<Tracer>() != nullptr; }
  };
  engine::Template t("Bubble", [](GameObject& root) {
    root.AddComponent<Reader>();
    root.engine().CreateObject("child", &root)->AddComponent<Tracer>("child");
  });
  GameObject* a = e.Instantiate(t);
  GameObject* b = e.Instantiate(t, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(a->GetComponent<Reader>()->sawSibling);
  EXPECT_TRUE(b->GetComponent<Reader>()->sawSibling);
  EXPECT_EQ(b->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(a->name(), "Bubble");
}

TEST_F(HooksTest, TimeScaleZeroFreezesScaledTimeButNotUnscaled) {
  e.time().timeScale = 0.0f;
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_DOUBLE_EQ(e.time().time, 0.0);
  // Sixty frames of a sixtieth add up to one second of unscaled time, while the scaled clock stays
  // at 0 and frames are still counted.
  EXPECT_NEAR(e.time().unscaledTime, 1.0, 1e-6);
  EXPECT_EQ(e.time().frameCount, 60);
}

TEST_F(HooksTest, FixedStepsFollowScaledTime) {
  struct Counter : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  auto* c = e.CreateObject("x")->AddComponent<Counter>();
  for (int i = 0; i < 60; ++i) Frame();  // 1 s
  // 50 fixed steps in one scaled second means a step of 0.02 s. At half speed the next 60 frames
  // bring only 0.5 s, so 25 more steps and a total of 75.
  EXPECT_EQ(c->fixed, 50);
  e.time().timeScale = 0.5f;
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(c->fixed, 75);
}

}  // namespace
