// The object pool: reuse order, running dry, templates without a pool, giving back, start-up
// modes and the pool object itself.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "toolkit/helpers.h"
#include "toolkit/object_pool.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::LogCapture;
using engine::Template;
using engine::Weak;
using QuorTools::ObjectPool;
using QuorTools::StartupPoolMode;

// Counts how often copies wake.
struct Bullet : engine::Component {
  // One counter is shared by every copy and outlives each test, so SetUp sets it back to zero.
  static inline int awakes = 0;
  void Awake() override { ++awakes; }
};

// Each copy built is a root with a child, so building one raises the engine's object count, while
// reusing an idle one leaves it alone.
Template BulletTemplate() {
  return Template("Bullet", [](GameObject& root) {
    root.AddComponent<Bullet>();
    root.engine().CreateObject("Trail", &root);
  });
}

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override { Bullet::awakes = 0; }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  // A pool object whose start-up list holds `size` bullets, woken in the given mode.
  ObjectPool* MakePool(int size, StartupPoolMode mode = StartupPoolMode::Awake) {
    GameObject* object = e.CreateObject("Pool");
    // The object is switched off while the component is added and filled in. On an active object
    // Awake could run at AddComponent, before the mode and the start-up list are set.
    object->SetActive(false);
    auto* pool = object->AddComponent<ObjectPool>();
    pool->startupPoolMode = mode;
    pool->startupPools.push_back({size, bullet});
    object->SetActive(true);
    return pool;
  }
  Engine e;
  // Pools are found by template identity, so a test has to use this one object, or copies of it,
  // to reach the same pool.
  Template bullet = BulletTemplate();
};

TEST_F(PoolTest, CopiesAreReusedFirstInFirstOut) {
  ObjectPool* pool = MakePool(3);
  EXPECT_EQ(ObjectPool::instance(), pool);
  EXPECT_EQ(ObjectPool::CountPooled(bullet), 3);
  EXPECT_EQ(Bullet::awakes, 0);  // idle copies are made asleep
  std::vector<GameObject*> idle;
  ObjectPool::GetPooled(bullet, idle, false);
  for (GameObject* copy : idle) {
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->parent(), &pool->gameObject());
  }

  GameObject* parent = e.CreateObject("Gun");
  std::vector<GameObject*> out;
  for (int i = 0; i < 3; ++i) {
    out.push_back(ObjectPool::Spawn(bullet, parent, glm::vec3(float(i), 0.0f, 0.0f)));
  }
  // The spawned objects are the same pointers in the same order, which proves both the reuse and
  // the first-in, first-out rule.
  EXPECT_EQ(out, idle);  // the idle copies, in their order
  EXPECT_EQ(ObjectPool::CountPooled(bullet), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(out[i]->activeInHierarchy());
    EXPECT_EQ(out[i]->parent(), parent);
    EXPECT_EQ(out[i]->transform().localPosition().x, float(i));
  }

  std::size_t objectsBefore = e.objectCount();
  // With no idle copy left, Spawn builds a new one instead of failing.
  GameObject* fourth = ObjectPool::Spawn(bullet, parent, glm::vec3(7.0f, 0.0f, 0.0f));  // the pool is dry
  EXPECT_GT(e.objectCount(), objectsBefore);
  EXPECT_EQ(fourth->transform().localPosition().x, 7.0f);
  // The extra copy is tracked like the first three, so Recycle will file it in the pool and not
  // destroy it.
  EXPECT_TRUE(ObjectPool::IsSpawned(fourth));
  EXPECT_EQ(ObjectPool::CountSpawned(bullet), 4);

  // Given back in the order 2, 0, 3, 1: taken again in that order.
  for (int i : {2, 0, 3, 1}) ObjectPool::Recycle(i == 3 ? fourth : out[static_cast<std::size_t>(i)]);
  // The pool has grown past its starting size of 3, since the copy built on demand stays in it.
  EXPECT_EQ(ObjectPool::CountPooled(bullet), 4);
  EXPECT_EQ(ObjectPool::CountSpawned(bullet), 0);
  EXPECT_FALSE(fourth->activeSelf());
  EXPECT_EQ(fourth->parent(), &pool->gameObject());
  std::size_t objects = e.objectCount();
  std::vector<GameObject*> again;
  for (int i = 0; i < 4; ++i) again.push_back(ObjectPool::Spawn(bullet));
  // The order of giving back decides the order of reuse: 2, 0, the fourth, 1.
  EXPECT_EQ(again, (std::vector<GameObject*>{out[2], out[0], fourth, out[1]}));
  EXPECT_EQ(e.objectCount(), objects);  // nothing built while idle copies were there
  // Spawning without a parent takes the copy out from under the pool object and leaves it at the
  // top level.
  EXPECT_EQ(again[0]->parent(), nullptr);
}

TEST_F(PoolTest, DestroyedIdleCopiesAreSkipped) {
  MakePool(2);
  std::vector<GameObject*> idle;
  ObjectPool::GetPooled(bullet, idle, false);
  // Destruction is finished by running a frame. The pool isn't told, so its idle list still holds
  // an entry for the dead copy.
  engine::Destroy(idle[0]);
  Frame();
  // The dead entry at the front is passed over and the next live copy is handed out, with nothing
  // new built.
  EXPECT_EQ(ObjectPool::Spawn(bullet), idle[1]);
  EXPECT_EQ(ObjectPool::CountPooled(bullet), 0);
}

TEST_F(PoolTest, TemplatesWithoutAPoolAreBuiltAndDestroyed) {
  MakePool(1);
  // No pool is ever created for this template, so Spawn builds a fresh object each time and
  // doesn't track it.
  Template shell("Shell", [](GameObject& root) { root.AddComponent<Bullet>(); });
  GameObject* a = ObjectPool::Spawn(shell);
  GameObject* b = ObjectPool::Spawn(shell);
  EXPECT_NE(a, b);
  EXPECT_FALSE(ObjectPool::IsSpawned(a));
  // A weak handle can be asked after the frame whether the object still exists, which a raw
  // pointer can't.
  Weak<GameObject> weakA = a;
  LogCapture log;
  ObjectPool::Recycle(a);
  // The message joins the word and the object's name with no space between them.
  EXPECT_TRUE(log.Contains("DestroyShell"));
  Frame();
  EXPECT_FALSE(weakA);
  EXPECT_TRUE(b->activeInHierarchy());
}

TEST_F(PoolTest, GivingBackTwiceDestroysTheSecondTime) {
  MakePool(1);
  GameObject* copy = ObjectPool::Spawn(bullet);
  ObjectPool::Recycle(copy);
  LogCapture log;
  // The first call already took the copy off the spawned list, so the second treats it as an
  // object without a pool and destroys it, although it also sits in the idle list.
  ObjectPool::Recycle(copy);
  EXPECT_EQ(log.Count("DestroyBullet"), 1u);
  Weak<GameObject> weak = copy;
  Frame();
  EXPECT_FALSE(weak);
  EXPECT_EQ(ObjectPool::CountPooled(bullet), 0);  // the destroyed idle entry no longer counts
}

TEST_F(PoolTest, CreatePoolTwiceKeepsTheFirstSize) {
  ObjectPool::CreatePool(bullet, 2);
  // A second call for a pooled template does nothing: the count stays at 2 and becomes neither 5
  // nor 7.
  ObjectPool::CreatePool(bullet, 5);
  Template copy = bullet;  // a copy is the same template
  ObjectPool::CreatePool(copy, 5);
  EXPECT_EQ(ObjectPool::CountPooled(bullet), 2);
  // An empty template is ignored, so the total over all pools stays at 2.
  ObjectPool::CreatePool(Template(), 3);  // no template
  EXPECT_EQ(ObjectPool::CountAllPooled(), 2);
}

// Records which template built an object.
struct Maker : engine::Component {
  std::string tag;
};

Template Tagged(const std::string& name, const std::string& tag) {
  // The tag is captured by value because the builder runs later, after the argument is gone.
  return Template(name, [tag](GameObject& root) { root.AddComponent<Maker>()->tag = tag; });
}

// Pools belong to templates, not to names: two templates made apart never share a pool, even
// with the same name, while copies of one template do.
TEST_F(PoolTest, PoolsAreKeyedByTemplateNotByName) {
  enum class Second { CopyOfFirst, SameNameMadeApart, OtherNameMadeApart };
  struct Case {
    const char* what;
    Second second;
    bool shared;
  };
  const Case cases[] = {
      {"a copy of the first template", Second::CopyOfFirst, true},
      {"another template of the same name", Second::SameNameMadeApart, false},
      {"another template of another name", Second::OtherNameMadeApart, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own engine, so pools made by an earlier case don't enter its counts.
    Engine local;
    Template first = Tagged("Coin", "first");
    Template second = c.second == Second::CopyOfFirst         ? first
                      : c.second == Second::SameNameMadeApart ? Tagged("Coin", "second")
                                                              : Tagged("Gem", "second");
    ObjectPool::CreatePool(first, 2);
    ObjectPool::CreatePool(second, 1);
    EXPECT_EQ(ObjectPool::CountPooled(first), 2);
    // With a shared pool the request for 1 more is ignored and the count stays at 2. Templates
    // made apart give 2 + 1 = 3 in all.
    EXPECT_EQ(ObjectPool::CountPooled(second), c.shared ? 2 : 1);
    EXPECT_EQ(ObjectPool::CountAllPooled(), c.shared ? 2 : 3);

    // Spawn takes a copy of the template asked for.
    std::vector<GameObject*> idleFirst;
    // The idle list is read before spawning, so that its front can be compared with what Spawn
    // hands out.
    ObjectPool::GetPooled(first, idleFirst, false);
    GameObject* object = ObjectPool::Spawn(second);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<Maker>()->tag, c.shared ? "first" : "second");
    EXPECT_EQ(object == idleFirst.front(), c.shared);
    EXPECT_EQ(ObjectPool::CountSpawned(second), 1);
    EXPECT_EQ(ObjectPool::CountSpawned(first), c.shared ? 1 : 0);
    EXPECT_EQ(ObjectPool::CountPooled(first), c.shared ? 1 : 2);

    // Recycle files it back with its own template.
    ObjectPool::Recycle(object);
    EXPECT_EQ(ObjectPool::CountPooled(second), c.shared ? 2 : 1);
    EXPECT_EQ(ObjectPool::CountPooled(first), 2);
    std::vector<GameObject*> idleSecond;
    ObjectPool::GetPooled(second, idleSecond, false);
    // A returned copy goes to the back of the queue. This holds in the shared pool, behind the
    // other idle copy, and in the separate one, where it is alone.
    EXPECT_EQ(idleSecond.back(), object);
    for (GameObject* idle : idleFirst) EXPECT_EQ(idle->GetComponent<Maker>()->tag, "first");

    // And a spawn of the first template never hands out the second's copy.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ObjectPool::Spawn(first)->GetComponent<Maker>()->tag, "first");
  }
}

TEST_F(PoolTest, StartupModes) {
  struct Case {
    StartupPoolMode mode;
    int afterWake;
    int afterStart;
  };
  // Awake fills the pools inside SetActive, Start fills them during the first tick, and
  // CallManually leaves them empty until the explicit call below.
  const Case cases[] = {
      {StartupPoolMode::Awake, 2, 2},
      {StartupPoolMode::Start, 0, 2},
      {StartupPoolMode::CallManually, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Engine local;
    GameObject* object = local.CreateObject("Pool");
    object->SetActive(false);
    auto* pool = object->AddComponent<ObjectPool>();
    pool->startupPoolMode = c.mode;
    pool->startupPools.push_back({2, bullet});
    object->SetActive(true);
    EXPECT_EQ(ObjectPool::CountPooled(bullet), c.afterWake);
    local.Tick(1.0f / 60.0f);
    EXPECT_EQ(ObjectPool::CountPooled(bullet), c.afterStart);
    ObjectPool::CreateStartupPools();
    // Start-up pools are built once at most: a repeat call, or a call after Awake or Start has
    // filled them, leaves the count at 2 instead of adding more.
    ObjectPool::CreateStartupPools();
    EXPECT_EQ(ObjectPool::CountPooled(bullet), 2);
  }
}

TEST_F(PoolTest, WithoutAPoolObjectOneIsMade) {
  // Asking for the instance creates the pool object on demand. Later calls return that same
  // object, so the scene holds just one.
  ObjectPool* pool = ObjectPool::instance();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->gameObject().name(), "ObjectPool");
  EXPECT_EQ(ObjectPool::instance(), pool);
  EXPECT_EQ(e.FindObjectsOfType<ObjectPool>().size(), 1u);
}

TEST_F(PoolTest, ComponentFormsAndDelayedGiveBack) {
  MakePool(1);
  Bullet* b = ObjectPool::Spawn<Bullet>(bullet);
  ASSERT_NE(b, nullptr);
  // The cast selects the component form of Recycle, since a bare nullptr would fit the GameObject
  // form as well. A null component is accepted and changes nothing.
  ObjectPool::Recycle(static_cast<engine::Component*>(nullptr));  // nothing
  ObjectPool::Recycle(b);
  EXPECT_EQ(ObjectPool::CountPooled(bullet), 1);
  GameObject* copy = ObjectPool::Spawn(bullet);
  // Half a second is about 30 frames here: after 20 (0.33 s) the copy is still out, after 40 (0.67
  // s) it is back in the pool.
  ObjectPool::DelayRecycle(copy, 0.5f);
  Frame(20);
  EXPECT_TRUE(copy->activeSelf());
  Frame(20);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(ObjectPool::CountPooled(bullet), 1);
}

TEST_F(PoolTest, RecycleAllChildsGivesBackLastFirst) {
  MakePool(3);
  GameObject* parent = e.CreateObject("Tray");
  std::vector<GameObject*> copies;
  for (int i = 0; i < 3; ++i) copies.push_back(ObjectPool::Spawn(bullet, parent));
  QuorTools::Helpers::RecycleAllChilds(parent);
  // Giving a copy back moves it under the pool object, so the tray ends up with no children.
  EXPECT_TRUE(parent->children().empty());
  std::vector<GameObject*> idle;
  ObjectPool::GetPooled(bullet, idle, false);
  // The idle order shows the direction of the walk: the last child went back first and will be the
  // first one spawned again.
  EXPECT_EQ(idle, (std::vector<GameObject*>{copies[2], copies[1], copies[0]}));
}

}  // namespace
