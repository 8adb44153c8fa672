// The event bus: call order, duplicates, changes during a dispatch, failures, owners that are
// gone, and the scene binders.

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/event_binders.h"
#include "toolkit/event_dispatcher.h"

namespace {

using namespace QuorTools;
using engine::LogCapture;
using toolkit_test::ToolkitTest;

// A listener that writes its label into a shared trace.
struct Probe {
  std::string label;
  // Points into the fixture's trace, shared by the probes of a test, so the order of entries is
  // the order of calls.
  std::vector<std::string>* trace;
  // Runs inside the dispatch, after the label is written. Tests use it to change the bus, dispatch
  // again or throw in the middle of a pass. Empty means the probe just records.
  std::function<void()> also;
  void On(EventName, const std::any&) {
    trace->push_back(label);
    if (also) also();
  }
  // The handler is bound to this probe's address, so the probe must not move while it is
  // registered. Asking again yields an equal handler, which is why RemoveListener can be given a
  // freshly made one.
  EventHandler Handler() { return EventHandler::Of(this, &Probe::On); }
};

// The probes and the trace live in the fixture, so they outlast the local bus that Order creates
// and the handlers in it never outlive their targets.
class EventBusTest : public ToolkitTest {
 protected:
  // Adds probes with the given priorities (labels "p<priority>#<n>") and returns the call order.
  std::vector<std::string> Order(const std::vector<int>& priorities) {
    // A new bus for each call, so listeners from an earlier row cannot mix into this one.
    EventDispatcher bus;
    probes.clear();
    trace.clear();
    for (std::size_t i = 0; i < priorities.size(); ++i) {
      // Held by pointer because the vector reallocates as it grows. Probes stored by value would
      // move and leave the handlers already added pointing at old addresses.
      probes.push_back(std::make_unique<Probe>(
          Probe{std::to_string(priorities[i]) + "#" + std::to_string(i), &trace, {}}));
      bus.AddListener(EventName::OnToggleSoundSetting, probes.back()->Handler(), priorities[i]);
    }
    // Sent without a payload, which Probe::On never looks at.
    bus.Dispatch(EventName::OnToggleSoundSetting);
    return trace;
  }
  std::vector<std::unique_ptr<Probe>> probes;
  std::vector<std::string> trace;
};

TEST_F(EventBusTest, CallOrder) {
  struct Case {
    std::vector<int> priorities;  // in the order added
    std::vector<std::string> called;
  };
  // The last row traced: -2#0, then 7#1 behind it. 0#2 goes to position 1 and 0#3 before its
  // equal. 7#4 equals the last and is above the first, so it goes to the end. -2#5 equals the
  // first and goes to the front. A listener's place thus depends on the order of adding as well as
  // on its priority.
  const Case cases[] = {
      {{0, 0, 0}, {"0#2", "0#1", "0#0"}},                      // equal: the latest first
      {{5, 1, 3}, {"1#1", "3#2", "5#0"}},                      // ascending
      {{0, 5, 5}, {"0#0", "5#1", "5#2"}},                      // equal to the last and above the first: after
      {{0, 5, 5, 9, 5}, {"0#0", "5#4", "5#1", "5#2", "9#3"}},  // inside: before the equal ones
      {{3, 1}, {"1#1", "3#0"}},
      {{1, 9, 4}, {"1#0", "4#2", "9#1"}},                      // two items: position 1
      {{-2, 7, 0, 0, 7, -2}, {"-2#5", "-2#0", "0#3", "0#2", "7#1", "7#4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.priorities));
    EXPECT_EQ(Order(c.priorities), c.called);
  }
}

// Three adds of one handler give two warnings and a single call. The third add has priority 3
// instead of 0 and still counts as a duplicate, so priority is no part of a handler's identity.
TEST_F(EventBusTest, DuplicateHandlerWarnsOnceAndIsCalledOnce) {
  EventDispatcher bus;
  Probe a{"a", &trace, {}};
  // Has to exist before the adds, since the warnings they log are what is counted.
  LogCapture log;
  bus.AddListener(EventName::OnRecongnize, a.Handler(), 0);
  bus.AddListener(EventName::OnRecongnize, a.Handler(), 0);
  bus.AddListener(EventName::OnRecongnize, a.Handler(), 3);
  // The searched text stops after the event name, so the count does not depend on how the handler
  // itself is printed.
  EXPECT_EQ(log.Count("PriorityEventDispatcher::AddListener : (OnRecongnize, "), 2u);
  EXPECT_TRUE(log.Contains("already added"));
  bus.Dispatch(EventName::OnRecongnize);
  EXPECT_EQ(trace, std::vector<std::string>{"a"});
  // The same method on another object is another handler.
  Probe b{"b", &trace, {}};
  log.Clear();
  // The log was cleared just before, so the two earlier warnings cannot be taken for one about b.
  bus.AddListener(EventName::OnRecongnize, b.Handler(), 0);
  EXPECT_EQ(log.Count("already added"), 0u);
}

// The remover runs first, at priority 0. It takes out the victim, at priority 1, and adds a
// listener at -1, yet the running pass still calls the victim and does not call the new one. The
// second pass shows both changes.
TEST_F(EventBusTest, ChangesDuringADispatchApplyToTheNextOne) {
  EventDispatcher bus;
  Probe late{"late", &trace, {}};
  Probe victim{"victim", &trace, {}};
  // Captures the bus and the other two probes by reference, so they are declared before it.
  Probe remover{"remover", &trace, [&] {
                  bus.RemoveListener(EventName::OnThunderBooster, victim.Handler());
                  bus.AddListener(EventName::OnThunderBooster, late.Handler(), -1);
                }};
  bus.AddListener(EventName::OnThunderBooster, victim.Handler(), 1);
  bus.AddListener(EventName::OnThunderBooster, remover.Handler(), 0);
  bus.Dispatch(EventName::OnThunderBooster);
  EXPECT_EQ(trace, (std::vector<std::string>{"remover", "victim"}));
  trace.clear();
  // Without this the second pass would repeat the removal and add the late listener again, as a
  // duplicate.
  remover.also = nullptr;
  bus.Dispatch(EventName::OnThunderBooster);
  EXPECT_EQ(trace, (std::vector<std::string>{"late", "remover"}));
}

// The expected trace: outer starts a nested dispatch of the same event, which calls outer and last
// to its end. Then the first pass goes on with its own last. That gives outer, outer, last, last.
TEST_F(EventBusTest, NestedDispatchWorksOnItsOwnCopy) {
  EventDispatcher bus;
  Probe inner{"inner", &trace, {}};
  Probe outer{"outer", &trace, [&] {
                // The label is written before this runs, so the size is 1 just for the first call.
                // In the nested call it is 2, which ends the recursion.
                if (trace.size() == 1) bus.Dispatch(EventName::OnUnloadMiniGameScene);
              }};
  Probe last{"last", &trace, {}};
  bus.AddListener(EventName::OnUnloadMiniGameScene, last.Handler(), 2);
  bus.AddListener(EventName::OnUnloadMiniGameScene, outer.Handler(), 1);
  // Listens to another event. Its label must be absent from the trace although its priority is the
  // lowest.
  bus.AddListener(EventName::OnSettingPopupOpened, inner.Handler(), 0);
  bus.Dispatch(EventName::OnUnloadMiniGameScene);
  EXPECT_EQ(trace, (std::vector<std::string>{"outer", "outer", "last", "last"}));
}

// An exception from a handler passes through Dispatch to the caller, and listeners further down
// the order are not called in that pass.
TEST_F(EventBusTest, AThrowingHandlerEndsTheDispatch) {
  EventDispatcher bus;
  Probe before{"before", &trace, {}};
  Probe thrower{"thrower", &trace, [] { throw std::runtime_error("boom"); }};
  Probe after{"after", &trace, {}};
  bus.AddListener(EventName::OnSettingPopupOpened, after.Handler(), 2);
  bus.AddListener(EventName::OnSettingPopupOpened, thrower.Handler(), 1);
  bus.AddListener(EventName::OnSettingPopupOpened, before.Handler(), 0);
  EXPECT_THROW(bus.Dispatch(EventName::OnSettingPopupOpened, true), std::runtime_error);
  EXPECT_EQ(trace, (std::vector<std::string>{"before", "thrower"}));
  // The bus is usable afterwards.
  thrower.also = nullptr;
  // The second pass must reach all three probes, so the exception may leave neither a
  // half-finished pass nor a lost listener behind.
  trace.clear();
  bus.Dispatch(EventName::OnSettingPopupOpened, false);
  EXPECT_EQ(trace, (std::vector<std::string>{"before", "thrower", "after"}));
}

// Dispatching or removing on a key that never had a listener is a quiet no-op.
TEST_F(EventBusTest, KeysWithoutListenersPausedBusAndRemovals) {
  EventDispatcher bus;
  bus.Dispatch(EventName::OnResetGyroGame);  // never had a listener
  Probe a{"a", &trace, {}};
  bus.RemoveListener(EventName::OnResetGyroGame, a.Handler());  // nothing to remove
  bus.AddListener(EventName::OnResetGyroGame, a.Handler());
  // A dispatch on a paused bus is dropped, not queued: the trace is still empty after the bus is
  // resumed below.
  bus.SetPaused(true);
  bus.Dispatch(EventName::OnResetGyroGame);
  EXPECT_TRUE(trace.empty());
  bus.SetPaused(false);
  bus.RemoveListener(EventName::OnResetGyroGame, a.Handler());
  EXPECT_EQ(bus.ListenerCount(EventName::OnResetGyroGame), 0u);
  bus.Dispatch(EventName::OnResetGyroGame);
  EXPECT_TRUE(trace.empty());
  bus.AddListener(EventName::OnResetGyroGame, a.Handler());
  // Clears the bus in one call, without needing the handlers. The dispatch that follows finds
  // nobody.
  bus.RemoveAllListeners();
  bus.Dispatch(EventName::OnResetGyroGame);
  EXPECT_TRUE(trace.empty());
}

TEST_F(EventBusTest, EachDispatcherOwnsItsListeners) {
  Probe a{"global", &trace, {}};
  EventDispatcher::instance().AddListener(EventName::OnChanegTypeGameCategory, a.Handler());
  // Created after the global registration, so a listener list shared between dispatchers would
  // show up as a call here.
  EventDispatcher other;  // a second bus leaves the global one alone
  other.Dispatch(EventName::OnChanegTypeGameCategory);
  EXPECT_TRUE(trace.empty());
  EventDispatcher::instance().Dispatch(EventName::OnChanegTypeGameCategory, 2);
  EXPECT_EQ(trace, std::vector<std::string>{"global"});
}

// A component that listens while it is active, as the game's listeners do.
class PausingComponent : public engine::Component {
 public:
  // One entry per call, holding the payload. Its length therefore tells how often the component
  // was reached.
  std::vector<bool> seen;
  std::function<void()> also;
  void OnSettingPopup(EventName, const std::any& payload) {
    // Throws std::bad_any_cast unless the payload is exactly a bool, so this event must be
    // dispatched with one.
    seen.push_back(std::any_cast<bool>(payload));
    if (also) also();
  }

 protected:
  // Runs as soon as the component is added to an active object. The tests dispatch right
  // afterwards without a frame in between.
  void OnEnable() override {
    EventDispatcher::instance().AddListener(EventName::OnSettingPopupOpened,
                                            EventHandler::Of(this, &PausingComponent::OnSettingPopup));
  }
  // Builds the handler anew instead of keeping it. Removal works because it names the same object
  // and method as in OnEnable.
  void OnDisable() override {
    EventDispatcher::instance().RemoveListener(EventName::OnSettingPopupOpened,
                                               EventHandler::Of(this, &PausingComponent::OnSettingPopup));
  }
};

// Deactivating the object of a runs its OnDisable, which unregisters it. So a stays at one entry
// while b gets the second event, and one listener is left.
TEST_F(EventBusTest, ComponentListenersFollowTheirObject) {
  engine::Engine e;
  auto* a = e.CreateObject("a")->AddComponent<PausingComponent>();
  auto* b = e.CreateObject("b")->AddComponent<PausingComponent>();
  auto& bus = EventDispatcher::instance();
  bus.Dispatch(EventName::OnSettingPopupOpened, true);
  EXPECT_EQ(a->seen, std::vector<bool>{true});
  a->gameObject().SetActive(false);
  bus.Dispatch(EventName::OnSettingPopupOpened, false);
  EXPECT_EQ(a->seen, std::vector<bool>{true});
  EXPECT_EQ(b->seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(bus.ListenerCount(EventName::OnSettingPopupOpened), 1u);
}

// A listener that destroys another's object at once during a dispatch: the gone one is skipped.
TEST_F(EventBusTest, AListenerWhoseObjectIsGoneIsSkipped) {
  engine::Engine e;
  auto* killer = e.CreateObject("killer")->AddComponent<PausingComponent>();
  auto* victim = e.CreateObject("victim")->AddComponent<PausingComponent>();  // later: called first
  engine::GameObject* killerObject = &killer->gameObject();
  // The names mislead here: the component called victim does the destroying. Both have equal
  // priority, so it was added last and is called first. The other one is still in the pass when
  // its object dies and has to be skipped.
  victim->also = [&] { e.DestroyNow(killerObject); };
  EventDispatcher::instance().Dispatch(EventName::OnSettingPopupOpened, true);
  EXPECT_EQ(victim->seen, std::vector<bool>{true});
  // Destroying the object ran OnDisable, so the registration is gone as well, not merely skipped.
  EXPECT_EQ(EventDispatcher::instance().ListenerCount(EventName::OnSettingPopupOpened), 1u);
}

// A listener that never removes itself: once its object is gone the bus skips it.
class Forgetful : public engine::Component {
 public:
  // Static, so it can still be read after the component is destroyed. It also keeps its value
  // between tests, so it is set to 0 before use.
  static inline int calls = 0;
  void On(EventName, const std::any&) { ++calls; }

 protected:
  // Has no OnDisable to match, so the registration stays on the bus after the object is gone.
  void OnEnable() override {
    EventDispatcher::instance().AddListener(EventName::OnToggleSoundSetting, EventHandler::Of(this, &Forgetful::On));
  }
};

TEST_F(EventBusTest, ListenersOfDestroyedObjectsAreNotCalled) {
  engine::Engine e;
  Forgetful::calls = 0;
  auto* f = e.CreateObject("forgetful")->AddComponent<Forgetful>();
  // A separate copy of the handler, kept to ask for its owner's state later, when f itself may no
  // longer be touched.
  EventHandler handler = EventHandler::Of(f, &Forgetful::On);
  EventDispatcher::instance().Dispatch(EventName::OnToggleSoundSetting);
  // Destroy is deferred to the end of the frame, so the next dispatch still reaches the listener
  // and the count goes to 2. After the tick the owner is gone and the count stays at 2.
  engine::Destroy(&f->gameObject());
  EventDispatcher::instance().Dispatch(EventName::OnToggleSoundSetting);  // still there until the frame ends
  EXPECT_EQ(Forgetful::calls, 2);
  e.Tick(1.0f / 60.0f);
  EXPECT_FALSE(handler.OwnerAlive());
  EventDispatcher::instance().Dispatch(EventName::OnToggleSoundSetting);
  EXPECT_EQ(Forgetful::calls, 2);
}

// A component whose text the binder writes.
class Label : public engine::Component {
 public:
  std::string text;
  // Being a std::any, it takes the payload as it is, where the string member gets it converted to
  // text.
  std::any lastValue;
  // Reached through a property that has a getter but no setter, which makes it a target that
  // cannot be written.
  int readOnlyCount = 0;
};

class BinderTest : public EventBusTest {
 protected:
  // Run by GoogleTest once before the first test of this suite. The binders find members by name,
  // so the names must be registered before a binder is activated.
  static void SetUpTestSuite() {
    Member::RegisterField("text", &Label::text);
    Member::RegisterField("lastValue", &Label::lastValue);
    Member::RegisterProperty<Label, int>("count", [](const Label& l) { return l.readOnlyCount; });
  }
};

// With format on, the payload fills the {0} of the template. With it off, the text of the payload
// is written alone. A bool becomes True or False with a capital letter.
TEST_F(BinderTest, DataBinderWritesThePayloadIntoTheMember) {
  struct Case {
    bool format;
    const char* field;
    std::vector<std::string> texts;  // after open, close
  };
  const Case cases[] = {
      {true, "text", {"Popup open: True", "Popup open: False"}},
      {false, "text", {"True", "False"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    engine::Engine e;
    engine::GameObject* object = e.CreateObject("label");
    // Inactive while the fields are filled in, because the binder resolves its event and member
    // when it becomes active. Activated earlier, it would find no names to resolve.
    object->SetActive(false);
    auto* label = object->AddComponent<Label>();
    auto* binder = object->AddComponent<EventDataBinder>();
    binder->eventName = "OnSettingPopupOpened";
    binder->component = label;
    binder->field = c.field;
    binder->format = c.format;
    // Set in the second row too, so there the flag alone decides that the template is not applied.
    binder->formatter = std::make_shared<StringFilter>();
    binder->formatter->format = "Popup open: {0}";
    object->SetActive(true);
    EXPECT_EQ(binder->resolvedEvent, EventName::OnSettingPopupOpened);
    EventDispatcher::instance().Dispatch(EventName::OnSettingPopupOpened, true);
    EXPECT_EQ(label->text, c.texts[0]);
    EventDispatcher::instance().Dispatch(EventName::OnSettingPopupOpened, false);
    EXPECT_EQ(label->text, c.texts[1]);
    object->SetActive(false);
    EXPECT_EQ(EventDispatcher::instance().ListenerCount(EventName::OnSettingPopupOpened), 0u);
  }
}

// The binder sits on a different object than its target: the component reference, not the
// hierarchy, says where the value goes.
TEST_F(BinderTest, UntypedMemberTakesTheBoxedValue) {
  engine::Engine e;
  auto* label = e.CreateObject("label")->AddComponent<Label>();
  engine::GameObject* holder = e.CreateObject("binder");
  holder->SetActive(false);
  auto* binder = holder->AddComponent<EventDataBinder>();
  binder->eventName = "OnChanegTypeGameCategory";
  binder->component = label;
  binder->field = "lastValue";
  holder->SetActive(true);
  EventDispatcher::instance().Dispatch(EventName::OnChanegTypeGameCategory, 3);
  // Stops the test on a wrong type, where the any_cast below would throw.
  ASSERT_EQ(label->lastValue.type(), typeid(int));
  EXPECT_EQ(std::any_cast<int>(label->lastValue), 3);
}

TEST_F(BinderTest, BindersThatCannotResolveLogAndRegisterNothing) {
  struct Case {
    const char* eventName;
    const char* field;
    bool withTarget;
    const char* error;
  };
  // The first four rows fail before any member lookup: an unknown event, the NONE value, an empty
  // field and no target. The last two have a valid event and fail on the member: one name is not
  // registered, the other belongs to a property without a setter.
  const Case cases[] = {
      {"OnNoSuchEvent", "text", true, "Either event type, component or target field is not valid"},
      {"NONE", "text", true, "Either event type, component or target field is not valid"},
      {"OnSettingPopupOpened", "", true, "Either event type, component or target field is not valid"},
      {"OnSettingPopupOpened", "text", false, "Either event type, component or target field is not valid"},
      {"OnSettingPopupOpened", "colour", true,
       "Cannot find member: Cannot find field or property named \"colour\" of type "},
      {"OnSettingPopupOpened", "count", true, "Cannot find member: Property \"count\" of "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.eventName) + "/" + c.field);
    engine::Engine e;
    engine::GameObject* object = e.CreateObject("label");
    object->SetActive(false);
    auto* label = object->AddComponent<Label>();
    auto* binder = object->AddComponent<EventDataBinder>();
    binder->eventName = c.eventName;
    if (c.withTarget) binder->component = label;
    binder->field = c.field;
    // Must be in place before the activation in the next line, which is when the error is logged.
    LogCapture log;
    object->SetActive(true);
    EXPECT_TRUE(log.Contains(c.error));
    EXPECT_EQ(EventDispatcher::instance().ListenerCount(EventName::OnSettingPopupOpened), 0u);
  }
}

TEST_F(BinderTest, EventListenerRunsItsCallbacks) {
  engine::Engine e;
  engine::GameObject* object = e.CreateObject("listener");
  object->SetActive(false);
  auto* listener = object->AddComponent<EventListener>();
  int calls = 0;
  listener->eventName = "OnUnloadMiniGameScene";
  // The list can hold several callbacks. This one counts by reference, so calls must outlive the
  // registration.
  listener->handler.push_back([&] { ++calls; });
  object->SetActive(true);
  EventDispatcher::instance().Dispatch(EventName::OnUnloadMiniGameScene);
  // Deactivating unregisters the listener, so the second dispatch must not raise the count.
  object->SetActive(false);
  EventDispatcher::instance().Dispatch(EventName::OnUnloadMiniGameScene);
  EXPECT_EQ(calls, 1);

  // Added to an active object without an event name, so it resolves to NONE instead of failing.
  auto* unknown = e.CreateObject("unknown")->AddComponent<EventListener>();
  EXPECT_EQ(unknown->eventType, EventName::NONE);
}

}  // namespace
