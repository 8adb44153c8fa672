#pragma once
// Colliders: the shapes of scene objects in the 3D physics world. A collider on an object with a
// Rigidbody, or below one, moves with that body (several colliders make one compound body); a
// collider with no body in its parents is static. Sizes follow the transform's lossy scale.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class Physics3DWorld;
class Rigidbody;

// Surface response. Two touching colliders use the average of their values.
struct PhysicMaterial {
  float friction = 0.6f;
  float bounciness = 0.0f;  // 0: no bounce, 1: no energy lost
};

// A triangle mesh for mesh colliders: three indices per triangle.
struct MeshData {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;
};

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // A trigger reports overlaps (ITriggerHandler) and never pushes anything.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  const PhysicMaterial& material() const { return material_; }
  void SetMaterial(const PhysicMaterial& material);

  // The body this collider moves with; null for a static collider or one not in the world.
  Rigidbody* attachedRigidbody() const { return body_; }
  // The layer of the collider's object (layers filter collisions and queries).
  int layer() const { return gameObject().layer(); }
  // True while the collider is active and enabled in a physics world.
  bool inWorld() const { return registered_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // The shape for the given absolute lossy scale, centred on the shape's own origin; null when the
  // settings give no usable shape.
  virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) = 0;
  // The shape's centre in the object's local space (scaled with the transform like any point).
  virtual glm::vec3 LocalCenter() const { return glm::vec3(0.0f); }
  // Volume at the given scale; spreads a body's mass over its colliders.
  virtual float Volume(const glm::vec3& scale) const = 0;
  // Static-only shapes (a non-convex mesh) cannot move with a body.
  virtual bool StaticOnly() const { return false; }
  // The settings changed: rebuild the shape now if the collider is in the world.
  void ShapeChanged();

 private:
  friend class Physics3DWorld;

  Physics3DWorld* world_ = nullptr;
  bool registered_ = false;
  bool isTrigger_ = false;
  PhysicMaterial material_;

  Rigidbody* body_ = nullptr;                    // the body this collider moves with
  std::unique_ptr<btCollisionShape> shape_;      // owned; a body's compound points at it
  std::unique_ptr<btCollisionObject> object_;    // own object: static colliders and all triggers
  glm::vec3 builtScale_{1.0f};                   // scale the shape was made for
  glm::vec3 lastPosition_{0.0f};                 // pose last given to the own object
  glm::quat lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 bodyOffset_{0.0f};                   // pose relative to the body's transform
  glm::quat bodyRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  int lastLayer_ = 0;
  // Whether the collider's object has contact or trigger handlers, for the component set whose
  // signature is stored (worked out again when the components change).
  std::uint64_t listenerSignature_ = 0;
  bool collisionListener_ = false;
  bool triggerListener_ = false;
};

class BoxCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  const glm::vec3& size() const { return size_; }
  void SetSize(const glm::vec3& size);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) override;
  glm::vec3 LocalCenter() const override { return center_; }
  float Volume(const glm::vec3& scale) const override;

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) override;
  glm::vec3 LocalCenter() const override { return center_; }
  float Volume(const glm::vec3& scale) const override;

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
};

// A capsule along local X (direction 0), Y (1, the default) or Z (2); height includes the caps.
class CapsuleCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int direction);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) override;
  glm::vec3 LocalCenter() const override { return center_; }
  float Volume(const glm::vec3& scale) const override;

 private:
  // Radius and straight length between the cap centres at a scale.
  void Scaled(const glm::vec3& scale, float& radius, float& length) const;
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// A mesh shape. Convex: the hull of the vertices, usable on bodies. Not convex: the triangles
// themselves, for static colliders only (on a body it is left out, with a warning).
class MeshCollider : public Collider {
 public:
  const std::shared_ptr<const MeshData>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<const MeshData> mesh);
  bool convex() const { return convex_; }
  void SetConvex(bool convex);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) override;
  float Volume(const glm::vec3& scale) const override;
  bool StaticOnly() const override { return !convex_; }

 private:
  std::shared_ptr<const MeshData> mesh_;
  bool convex_ = false;
};

// A shape made of convex parts, each the hull of its points (in the object's local space). It
// moves with bodies, so a concave object (a bowl, a cup, a letter C) can fall and tumble: cut it
// into convex pieces, or let FromMesh make one thin slab per triangle.
class CompoundCollider : public Collider {
 public:
  using Part = std::vector<glm::vec3>;
  const std::vector<Part>& parts() const { return parts_; }
  void SetParts(std::vector<Part> parts);
  // One part per triangle: the triangle and a copy moved `thickness` behind it (against its
  // normal, taking triangles as clockwise seen from the front). Fine for a few hundred triangles.
  static std::vector<Part> FromMesh(const MeshData& mesh, float thickness = 0.05f);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) override;
  float Volume(const glm::vec3& scale) const override;

 private:
  std::vector<Part> parts_;
};

}  // namespace engine
