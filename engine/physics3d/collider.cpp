/*
 * Turns collider settings into Bullet collision shapes and tells Physics3DWorld when they change.
 * Enabling adds the collider to the world and disabling removes it. The shape setters store their
 * value and call ShapeChanged, which reaches the world only while the collider is registered. Each
 * collider type supplies MakeShape, which bakes the scale into a new shape owned by the caller,
 * and Volume, which measures the same settings at that scale. Mesh and compound colliders return
 * null when they have nothing usable to build from.
 */
#include "engine/physics3d/collider.h"

#include <algorithm>
#include <cmath>

#include <LinearMath/btConvexHullComputer.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics3d/bullet_convert.h"
#include "engine/physics3d/physics.h"

namespace engine {
using p3d::ToBt;

namespace {

constexpr float kPi = 3.14159265358979f;
// Keeps a zero size or scale from giving a shape with no extent.
constexpr float kMinExtent = 1e-4f;
constexpr btScalar kDefaultMargin = 0.04f;

float MaxComponent(const glm::vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// A triangle mesh that owns the vertex and index copies Bullet reads from. The storage base comes
// first so it exists before the mesh shape builds its tree from it.
struct TriangleStorage {
  // The counts are per triangle and per vertex: 36 indices make 12 triangles, and 24 floats make 8
  // vertices. The strides are the bytes from one triple to the next.
  TriangleStorage(std::vector<float> v, std::vector<int> i)
      : vertices(std::move(v)),
        indices(std::move(i)),
        storage(static_cast<int>(indices.size() / 3), indices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(vertices.size() / 3), vertices.data(), 3 * static_cast<int>(sizeof(float))) {}
  std::vector<float> vertices;
  std::vector<int> indices;
  // Holds raw pointers into the two vectors, so it must stay declared after them and they must not
  // be resized once it is built.
  btTriangleIndexVertexArray storage;
};

class OwningTriangleMesh : private TriangleStorage, public btBvhTriangleMeshShape {
 public:
  // Bullet shapes hold vectors that may need 16-byte alignment; this sends new and delete for the
  // class through Bullet's aligned allocator.
  BT_DECLARE_ALIGNED_ALLOCATOR();
  OwningTriangleMesh(std::vector<float> v, std::vector<int> i)
      : TriangleStorage(std::move(v), std::move(i)), btBvhTriangleMeshShape(&storage, true) {}
};

// A compound that owns its child shapes.
class OwningCompound : public btCompoundShape {
 public:
  BT_DECLARE_ALIGNED_ALLOCATOR();
  explicit OwningCompound(int capacity) : btCompoundShape(true, capacity) {}
  // btCompoundShape does not delete its children. They are still reachable here because the base
  // class is destroyed after this body runs. Each child must come from new and belong to no one
  // else.
  ~OwningCompound() override {
    for (int i = getNumChildShapes() - 1; i >= 0; --i) delete getChildShape(i);
  }
};

}  // namespace

// ---------------------------------------------------------------- Collider

Collider::Collider() = default;

Collider::~Collider() {
  // Covers a collider destroyed while still registered, which would leave the world with a
  // dangling pointer.
  if (registered_ && world_) world_->RemoveCollider(this);
}

void Collider::OnEnable() {
  world_ = &engine().GetModule<Physics3DWorld>();
  world_->AddCollider(this);
}

void Collider::OnDisable() {
  if (registered_ && world_) world_->RemoveCollider(this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (registered_ && world_) world_->ColliderTriggerChanged(this);
}

// Unlike the shape setters, this does not notify the world.
void Collider::SetMaterial(const PhysicMaterial& material) { material_ = material; }

void Collider::ShapeChanged() {
  // Outside the world there is nothing to rebuild; the new settings wait in the fields.
  if (registered_ && world_) world_->ColliderShapeChanged(this);
}

// ---------------------------------------------------------------- BoxCollider

void BoxCollider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& scale) {
  // Bullet takes half extents: size (2, 1, 0) at scale 1 gives (1, 0.5, 0.0001). The absolute
  // value lets a negative size work like a positive one.
  glm::vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(kMinExtent));
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // The margin lies inside the box; thin boxes need a thinner one.
  float smallest = std::min(half.x, std::min(half.y, half.z));
  // A half extent of 0.05 gives a margin of 0.025, one of 1 the default 0.04.
  box->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
  return box;
}

float BoxCollider::Volume(const glm::vec3& scale) const {
  // No minimum extent here, so a flat box has volume 0.
  glm::vec3 s = glm::abs(size_ * scale);
  return s.x * s.y * s.z;
}

// ---------------------------------------------------------------- SphereCollider

void SphereCollider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& scale) {
  // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2) becomes
  // 1.5.
  float r = std::max(std::abs(radius_) * MaxComponent(scale), kMinExtent);
  return std::make_unique<btSphereShape>(r);
}

float SphereCollider::Volume(const glm::vec3& scale) const {
  float r = std::abs(radius_) * MaxComponent(scale);
  return 4.0f / 3.0f * kPi * r * r * r;
}

// ---------------------------------------------------------------- CapsuleCollider

void CapsuleCollider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  // Scaled uses the direction as an index into the scale, so it must stay within 0 to 2.
  direction_ = std::clamp(direction, 0, 2);
  ShapeChanged();
}

void CapsuleCollider::Scaled(const glm::vec3& scale, float& radius, float& length) const {
  int a = direction_;
  // The two axes other than a, wrapped round: for Y (1) these are Z (2) and X (0).
  float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
  radius = std::max(std::abs(radius_) * across, kMinExtent);
  float h = std::abs(height_) * scale[a];
  // Bullet wants the length without the caps. Along Y with radius 0.5, height 2 and scale (2, 3,
  // 1), the radius is 1, the full height 6 and the length 4. A height below two radii gives 0,
  // which is a sphere.
  length = std::max(h - 2.0f * radius, 0.0f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& scale) {
  float r, length;
  Scaled(scale, r, length);
  switch (direction_) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, length);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, length);
    // Direction 1: Bullet's plain capsule stands along Y.
    default: return std::make_unique<btCapsuleShape>(r, length);
  }
}

float CapsuleCollider::Volume(const glm::vec3& scale) const {
  float r, length;
  Scaled(scale, r, length);
  // A cylinder plus the two caps, which together make one sphere.
  return kPi * r * r * length + 4.0f / 3.0f * kPi * r * r * r;
}

// ---------------------------------------------------------------- MeshCollider

void MeshCollider::SetSharedMesh(std::shared_ptr<const MeshData> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  if (convex_ == convex) return;
  convex_ = convex;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const glm::vec3& scale) {
  if (!mesh_ || mesh_->vertices.empty()) return nullptr;  // nothing to collide with yet
  // A flat x, y, z copy with the scale already applied, so a new scale needs a new shape.
  std::vector<float> points;
  points.reserve(mesh_->vertices.size() * 3);
  for (const glm::vec3& v : mesh_->vertices) {
    glm::vec3 s = v * scale;
    points.insert(points.end(), {s.x, s.y, s.z});
  }
  int count = static_cast<int>(mesh_->vertices.size());

  if (convex_) {
    // Shrink the hull by the collision margin so hull plus margin is the mesh's own surface.
    btConvexHullComputer hull;
    // The last argument limits the shrinking to a quarter of the hull's inner radius, so small
    // meshes shrink by less than the default margin. The result is the amount really used,
    // negative when no hull is left.
    btScalar shrunk = hull.compute(points.data(), 3 * static_cast<int>(sizeof(float)), count, kDefaultMargin, 0.25f);
    auto shape = std::make_unique<btConvexHullShape>();
    if (hull.vertices.size() > 0) {
      // False puts off the bounds update for each point; recalcLocalAabb below does it once for
      // all of them.
      for (int i = 0; i < hull.vertices.size(); ++i) shape->addPoint(hull.vertices[i], false);
    } else {
      // No hull came out, so the unshrunk points are used as they are.
      for (int i = 0; i < count; ++i) shape->addPoint(btVector3(points[3 * i], points[3 * i + 1], points[3 * i + 2]), false);
    }
    shape->recalcLocalAabb();
    // The margin has to equal the amount shrunk to bring the surface back out; 0.01 stands in when
    // nothing was shrunk.
    shape->setMargin(shrunk > 0.0f ? shrunk : 0.01f);
    return shape;
  }

  std::vector<int> indices;
  indices.reserve(mesh_->indices.size());
  // Leftover indices that do not fill a triangle are ignored: seven indices give two triangles.
  // Adding 2 to i, not subtracting it from the size, avoids unsigned wrap-around on an empty list.
  for (std::size_t i = 0; i + 2 < mesh_->indices.size(); i += 3) {
    std::uint32_t a = mesh_->indices[i], b = mesh_->indices[i + 1], c = mesh_->indices[i + 2];
    // Bullet would read past the end of the vertex copy with such an index.
    if (a >= mesh_->vertices.size() || b >= mesh_->vertices.size() || c >= mesh_->vertices.size()) {
      Log::Warning("MeshCollider on '", name(), "': triangle ", i / 3, " has an index out of range; skipped");
      continue;
    }
    indices.insert(indices.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
  }
  if (indices.empty()) {
    Log::Warning("MeshCollider on '", name(), "' has no triangles");
    return nullptr;
  }
  // The shape takes over both vectors, which Bullet goes on reading for as long as the shape
  // lives.
  return std::make_unique<OwningTriangleMesh>(std::move(points), std::move(indices));
}

float MeshCollider::Volume(const glm::vec3& scale) const {
  // The bounding box: mass is spread by volume, and a box is close enough for that.
  if (!mesh_ || mesh_->vertices.empty()) return 0.0f;
  // Starts from the first vertex, not from zero, so a mesh away from the origin does not get a box
  // that reaches back to it.
  glm::vec3 lo(mesh_->vertices.front() * scale), hi(lo);
  for (const glm::vec3& v : mesh_->vertices) {
    lo = glm::min(lo, v * scale);
    hi = glm::max(hi, v * scale);
  }
  glm::vec3 d = hi - lo;
  return d.x * d.y * d.z;
}

// ---------------------------------------------------------------- compound

void CompoundCollider::SetParts(std::vector<Part> parts) {
  parts_ = std::move(parts);
  ShapeChanged();
}

// Works in the mesh's own units; MakeShape applies the scale later, to the thickness as well.
std::vector<CompoundCollider::Part> CompoundCollider::FromMesh(const MeshData& mesh, float thickness) {
  std::vector<Part> parts;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    std::uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
    if (ia >= mesh.vertices.size() || ib >= mesh.vertices.size() || ic >= mesh.vertices.size()) continue;
    glm::vec3 a = mesh.vertices[ia], b = mesh.vertices[ib], c = mesh.vertices[ic];
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // The length is twice the triangle's area; near zero there is no usable normal and the
    // division below would blow up.
    if (len < 1e-9f) continue;
    // Clockwise from the front in a left-handed frame: this cross product points to the front.
    glm::vec3 back = -(n / len) * thickness;
    // The original triangle stays as the front face, so the thickness is added only behind the
    // surface.
    parts.push_back({a, b, c, a + back, b + back, c + back});
  }
  return parts;
}

std::unique_ptr<btCollisionShape> CompoundCollider::MakeShape(const glm::vec3& scale) {
  if (parts_.empty()) return nullptr;
  auto compound = std::make_unique<OwningCompound>(static_cast<int>(parts_.size()));
  for (const Part& part : parts_) {
    if (part.empty()) continue;
    // Owned by the compound once added, whose destructor deletes it.
    auto* hull = new btConvexHullShape();
    for (const glm::vec3& v : part) hull->addPoint(btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z), false);
    hull->recalcLocalAabb();
    // The hull is not shrunk here, so the surface lies 0.01 outside the points. Bounds and margin
    // must be set before addChildShape, which copies both into the compound.
    hull->setMargin(0.01f);
    // The points are already in the object's local space, so each part sits at the identity.
    compound->addChildShape(btTransform::getIdentity(), hull);
  }
  // Reached with no children when all the parts are empty.
  if (compound->getNumChildShapes() == 0) return nullptr;
  return compound;
}

float CompoundCollider::Volume(const glm::vec3& scale) const {
  bool any = false;
  glm::vec3 lo(0.0f), hi(0.0f);
  for (const Part& part : parts_) {
    for (const glm::vec3& v : part) {
      glm::vec3 p = v * scale;
      // The first point sets both corners, so the zeros above never widen the box.
      lo = any ? glm::min(lo, p) : p;
      hi = any ? glm::max(hi, p) : p;
      any = true;
    }
  }
  glm::vec3 d = hi - lo;
  // One box round all the parts, so the hollow of a bowl counts towards its volume.
  return any ? d.x * d.y * d.z : 0.0f;
}

}  // namespace engine
