// The 2D physics world's step: the bodies in and out of Box2D, and their interpolation between steps.

#include "engine/physics2d/physics2d_state.h"

namespace engine {

// ---------------------------------------------------------------- stepping

void Physics2DWorld::SyncBodyFromTransform(Rigidbody2D& rb) {
  // Without a Box2D body there is nothing to move.
  if (!rb.body_) return;
  const Transform& t = rb.transform();
  glm::vec2 p = WorldXY(t);
  float angle = ZAngle(t.rotation());
  // The comparison is exact, so any difference from the recorded pose counts as a move by game
  // code. An equal pose returns early and does not wake a sleeping body.
  if (p == rb.syncedPosition_ && angle == rb.syncedAngle_) return;
  rb.body_->SetTransform(ToB2(p), angle);
  rb.body_->SetAwake(true);
  // Both records take the new pose: the synced one so the next call sees no further move, the body
  // one so the write-back after the step compares against it.
  rb.syncedPosition_ = p;
  rb.syncedAngle_ = angle;
  rb.bodyPosition_ = p;
  rb.bodyAngle_ = angle;
  if (rb.freezeJoint_) rb.ApplyConstraints();
}

void Physics2DWorld::FixedStep() {
  Impl& m = *impl_;
  float dt = engine_.time().fixedDeltaTime;
  // This also guards the divisions by dt below.
  if (dt <= 0.0f) return;

  // 1. Game code's moves into Box2D.
  for (std::size_t i = 0; i < m.bodies.size(); ++i) {
    Rigidbody2D& rb = *m.bodies[i];
    // This has to run before the sync: an interpolated object still shows its drawn pose, which
    // the sync would take for a move and teleport the body to.
    RestoreStepPose(rb);
    SyncBodyFromTransform(rb);
    // Taken after the sync, so a teleported body is interpolated from its new place and not across
    // the gap.
    rb.previousPosition_ = rb.bodyPosition_;
    rb.previousAngle_ = rb.bodyAngle_;
    b2Body* body = rb.body_;
    if (!rb.hasMoveTarget_ && !rb.hasRotationTarget_) continue;
    if (body->GetType() == b2_staticBody) {
      rb.hasMoveTarget_ = rb.hasRotationTarget_ = false;
    } else {
      // A target is reached by speed: from x = 2 to x = 3 with dt = 0.02 the body moves at 50
      // units per second for this one step. Its own velocity is saved here and put back
      // afterwards.
      rb.restoreVelocity_ = true;
      rb.savedVelocity_ = ToGlm(body->GetLinearVelocity());
      rb.savedAngularVelocity_ = body->GetAngularVelocity();
      if (rb.hasMoveTarget_) body->SetLinearVelocity(ToB2((rb.moveTarget_ - ToGlm(body->GetPosition())) / dt));
      if (rb.hasRotationTarget_) body->SetAngularVelocity((rb.rotationTarget_ - body->GetAngle()) / dt);
    }
  }
  for (std::size_t i = 0; i < m.colliders.size(); ++i) m.colliders[i]->SyncFromTransform();
  for (std::size_t i = 0; i < m.joints.size(); ++i) m.joints[i]->TryBuild();

  // 2. The step.
  m.world.Step(dt, kVelocityIterations, kPositionIterations);

  // 3. Poses back into the transforms.
  for (std::size_t i = 0; i < m.bodies.size(); ++i) {
    Rigidbody2D& rb = *m.bodies[i];
    b2Body* body = rb.body_;
    if (rb.restoreVelocity_) {
      // A kinematic body lands exactly on its target (Box2D caps the distance of one step).
      if (body->GetType() == b2_kinematicBody) {
        b2Vec2 p = rb.hasMoveTarget_ ? ToB2(rb.moveTarget_) : body->GetPosition();
        float a = rb.hasRotationTarget_ ? rb.rotationTarget_ : body->GetAngle();
        body->SetTransform(p, a);
      }
      // Only the velocity that was replaced is restored; the other keeps what the step gave it.
      if (rb.hasMoveTarget_) body->SetLinearVelocity(ToB2(rb.savedVelocity_));
      if (rb.hasRotationTarget_) body->SetAngularVelocity(rb.savedAngularVelocity_);
      rb.restoreVelocity_ = false;
      rb.hasMoveTarget_ = false;
      rb.hasRotationTarget_ = false;
    }
    glm::vec2 p = ToGlm(body->GetPosition());
    float angle = body->GetAngle();
    if (p == rb.bodyPosition_ && angle == rb.bodyAngle_) continue;
    Transform& t = rb.transform();
    if (p != rb.bodyPosition_) t.SetPosition({p.x, p.y, t.position().z});
    if (angle != rb.bodyAngle_) t.SetRotation(glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
    rb.bodyPosition_ = p;
    rb.bodyAngle_ = angle;
    // Recorded after the writes, so the next sync does not mistake them for a move by game code.
    rb.CaptureSyncState();
  }

  // 4. Broken joints, then the contact messages.
  float invDt = 1.0f / dt;
  for (std::size_t i = 0; i < m.joints.size(); ++i) {
    Joint2D* j = m.joints[i];
    if (!j->joint_) continue;
    if (!std::isfinite(j->breakForce_) && !std::isfinite(j->breakTorque_)) continue;
    // The inverse time step turns the joint's impulse into a force: 0.5 at dt = 0.02 gives 25. If
    // only one limit is finite, the infinite one is never exceeded.
    float force = j->joint_->GetReactionForce(invDt).Length();
    float torque = std::abs(j->joint_->GetReactionTorque(invDt));
    if (force > j->breakForce_ || torque > j->breakTorque_) {
      j->DestroyJoint();
      j->broken_ = true;
      m.broken.push_back(j);
    }
  }
  if (!m.broken.empty()) {
    // Handlers run from a list of their own, outside the loop over the joints, because they may
    // add or remove joints. The weak pointers let a joint that an earlier handler destroyed be
    // skipped.
    std::vector<Weak<Joint2D>> broken = std::move(m.broken);
    m.broken.clear();
    for (const Weak<Joint2D>& w : broken) {
      Joint2D* j = w.get();
      if (!j) continue;
      ForEachHandler<IJointBreakHandler2D>(&j->gameObject(), [j](IJointBreakHandler2D* h) { h->OnJointBreak2D(j); });
      engine_.Destroy(j);
    }
  }
  // Dispatched last, so contact handlers find the transforms at their new poses.
  m.Dispatch();
}

// ---------------------------------------------------------------- interpolation

void Physics2DWorld::RestoreStepPose(Rigidbody2D& rb) {
  if (!rb.drawnBetween_) return;
  rb.drawnBetween_ = false;
  Transform& t = rb.transform();
  // Game code moved the object since it was drawn in between: that move wins (a teleport).
  if (WorldXY(t) != rb.drawnPosition_ || ZAngle(t.rotation()) != rb.drawnAngle_) return;
  t.SetPosition({rb.bodyPosition_.x, rb.bodyPosition_.y, t.position().z});
  t.SetRotation(glm::angleAxis(rb.bodyAngle_, glm::vec3(0.0f, 0.0f, 1.0f)));
  rb.CaptureSyncState();
}

void Physics2DWorld::Interpolate() {
  Impl& m = *impl_;
  const TimeState& time = engine_.time();
  if (time.fixedDeltaTime <= 0.0f) return;
  // At fixedTime 1.0, time 1.005 and a step of 0.02, alpha is 0.25: a body that went from x = 2 to
  // x = 4 is drawn at 2.5. The clamp rules out drawing past the last step pose.
  float alpha = static_cast<float>((time.time - time.fixedTime) / time.fixedDeltaTime);
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  for (std::size_t i = 0; i < m.bodies.size(); ++i) {
    Rigidbody2D& rb = *m.bodies[i];
    if (rb.interpolation_ != RigidbodyInterpolation2D::Interpolate || !rb.body_) continue;
    // Several frames can fall between two steps. Without undoing the previous drawn pose, the
    // check below would take it for a move by game code.
    RestoreStepPose(rb);
    Transform& t = rb.transform();
    // Moved by game code since the last step: leave it for the next step to pick up.
    if (WorldXY(t) != rb.syncedPosition_ || ZAngle(t.rotation()) != rb.syncedAngle_) continue;
    glm::vec2 p = rb.previousPosition_ + (rb.bodyPosition_ - rb.previousPosition_) * alpha;
    float a = rb.previousAngle_ + (rb.bodyAngle_ - rb.previousAngle_) * alpha;
    t.SetPosition({p.x, p.y, t.position().z});
    t.SetRotation(glm::angleAxis(a, glm::vec3(0.0f, 0.0f, 1.0f)));
    rb.drawnBetween_ = true;
    // Read back from the transform instead of copying p and a: the angle passes through a
    // quaternion and may be rounded, and RestoreStepPose compares exactly.
    rb.drawnPosition_ = WorldXY(t);
    rb.drawnAngle_ = ZAngle(t.rotation());
  }
}

}  // namespace engine
