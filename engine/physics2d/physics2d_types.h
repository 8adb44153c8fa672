#pragma once
// Small value types and handler interfaces of the 2D physics: body types, force modes, contact
// data, ray cast hits, and the interfaces components implement to hear about contacts, triggers
// and broken joints.

#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Collider2D;
class GameObject;
class Joint2D;
class Rigidbody2D;
class Transform;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
std::string_view RigidbodyType2DName(RigidbodyType2D type);
std::optional<RigidbodyType2D> RigidbodyType2DFromName(std::string_view name);

enum class ForceMode2D { Force, Impulse };

// Discrete: overlaps are found at the end of each step. Continuous: a fast body is swept along
// its path, so it cannot pass through a thin wall between two steps (a "bullet").
enum class CollisionDetectionMode2D { Discrete, Continuous };
// None: the transform jumps from one physics step to the next. Interpolate: between steps the
// transform is drawn between the last two step poses, so motion looks smooth at any frame rate.
enum class RigidbodyInterpolation2D { None, Interpolate };
std::string_view ForceMode2DName(ForceMode2D mode);
std::optional<ForceMode2D> ForceMode2DFromName(std::string_view name);

enum class CapsuleDirection2D { Vertical, Horizontal };
std::string_view CapsuleDirection2DName(CapsuleDirection2D direction);
std::optional<CapsuleDirection2D> CapsuleDirection2DFromName(std::string_view name);

// Flags: which degrees of freedom a dynamic body keeps still.
enum class RigidbodyConstraints2D : int {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator~(RigidbodyConstraints2D a) {
  return static_cast<RigidbodyConstraints2D>(~static_cast<int>(a) & 7);
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}
// Names of the single flags and of the named combinations ("FreezePosition", "FreezeAll").
std::string_view RigidbodyConstraints2DName(RigidbodyConstraints2D flags);
std::optional<RigidbodyConstraints2D> RigidbodyConstraints2DFromName(std::string_view name);

// Surface of a collider. Friction mixes as the geometric mean of the two surfaces, bounciness
// as the larger of the two.
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;
};

struct ContactPoint2D {
  glm::vec2 point{0.0f};
  glm::vec2 normal{0.0f};  // unit, pointing from the other collider towards the receiving one
  float separation = 0.0f;  // negative while the shapes overlap
};

// What a collision handler receives. As the game code expects, `collider`, `rigidbody`,
// `gameObject` and `transform` describe the OTHER side of the contact; `otherCollider` and
// `otherRigidbody` are the receiving side's own. Valid only during the call. In an exit whose
// other side was destroyed, the other side's pointers are null; exits carry no contact points.
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  std::vector<ContactPoint2D> contacts;
  glm::vec2 relativeVelocity{0.0f};  // the other body's velocity minus the receiving body's

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint2D& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

// A ray cast or ray intersection result; false when nothing was hit. Pointers are valid for the
// current frame.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  glm::vec2 point{0.0f};
  glm::vec2 normal{0.0f};
  float distance = 0.0f;  // from the origin along the ray
  float fraction = 0.0f;  // distance / the ray's length (0 for an unbounded ray)
  Rigidbody2D* rigidbody = nullptr;
  Transform* transform = nullptr;
  explicit operator bool() const { return collider != nullptr; }
};

// Implemented by components on a collider's object or on the object of the rigidbody the
// collider is attached to. Enter comes in the step the contact starts, Stay in every later step
// while it lasts, Exit in the step it ends (or after the collider was disabled or destroyed).
class ICollisionHandler2D {
 public:
  virtual ~ICollisionHandler2D() = default;
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

// Like ICollisionHandler2D, for pairs where either collider is a trigger. `other` is the other
// side's collider (null in an exit whose other side was destroyed).
class ITriggerHandler2D {
 public:
  virtual ~ITriggerHandler2D() = default;
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

// Implemented by components on a joint's object; called once when the joint breaks, after which
// the joint component is destroyed at the end of the frame.
class IJointBreakHandler2D {
 public:
  virtual ~IJointBreakHandler2D() = default;
  virtual void OnJointBreak2D(Joint2D* joint) = 0;
};

}  // namespace engine
