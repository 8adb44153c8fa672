#pragma once
// Scene singletons: components of which one object at a time is wanted and which the rest of
// the game reaches through a static accessor. A manager derives from the base taken over its own
// class: class SoundSystem : public QuorTools::Singleton<SoundSystem> { ... }.
//
// QuorTools::Singleton never creates an object: the object stands in a scene. The first object
// of a type that wakes is registered; a later one destroys its own scene object. Instance() is
// none before the first object woke and after the registered one was destroyed. A derived class
// that overrides Awake or OnDestroy calls the base's first.
//
// The ZRSDK::Singleton bases find an existing object or create one when asked.
//
// The registered instances are kept per engine (a new engine starts with none).

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/time.h"

namespace QuorTools {

namespace detail {

// The registered instance of each singleton type, in one engine.
class SingletonSlots : public engine::Module {
 public:
  explicit SingletonSlots(engine::Engine&) {}
  engine::Component* Get(std::type_index type) const;
  void Set(std::type_index type, engine::Component* instance);

 private:
  std::unordered_map<std::type_index, engine::Weak<engine::Component>> slots_;
};

// The live registered instance of a type in the current engine, or null.
engine::Component* RegisteredInstance(std::type_index type);
void SetRegisteredInstance(std::type_index type, engine::Component* instance);

}  // namespace detail

template <class T>
class Singleton : public engine::Component {
 public:
  // Whether the registered object stays alive across scene changes (set on the scene object).
  bool IsDontDestroyOnLoad = false;

  // A copy of the flag of the object that woke last.
  static inline bool INeedDontDestroy = false;

  static T* Instance() {
    std::lock_guard<std::mutex> lock(Lock());
    return static_cast<T*>(detail::RegisteredInstance(typeid(T)));
  }

 protected:
  void Awake() override {
    INeedDontDestroy = IsDontDestroyOnLoad;
    if (!detail::RegisteredInstance(typeid(T))) {
      detail::SetRegisteredInstance(typeid(T), this);
      if (INeedDontDestroy) engine::DontDestroyOnLoad(&gameObject());
      return;
    }
    engine::Destroy(&gameObject());
  }

  void OnDestroy() override {
    if (detail::RegisteredInstance(typeid(T)) == this) detail::SetRegisteredInstance(typeid(T), nullptr);
  }

 private:
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }
};

}  // namespace QuorTools

namespace ZRSDK::Singleton {

namespace detail {

template <class T>
T* Registered() {
  return static_cast<T*>(QuorTools::detail::RegisteredInstance(typeid(T)));
}

template <class T>
void Register(T* instance) {
  QuorTools::detail::SetRegisteredInstance(typeid(T), instance);
}

// The registered object, else the first active object of T, else a new object made for it.
template <class T>
T* FindOrCreate() {
  if (T* found = Registered<T>()) return found;
  engine::Engine& e = engine::Engine::Get();
  if (T* found = e.FindObjectOfType<T>()) {
    Register(found);
    return found;
  }
  engine::GameObject* object = e.CreateObject("New Game Object");
  T* made = object->AddComponent<T>();
  Register(made);
  return made;
}

}  // namespace detail

// Found or created on first use; the first object to wake is kept across scene changes and any
// later one destroys its scene object.
template <class T>
class TKSDK_PersistentSingleton : public engine::Component {
 public:
  static T* Instance() { return detail::FindOrCreate<T>(); }

 protected:
  void Awake() override {
    T* current = detail::Registered<T>();
    if (!current) {
      detail::Register(static_cast<T*>(this));
      engine::DontDestroyOnLoad(&gameObject());
    } else if (current != this) {
      engine::Destroy(&gameObject());
    }
  }
};

// Found or created on first use and kept across scene changes; when a newer object wakes, the
// older ones are destroyed (the newest stays).
template <class T>
class TKSDK_PersistentHumbleSingleton : public engine::Component {
 public:
  // Engine time in seconds at which this object woke.
  float InitializationTime = 0.0f;

  // A created object would be hidden from the scene hierarchy and from scene saving on the
  // phone; the engine has neither, so it is an ordinary object here.
  static T* Instance() { return detail::FindOrCreate<T>(); }

 protected:
  void Awake() override {
    InitializationTime = engine::Time::time();
    engine::DontDestroyOnLoad(&gameObject());
    for (T* other : engine::Engine::Get().FindObjectsOfType<T>()) {
      if (other == this) continue;
      if (other->InitializationTime < InitializationTime) engine::Destroy(&other->gameObject());
    }
    if (!detail::Registered<T>()) detail::Register(static_cast<T*>(this));
  }
};

// Found or created on first use (not kept across scene changes); the object that woke last is
// the instance and nothing is destroyed.
template <class T>
class TKSDK_Singleton : public engine::Component {
 public:
  static T* Instance() { return detail::FindOrCreate<T>(); }

 protected:
  void Awake() override { detail::Register(static_cast<T*>(this)); }
};

}  // namespace ZRSDK::Singleton
