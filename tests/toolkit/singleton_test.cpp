// Scene singletons and the find-or-create bases.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "toolkit/singleton.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Weak;

// Checks which object holds the shared instance of each singleton base as objects wake, scenes
// change and objects are destroyed. MakeManager and RegisterScene build the Manager objects, each
// case is a lambda in a table, and the test runs the cases one by one. Instances are reached
// through static calls, so the cases rely on a new Engine each to start with none registered.
// Destruction takes effect at the end of a frame, so a case ticks with Frame before it expects an
// object to be gone.
class Manager : public QuorTools::Singleton<Manager> {
 public:
  // Counts finished Awake calls, so a value of 1 shows that the surviving manager was set up once
  // and not again when a duplicate woke.
  int setUps = 0;

 protected:
  void Awake() override {
    Singleton::Awake();  // a manager's own set-up follows the base's
    ++setUps;
  }
};

class OtherManager : public QuorTools::Singleton<OtherManager> {};

class Persistent : public ZRSDK::Singleton::TKSDK_PersistentSingleton<Persistent> {};
class Humble : public ZRSDK::Singleton::TKSDK_PersistentHumbleSingleton<Humble> {};
class Newest : public ZRSDK::Singleton::TKSDK_Singleton<Newest> {};

void Frame(Engine& e, int frames = 1) {
  for (int i = 0; i < frames; ++i) e.Tick(1.0f / 60.0f);
}

// An object with a child and a Manager, the flag set before it wakes.
Manager* MakeManager(Engine& e, const std::string& name, bool keep = false) {
  GameObject* object = e.CreateObject(name);
  // Switched off first because AddComponent on an active object wakes the component at once, which
  // would be before IsDontDestroyOnLoad is stored below. The SetActive(true) at the end is what
  // runs Awake, and the duplicate check with it.
  object->SetActive(false);
  e.CreateObject(name + "-child", object);
  auto* m = object->AddComponent<Manager>();
  m->IsDontDestroyOnLoad = keep;
  object->SetActive(true);
  // For a duplicate this pointer is good only until the next tick, since its object is already due
  // for destruction.
  return m;
}

void RegisterScene(Engine& e, const std::string& scene, std::vector<std::string> managers, bool keep) {
  // The callback runs later, when the scene loads and the parameters are gone, so managers and
  // keep are captured by copy. The engine is held by reference and must outlive the registration.
  e.scenes().Register(scene, [&e, managers, keep](engine::Scene&) {
    for (const std::string& name : managers) MakeManager(e, name, keep);
  });
}

struct Case {
  const char* what;
  // Returns void because a failing ASSERT_ macro leaves its function with a bare return; that ends
  // one case and the table goes on with the next.
  std::function<void(Engine&)> run;  // acts and checks
};

TEST(SingletonTest, EdgeCases) {
  const Case cases[] = {
      {"before any object wakes: none, and nothing is made",
       [](Engine& e) {
         EXPECT_EQ(Manager::Instance(), nullptr);
         // Asking must not create anything here, unlike the persistent base, whose Instance()
         // makes an object when there is none.
         EXPECT_EQ(e.objectCount(), 0u);
       }},
      {"two in one scene: the first to wake wins, the other's whole object goes",
       [](Engine& e) {
         RegisterScene(e, "Two", {"first", "second"}, false);
         e.scenes().LoadScene("Two");
         Frame(e);
         ASSERT_NE(Manager::Instance(), nullptr);
         EXPECT_EQ(Manager::Instance()->gameObject().name(), "first");
         EXPECT_EQ(Manager::Instance()->setUps, 1);
         EXPECT_EQ(GameObject::Find("second"), nullptr);
         // The child is looked up too, which tells destroying the whole object from destroying
         // only the Manager component.
         EXPECT_EQ(GameObject::Find("second-child"), nullptr);
         EXPECT_NE(GameObject::Find("first-child"), nullptr);
       }},
      {"a kept object survives scene changes; the next scene's own copy destroys itself",
       [](Engine& e) {
         RegisterScene(e, "Home", {"kept"}, true);
         RegisterScene(e, "Game", {"local"}, false);
         e.scenes().LoadScene("Home");
         Frame(e);
         // A weak handle turns false once its target is destroyed, so the check after the scene
         // change reads no dangling pointer.
         Weak<Manager> kept = Manager::Instance();
         e.scenes().LoadScene("Game");
         Frame(e, 2);
         EXPECT_TRUE(kept);
         EXPECT_EQ(Manager::Instance(), kept.get());
         EXPECT_EQ(GameObject::Find("local"), nullptr);
         EXPECT_TRUE(Manager::INeedDontDestroy == false);  // the copy that woke last was not marked
       }},
      {"an unmarked registered object goes with its scene and the next one registers",
       [](Engine& e) {
         RegisterScene(e, "A", {"a"}, false);
         RegisterScene(e, "B", {"b"}, false);
         e.scenes().LoadScene("A");
         Frame(e);
         e.scenes().LoadScene("B");
         Frame(e, 2);
         ASSERT_NE(Manager::Instance(), nullptr);
         EXPECT_EQ(Manager::Instance()->gameObject().name(), "b");
       }},
      {"destroying a duplicate keeps the instance; destroying the instance clears it",
       [](Engine& e) {
         Manager* first = MakeManager(e, "first");
         Manager* duplicate = MakeManager(e, "duplicate");
         Weak<GameObject> duplicateObject = &duplicate->gameObject();
         Frame(e);
         EXPECT_FALSE(duplicateObject);
         EXPECT_EQ(Manager::Instance(), first);
         engine::Destroy(&first->gameObject());
         EXPECT_EQ(Manager::Instance(), first);  // until the end of the frame
         Frame(e);
         EXPECT_EQ(Manager::Instance(), nullptr);
         Manager* next = MakeManager(e, "next");
         EXPECT_EQ(Manager::Instance(), next);
       }},
      {"each type has its own instance",
       [](Engine& e) {
         Manager* m = MakeManager(e, "m");
         EXPECT_EQ(OtherManager::Instance(), nullptr);
         auto* o = e.CreateObject("o")->AddComponent<OtherManager>();
         EXPECT_EQ(OtherManager::Instance(), o);
         EXPECT_EQ(Manager::Instance(), m);
       }},
      {"persistent: none anywhere makes exactly one object, kept across scene changes",
       [](Engine& e) {
         e.scenes().Register("Empty", [](engine::Scene&) {});
         std::size_t before = e.objectCount();
         Persistent* made = Persistent::Instance();
         ASSERT_NE(made, nullptr);
         EXPECT_EQ(e.objectCount(), before + 1);  // one object ...
         EXPECT_EQ(made->gameObject().components().size(), 1u);  // ... with one component
         EXPECT_EQ(made->gameObject().GetComponents<Persistent>().size(), 1u);
         EXPECT_EQ(Persistent::Instance(), made);
         e.scenes().LoadScene("Empty");
         Frame(e, 2);
         EXPECT_EQ(Persistent::Instance(), made);
       }},
      {"persistent: an object standing in a scene is found; a second one destroys itself",
       [](Engine& e) {
         auto* standing = e.CreateObject("standing")->AddComponent<Persistent>();
         auto* second = e.CreateObject("second")->AddComponent<Persistent>();
         Weak<GameObject> secondObject = &second->gameObject();
         EXPECT_EQ(Persistent::Instance(), standing);
         Frame(e);
         EXPECT_FALSE(secondObject);
       }},
      {"humble: a newer object destroys the older one; equal times destroy neither",
       [](Engine& e) {
         // 60 frames put the older object at 60/60 = 1.0 s and 90 more put the newer one at 150/60
         // = 2.5 s; the 0.02 tolerance is a little over one frame of 0.0167 s.
         Frame(e, 60);
         auto* older = e.CreateObject("older")->AddComponent<Humble>();
         Weak<GameObject> olderObject = &older->gameObject();
         Frame(e, 90);
         auto* newer = e.CreateObject("newer")->AddComponent<Humble>();
         EXPECT_NEAR(older->InitializationTime, 1.0f, 0.02f);
         EXPECT_NEAR(newer->InitializationTime, 2.5f, 0.02f);
         EXPECT_EQ(Humble::Instance(), older);  // until the end of the frame
         Frame(e);
         EXPECT_FALSE(olderObject);
         EXPECT_EQ(Humble::Instance(), newer);
         // No tick lies between the twins, so both get the same InitializationTime and neither
         // counts as older.
         auto* twin = e.CreateObject("twin")->AddComponent<Humble>();
         auto* twin2 = e.CreateObject("twin2")->AddComponent<Humble>();
         Weak<Humble> a = twin, b = twin2;
         Frame(e);
         EXPECT_TRUE(a);
         EXPECT_TRUE(b);
       }},
      {"find-or-create: the newest object to wake wins and nothing is destroyed",
       [](Engine& e) {
         auto* one = e.CreateObject("one")->AddComponent<Newest>();
         auto* two = e.CreateObject("two")->AddComponent<Newest>();
         EXPECT_EQ(Newest::Instance(), two);
         Frame(e);
         EXPECT_NE(GameObject::Find("one"), nullptr);
         (void)one;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;  // every engine starts with no registered instances
    c.run(e);
  }
}

}  // namespace
