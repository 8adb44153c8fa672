/*
 * Connects the event bus to scene objects by looking up event and member names when a component is
 * enabled. Member searches one shared registry and keeps the entry it finds, whose stored
 * functions do the typed reads and writes. A component type must therefore register its members
 * before a binder that targets it is enabled. Adding and removing a listener must name the same
 * object and method, since handler equality rests on them.
 */
#include "toolkit/event_binders.h"

#include "engine/core/log.h"
#include "toolkit/type_name.h"

namespace QuorTools {
namespace {

constexpr const char* kInvalid = "Either event type, component or target field is not valid";

}  // namespace

std::vector<std::shared_ptr<const Member::Entry>>& Member::Entries() {
  static std::vector<std::shared_ptr<const Entry>> entries;
  return entries;
}

// Entries are shared, so a Member's entry stays valid when the vector grows and moves its
// elements.
void Member::Register(Entry entry) { Entries().push_back(std::make_shared<const Entry>(std::move(entry))); }

Member::Member(const engine::Component& target, const std::string& name, bool writable) : kind_(Kind::FIELD) {
  std::shared_ptr<const Entry> found;
  // Kind is the outer loop, so a field beats a property of the same name even if registered later.
  // Within one kind the first registered match wins, and isA also accepts types derived from the
  // registered one.
  for (Kind kind : {Kind::FIELD, Kind::PROPERTY}) {
    for (const auto& e : Entries()) {
      if (e->kind == kind && e->name == name && e->isA(target)) {
        found = e;
        break;
      }
    }
    if (found) break;
  }
  const std::string typeName = DemangledName(typeid(target));
  if (!found) {
    throw std::runtime_error("Cannot find field or property named \"" + name + "\" of type " + typeName);
  }
  // Checked here so that a read-only target fails on enabling, not at the first dispatch.
  if (found->kind == Kind::PROPERTY && writable && !found->set) {
    throw std::runtime_error("Property \"" + name + "\" of " + typeName + " is not writable");
  }
  kind_ = found->kind;
  entry_ = std::move(found);
}

void Member::SetValue(engine::Component& target, const std::any& value) const {
  // Still needed for a Member built with writable false.
  if (!entry_->set) throw std::runtime_error("Property \"" + entry_->name + "\" is not writable");
  entry_->set(target, value);
}

std::any Member::GetValue(const engine::Component& target) const { return entry_->get(target); }

std::type_index Member::NodeType() const { return entry_->valueType; }

std::any StringFilter::Filter(const std::any& data) const { return FormatArgs(format, {AnyToFormatArg(data)}); }

void EventDataBinder::OnEnable() {
  std::optional<EventName> key = EnumFromName<EventName>(eventName);
  if (!key) {
    // Drops the key of an earlier enable, so OnDisable does not act on it.
    resolvedEvent = EventName::NONE;
    engine::Log::Error(kInvalid);
    return;
  }
  resolvedEvent = *key;
  if (resolvedEvent != EventName::NONE && component && !field.empty()) {
    try {
      // Resolved before registering: if the name is unknown, the throw skips AddListener.
      member = std::make_unique<Member>(*component, field, true);
      EventDispatcher::instance().AddListener(resolvedEvent,
                                              EventHandler::Of(this, &EventDataBinder::OnEvent), 0);
    } catch (const std::exception& e) {
      engine::Log::Error("Cannot find member: ", e.what(), " ", gameObject().path());
    }
    return;
  }
  engine::Log::Error(kInvalid);
}

void EventDataBinder::OnDisable() {
  // Also runs when OnEnable registered nothing; no equal handler is found then and nothing
  // changes.
  EventDispatcher::instance().RemoveListener(resolvedEvent, EventHandler::Of(this, &EventDataBinder::OnEvent));
}

void EventDataBinder::OnEvent(EventName, const std::any& payload) {
  // The target is held weakly and may have gone since enabling.
  engine::Component* target = component.get();
  if (!member || !target) return;
  if (format && formatter) {
    member->SetValue(*target, formatter->Filter(payload));
  } else {
    // Unless the member is text or std::any, the payload type must match exactly: an int sent to a
    // float member throws std::bad_any_cast, which ends the dispatch.
    member->SetValue(*target, payload);
  }
}

void EventListener::OnEnable() {
  // An unknown name becomes NONE and is ignored without a log entry, unlike in EventDataBinder.
  eventType = EnumFromName<EventName>(eventName).value_or(EventName::NONE);
  if (eventType == EventName::NONE) return;
  EventDispatcher::instance().AddListener(eventType, EventHandler::Of(this, &EventListener::OnEvent), 0);
}

void EventListener::OnDisable() {
  if (eventType == EventName::NONE) return;
  EventDispatcher::instance().RemoveListener(eventType, EventHandler::Of(this, &EventListener::OnEvent));
}

void EventListener::OnEvent(EventName, const std::any&) {
  for (const auto& h : handler) {
    // Calling an empty std::function would throw and keep the remaining callbacks from running.
    if (h) h();
  }
}

}  // namespace QuorTools
