/*
 * Ties the physics world to the engine and keeps the lists of bodies, colliders and joints that
 * each step walks. Construction registers the step, the interpolation and a pointer raycaster, and
 * destruction takes them out again. Adding a body creates its Box2D counterpart from the
 * component's stored settings, then rebuilds the colliders below it that change owner; removing it
 * hands those colliders on. Joints are tried again whenever a body appears, so components may be
 * added in any order.
 */
#include "engine/physics2d/physics2d_state.h"

namespace engine {

// ---------------------------------------------------------------- module

Physics2DWorld::Physics2DWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {
  systemId_ = engine.AddSystem(Phase::FixedStep, [this] { FixedStep(); });
  interpolateId_ = engine.AddSystem(Phase::PostLate, [this] { Interpolate(); });
  raycasterId_ = engine.GetModule<Raycasters>().Add(
      kPhysics2DRaycasterPriority, [this](glm::vec2 screen, std::vector<RaycastResult>& out) {
        Raycasters* casters = engine_.FindModule<Raycasters>();
        // Without a ray for this screen point the caster adds no results.
        std::optional<Ray> ray = casters ? casters->ScreenPointToRay(screen) : std::nullopt;
        if (!ray) return;
        // One scratch list is reused for every pointer query to spare an allocation.
        std::vector<RaycastHit2D>& hits = impl_->rayScratch;
        GetRayIntersectionAll(*ray, Physics2D::Infinity, Physics2D::DefaultRaycastLayers, hits);
        for (const RaycastHit2D& h : hits) {
          RaycastResult r;
          r.gameObject = &h.collider->gameObject();
          r.distance = h.distance;
          // The distance is the one at which the ray reaches the object's z, so this point lies on
          // the object's plane and not at z = 0.
          r.worldPosition = ray->GetPoint(h.distance);
          r.screenPosition = screen;
          r.sortingOrder = 0;
          r.layer = h.collider->layer();
          r.module = "Physics2D";
          out.push_back(std::move(r));
        }
      });
}

Physics2DWorld::~Physics2DWorld() {
  // The registered callbacks capture this, so they must be gone before the world is. The raycaster
  // list may already have been destroyed, hence the lookup that can come back empty.
  engine_.RemoveSystem(systemId_);
  engine_.RemoveSystem(interpolateId_);
  if (Raycasters* casters = engine_.FindModule<Raycasters>()) casters->Remove(raycasterId_);
}

b2World& Physics2DWorld::world() { return impl_->world; }
b2Body* Physics2DWorld::anchorBody() { return impl_->anchor; }
int Physics2DWorld::bodyCount() const { return impl_->world.GetBodyCount(); }

glm::vec2 Physics2DWorld::gravity() const { return ToGlm(impl_->world.GetGravity()); }
void Physics2DWorld::SetGravity(glm::vec2 gravity) {
  impl_->world.SetGravity(ToB2(gravity));
  // Sleeping bodies would not notice the change.
  for (Rigidbody2D* rb : impl_->bodies) {
    if (rb->body_) rb->body_->SetAwake(true);
  }
}

// ---------------------------------------------------------------- registry

void Physics2DWorld::AddBody(Rigidbody2D* rb) {
  Impl& m = *impl_;
  Transform& t = rb->transform();
  glm::vec2 p = WorldXY(t);
  float angle = ZAngle(t.rotation());
  b2BodyDef def;
  def.type = rb->type_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
             : rb->type_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                       : b2_staticBody;
  def.position = ToB2(p);
  def.angle = angle;
  def.linearVelocity = ToB2(rb->velocity_);
  // The component holds degrees per second and Box2D wants radians: 90 becomes about 1.571.
  def.angularVelocity = rb->angularVelocity_ * kDegToRad;
  def.linearDamping = rb->drag_;
  def.angularDamping = rb->angularDrag_;
  def.gravityScale = rb->gravityScale_;
  def.fixedRotation = rb->freezeRotation();
  def.enabled = rb->simulated_;
  def.bullet = rb->collisionDetection_ == CollisionDetectionMode2D::Continuous;
  // Leads from a Box2D body back to its component, so the component must not go away before
  // RemoveBody has run.
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(rb);
  rb->body_ = m.world.CreateBody(&def);
  // The stored velocity has been handed to the body, which holds it from here on.
  rb->velocity_ = glm::vec2(0.0f);
  rb->angularVelocity_ = 0.0f;
  rb->bodyPosition_ = p;
  rb->bodyAngle_ = angle;
  // All pose records start out equal, so the first step sees no move by game code and
  // interpolation has no jump to blend.
  rb->syncedPosition_ = p;
  rb->syncedAngle_ = angle;
  rb->previousPosition_ = p;
  rb->previousAngle_ = angle;
  rb->drawnBetween_ = false;
  m.bodies.push_back(rb);

  // Colliders below that now belong to this body instead of another one (or none).
  for (Collider2D* c : rb->gameObject().GetComponentsInChildren<Collider2D>()) {
    if (c->inWorld_ && c->FindRigidbody() != c->attached_) c->Build();
  }
  // Mass follows the collider rebuild because Box2D recomputes a body's mass data when a fixture
  // with density is added.
  rb->ApplyMass();
  rb->ApplyConstraints();
  for (std::size_t i = 0; i < m.joints.size(); ++i) m.joints[i]->TryBuild();
}

void Physics2DWorld::RemoveBody(Rigidbody2D* rb) {
  Impl& m = *impl_;
  // A second removal does nothing.
  if (!rb->body_) return;
  if (rb->freezeJoint_) {
    m.world.DestroyJoint(rb->freezeJoint_);
    rb->freezeJoint_ = nullptr;
  }
  // A copy, since the list is needed again at the end, after the shapes are gone.
  std::vector<Collider2D*> detached = rb->colliders_;
  for (Collider2D* c : detached) c->DestroyShapes();
  b2Body* body = rb->body_;
  // Cleared before the destruction, so code reached from the joint callbacks finds no body to use.
  rb->body_ = nullptr;
  m.world.DestroyBody(body);  // its joints say goodbye
  m.bodies.erase(std::remove(m.bodies.begin(), m.bodies.end(), rb), m.bodies.end());
  rb->velocity_ = glm::vec2(0.0f);
  rb->angularVelocity_ = 0.0f;
  rb->hasMoveTarget_ = false;
  rb->hasRotationTarget_ = false;
  rb->restoreVelocity_ = false;
  // Colliders that stay in the world move to the next body up, or become static.
  for (Collider2D* c : detached) {
    // Colliders that are disabled or about to be destroyed get no new shapes.
    if (c->inWorld_ && c->isActiveAndEnabled() && !c->destroyRequested()) c->Build();
  }
}

void Physics2DWorld::AddCollider(Collider2D* c) {
  impl_->colliders.push_back(c);
  c->inWorld_ = true;
  c->Build();
}

void Physics2DWorld::RemoveCollider(Collider2D* c) {
  // Ignored pairs are left in place here; only ForgetCollider drops them.
  c->DestroyShapes();
  c->inWorld_ = false;
  auto& list = impl_->colliders;
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

void Physics2DWorld::ForgetCollider(Collider2D* c) {
  auto& ignored = impl_->ignored;
  if (ignored.empty()) return;
  // Pairs are stored by id key, and the collider can be on either side of one. erase returns the
  // next entry, which keeps the loop valid while it deletes.
  std::uint64_t k = IdKey(c->id());
  for (auto it = ignored.begin(); it != ignored.end();) {
    it = (it->first == k || it->second == k) ? ignored.erase(it) : std::next(it);
  }
}

void Physics2DWorld::AddJoint(Joint2D* j) {
  impl_->joints.push_back(j);
  j->inWorld_ = true;
  // If the joint cannot be built yet, AddBody and each step call this again.
  j->TryBuild();
}

void Physics2DWorld::RemoveJoint(Joint2D* j) {
  j->DestroyJoint();
  j->inWorld_ = false;
  auto& list = impl_->joints;
  list.erase(std::remove(list.begin(), list.end(), j), list.end());
}

}  // namespace engine
