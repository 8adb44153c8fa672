#pragma once
// 2D colliders. A collider belongs to the nearest Rigidbody2D on its object or a parent; without
// one it is static (it sits on a static body of its own that follows the object's transform).
// Shapes are given in the object's local units and scale with the object's world scale; offset
// moves the shape in those units. Changing any property rebuilds the collider's shapes at once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/physics2d/physics2d_types.h"

class b2Body;
class b2Fixture;

namespace engine {

class Physics2DWorld;
class Rigidbody2D;

namespace physics2d_detail {
class ShapeBuilder;
}

class Collider2D : public Component {
 public:
  glm::vec2 offset() const { return offset_; }
  void SetOffset(glm::vec2 offset);
  // A trigger reports overlaps (OnTrigger...) and does not push; switchable at any time.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  // Used for the body's mass when it has useAutoMass, and to place the centre of mass.
  float density() const { return density_; }
  void SetDensity(float density);

  const PhysicsMaterial2D& sharedMaterial() const { return material_; }
  void SetSharedMaterial(const PhysicsMaterial2D& material);
  float friction() const { return material_.friction; }
  void SetFriction(float friction);
  float bounciness() const { return material_.bounciness; }
  void SetBounciness(float bounciness);

  // The body this collider is attached to (null for a static collider or one not in the world).
  Rigidbody2D* attachedRigidbody() const { return attached_; }
  int layer() const { return gameObject().layer(); }
  const std::string& tag() const { return gameObject().tag(); }
  bool CompareTag(std::string_view tag) const { return gameObject().CompareTag(tag); }

  // The Box2D fixtures of this collider (a concave polygon or a capsule has several).
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  virtual void BuildShapes(physics2d_detail::ShapeBuilder& builder) const = 0;
  // Rebuilds the shapes when the collider is in the world (after a property change).
  void Rebuild();

 private:
  friend class Physics2DWorld;
  friend class Rigidbody2D;
  friend class physics2d_detail::ShapeBuilder;

  Rigidbody2D* FindRigidbody() const;
  b2Body* currentBody() const;
  void DestroyShapes();
  void Build();
  // The pose of this collider's frame relative to the body of `rb` (false when this object is
  // no longer below rb's object).
  bool RelativePose(const Rigidbody2D& rb, glm::vec2& position, float& angle) const;
  void SyncFromTransform();
  void ApplyMaterial();
  // Wakes the bodies this collider may now touch or have stopped touching (sleeping bodies
  // would not notice a static collider moving, growing or no longer being ignored).
  void WakeAround();

  glm::vec2 offset_{0.0f};
  bool isTrigger_ = false;
  float density_ = 1.0f;
  PhysicsMaterial2D material_;

  Physics2DWorld* world_ = nullptr;
  bool inWorld_ = false;
  Rigidbody2D* attached_ = nullptr;
  b2Body* ownBody_ = nullptr;  // the static body of a collider without a rigidbody
  std::vector<b2Fixture*> fixtures_;

  // What the shapes were built from; a change rebuilds them.
  glm::vec2 builtScale_{1.0f};
  glm::vec2 builtPosition_{0.0f};  // relative to the body (child colliders), else world
  float builtAngle_ = 0.0f;
  GameObject* builtParent_ = nullptr;
  int builtLayer_ = 0;

  // Whether this collider's object or its body's object has contact (bit 0) or trigger (bit 1)
  // handlers, as found in the step numbered listenerStep_.
  std::uint64_t listenerStep_ = 0;
  std::uint8_t listeners_ = 0;
};

class BoxCollider2D : public Collider2D {
 public:
  glm::vec2 size() const { return size_; }
  void SetSize(glm::vec2 size);
  // Rounds the corners: the box grows by this radius on every side (for contacts; ray casts and
  // point tests see the box without the rounding).
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float radius);

 protected:
  void BuildShapes(physics2d_detail::ShapeBuilder& builder) const override;

 private:
  glm::vec2 size_{1.0f, 1.0f};
  float edgeRadius_ = 0.0f;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void BuildShapes(physics2d_detail::ShapeBuilder& builder) const override;

 private:
  float radius_ = 0.5f;
};

// A closed outline. A convex outline of up to eight points is one shape; anything else is split
// into triangles (ear clipping), one shape each.
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<glm::vec2>& points() const { return points_; }
  void SetPoints(std::vector<glm::vec2> points);

 protected:
  void BuildShapes(physics2d_detail::ShapeBuilder& builder) const override;

 private:
  std::vector<glm::vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// An open chain of segments, solid from both sides.
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<glm::vec2>& points() const { return points_; }
  void SetPoints(std::vector<glm::vec2> points);

 protected:
  void BuildShapes(physics2d_detail::ShapeBuilder& builder) const override;

 private:
  std::vector<glm::vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

// A box with round ends: size is the full extent; the ends are half circles across the narrow
// side given by direction (a vertical capsule is rounded at the top and bottom).
class CapsuleCollider2D : public Collider2D {
 public:
  glm::vec2 size() const { return size_; }
  void SetSize(glm::vec2 size);
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D direction);

 protected:
  void BuildShapes(physics2d_detail::ShapeBuilder& builder) const override;

 private:
  glm::vec2 size_{0.5f, 1.0f};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
