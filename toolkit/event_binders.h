#pragma once
// Scene components that connect the event bus to scene data without game code:
//   EventListener   runs its callbacks each time its event is dispatched;
//   EventDataBinder writes each payload (optionally through a text filter) into a named member
//                   of a target component.
// Both resolve their event by name ("OnSettingPopupOpened"), register at priority 0 when they
// become active and remove themselves when they become inactive.
//
// Members are found by name among the members a component type has registered with
// Member::RegisterField / RegisterProperty (fields first, then properties).

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/text_format.h"

namespace QuorTools {

// A member of a component found by name, to write or read.
class Member {
 public:
  enum class Kind { FIELD = 0, PROPERTY = 1 };

  // Finds `name` on the target's type; throws std::runtime_error
  // "Cannot find field or property named \"name\" of type T" when there is none and
  // "Property \"name\" of T is not writable" for a read-only property asked to be writable.
  Member(const engine::Component& target, const std::string& name, bool writable);

  Kind type() const { return kind_; }
  // A member of text type takes any value as its text; other types take the exact type.
  void SetValue(engine::Component& target, const std::any& value) const;
  std::any GetValue(const engine::Component& target) const;
  std::type_index NodeType() const;

  // Registers a member of component type T (found on T and on types derived from it).
  template <class T, class V>
  static void RegisterField(std::string name, V T::*field) {
    Register(Entry{std::move(name), Kind::FIELD, std::type_index(typeid(V)),
                   [](const engine::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                   [field](engine::Component& c, const std::any& v) { dynamic_cast<T&>(c).*field = Convert<V>(v); },
                   [field](const engine::Component& c) { return std::any(dynamic_cast<const T&>(c).*field); }});
  }
  // A property with a getter and, unless it is read-only, a setter.
  template <class T, class V>
  static void RegisterProperty(std::string name, std::function<V(const T&)> get,
                               std::function<void(T&, const V&)> set = {}) {
    Entry e{std::move(name), Kind::PROPERTY, std::type_index(typeid(V)),
            [](const engine::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }, {},
            [get](const engine::Component& c) { return std::any(get(dynamic_cast<const T&>(c))); }};
    if (set) {
      e.set = [set](engine::Component& c, const std::any& v) { set(dynamic_cast<T&>(c), Convert<V>(v)); };
    }
    Register(std::move(e));
  }

 private:
  struct Entry {
    std::string name;
    Kind kind;
    std::type_index valueType;
    std::function<bool(const engine::Component&)> isA;
    std::function<void(engine::Component&, const std::any&)> set;
    std::function<std::any(const engine::Component&)> get;
  };
  static void Register(Entry entry);
  static std::vector<std::shared_ptr<const Entry>>& Entries();

  template <class V>
  static V Convert(const std::any& value) {
    if constexpr (std::is_same_v<V, std::any>) {
      return value;
    } else if constexpr (std::is_same_v<V, std::string>) {
      return AnyToText(value);
    } else {
      return std::any_cast<V>(value);
    }
  }

  Kind kind_;
  std::shared_ptr<const Entry> entry_;
};

// Turns a payload into something else before a binder writes it.
class AbstractFilter {
 public:
  virtual ~AbstractFilter() = default;
  virtual std::any Filter(const std::any& data) const = 0;
};

// The payload put into `format` as argument 0 ("{0}" by default), as text.
class StringFilter : public AbstractFilter {
 public:
  std::string format = "{0}";
  std::any Filter(const std::any& data) const override;
};

struct FilterData {};

class EventDataBinder : public engine::Component {
 public:
  std::string eventName;               // the EventName to listen to, by name
  engine::Weak<engine::Component> component;  // the target
  std::string field;                   // the target's field or property
  std::shared_ptr<StringFilter> formatter;
  bool format = false;                 // pass the payload through the formatter first

  EventName resolvedEvent = EventName::NONE;
  std::unique_ptr<Member> member;

  void OnEvent(EventName key, const std::any& payload);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class EventListener : public engine::Component {
 public:
  std::string eventName;
  std::vector<std::function<void()>> handler;  // run on each dispatch (the payload is not passed)
  EventName eventType = EventName::NONE;

  void OnEvent(EventName key, const std::any& payload);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace QuorTools
