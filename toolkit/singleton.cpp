/*
 * Looks up and records singleton instances in a module of the current engine; without an engine,
 * lookups give null and registrations are dropped.
 */
#include "toolkit/singleton.h"

namespace QuorTools::detail {

engine::Component* SingletonSlots::Get(std::type_index type) const {
  auto it = slots_.find(type);
  return it == slots_.end() ? nullptr : it->second.get();
}

void SingletonSlots::Set(std::type_index type, engine::Component* instance) { slots_[type] = instance; }

engine::Component* RegisteredInstance(std::type_index type) {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  const SingletonSlots* slots = e->FindModule<SingletonSlots>();
  return slots ? slots->Get(type) : nullptr;
}

void SetRegisteredInstance(std::type_index type, engine::Component* instance) {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  // Clearing an instance has nothing to do when no slots exist, so it returns before asking for
  // the module.
  if (!instance && !e->FindModule<SingletonSlots>()) return;
  e->GetModule<SingletonSlots>().Set(type, instance);
}

}  // namespace QuorTools::detail
