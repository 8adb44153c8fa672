#pragma once
// Generational ids and weak handles. Every scene object and component has an id (slot index plus
// generation); a weak handle reads as none once the thing it names has been destroyed.

#include <cstdint>
#include <cstddef>
#include <type_traits>

namespace engine {

struct ObjectId {
  std::uint32_t index = 0;  // 0 is never used: a default id names nothing
  std::uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  friend bool operator==(ObjectId a, ObjectId b) = default;
};

// True while the object with this id exists (in the current engine).
bool IsAlive(ObjectId id);

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  ObjectId id() const { return id_; }
  // True once Destroy was called on this object (or an ancestor), before it actually goes.
  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class Engine;
  friend class GameObject;
  ObjectId id_;
  bool destroyRequested_ = false;
};

template <typename T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(T* p) : ptr_(p) {  // NOLINT: implicit on purpose, like assigning a reference
    if (p) id_ = static_cast<const Object*>(p)->id();
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Weak(const Weak<U>& other) : Weak(static_cast<T*>(other.get())) {}

  T* get() const { return (ptr_ && IsAlive(id_)) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  void reset() { ptr_ = nullptr; id_ = {}; }

  friend bool operator==(const Weak& a, const Weak& b) { return a.get() == b.get(); }
  friend bool operator==(const Weak& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Weak& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  ObjectId id_;
};

}  // namespace engine
