// The 3D physics world's step: the bodies in and out of Bullet, interpolation, and the contacts
// turned into collision and trigger events.

#include "engine/physics3d/world_types.h"

namespace engine {

// ---------------------------------------------------------------- the step

void Physics3DWorld::Step(float dt) {
  // Events go out while inStep_ is set, so a handler that calls Step gets an immediate return. The
  // negated test also turns away a NaN dt.
  if (inStep_ || !(dt > 0.0f)) return;
  inStep_ = true;
  SyncIn(dt);
  impl_->world.stepSimulation(dt, 0);  // one Bullet step of exactly dt
  SyncOut();
  CollectContacts();
  inStep_ = false;
}

// Undoes the pose Interpolate wrote for drawing, so that game moves can be told from drawn ones
// and the step starts from the simulated pose.
void Physics3DWorld::RestoreStepPose(Rigidbody* b) {
  if (!b->drawnBetween_) return;
  b->drawnBetween_ = false;
  Transform& tr = b->transform();
  // Game code moved the object since it was drawn in between: that move wins (a teleport).
  if (tr.position() != b->drawnPosition_ || tr.rotation() != b->drawnRotation_) return;
  tr.SetPosition(b->lastPosition_);
  tr.SetRotation(b->lastRotation_);
  // Read back instead of reusing the values just set, because later checks compare exactly with
  // what the transform returns.
  b->lastPosition_ = tr.position();
  b->lastRotation_ = tr.rotation();
}

void Physics3DWorld::Interpolate() {
  const TimeState& time = engine_.time();
  if (time.fixedDeltaTime <= 0.0f) return;
  // How far time has run past the last step: fixedTime 2.00, step 0.02 and time 2.015 give 0.75.
  // The drawing thus trails the simulation by up to one step.
  float alpha = std::clamp(static_cast<float>((time.time - time.fixedTime) / time.fixedDeltaTime), 0.0f, 1.0f);
  for (Rigidbody* b : bodies_) {
    if (b->interpolation_ != RigidbodyInterpolation::Interpolate || !b->inWorld_) continue;
    // Without this, the pose drawn last frame would fail the comparison below and look like a move
    // by game code.
    RestoreStepPose(b);
    Transform& tr = b->transform();
    // Moved by game code since the last step: left for the next step to pick up.
    if (tr.position() != b->lastPosition_ || tr.rotation() != b->lastRotation_) continue;
    if (b->previousPosition_ == b->lastPosition_ && b->previousRotation_ == b->lastRotation_) continue;
    tr.SetPosition(glm::mix(b->previousPosition_, b->lastPosition_, alpha));
    tr.SetRotation(glm::slerp(b->previousRotation_, b->lastRotation_, alpha));
    b->drawnBetween_ = true;
    b->drawnPosition_ = tr.position();
    b->drawnRotation_ = tr.rotation();
  }
}

void Physics3DWorld::SyncIn(float dt) {
  BuildJoints();
  // Comes before the collider loop, which measures child offsets and places objects from these
  // transforms.
  for (Rigidbody* b : bodies_) RestoreStepPose(b);

  // Colliders: layer changes, scale changes, moved static colliders and triggers, moved children.
  auto& rebuild = impl_->rebuild;
  rebuild.clear();
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Collider* c = colliders_[i];
    if (c->layer() != c->lastLayer_) {
      c->lastLayer_ = c->layer();
      RefreshPairsOf(c);
    }
    if (c->transform().lossyScale() != c->builtScale_) {
      ColliderShapeChanged(c);
      continue;
    }
    // A collider with its own Bullet object can simply be placed. A solid on a child object is
    // part of the body's shape, so a new offset from the body calls for a rebuild.
    if (c->object_) {
      PlaceOwnObject(c, false);
    } else if (Rigidbody* b = c->body_; b && &c->gameObject() != &b->gameObject()) {
      glm::vec3 bp = b->transform().position();
      glm::quat inv = glm::conjugate(b->transform().rotation());
      // The collider's centre in the body's space: with an unrotated body at (10, 0, 0), a centre
      // at (12, 0, 0) gives (2, 0, 0).
      glm::vec3 offset = inv * (c->transform().TransformPoint(c->LocalCenter()) - bp);
      glm::quat rotation = inv * c->transform().rotation();
      // Float precision falls with distance from the origin, so the tolerance grows with it:
      // 0.0001 at the origin, about 0.1 at 1000 units.
      float tolerance = 1e-4f * (1.0f + glm::length(bp));
      bool moved = glm::length(offset - c->bodyOffset_) > tolerance ||
                   std::abs(glm::dot(rotation, c->bodyRotation_)) < 1.0f - 1e-6f;
      if (moved && std::find(rebuild.begin(), rebuild.end(), b) == rebuild.end()) rebuild.push_back(b);
    }
  }
  for (Rigidbody* b : rebuild) RebuildBody(b);

  // Bodies: teleports by game code, move targets, kinematic motion.
  for (Rigidbody* b : bodies_) {
    btRigidBody* rb = b->body_.get();
    if (b->dampingDt_ != dt) b->ApplyDamping(dt);
    glm::vec3 p = b->transform().position();
    glm::quat q = b->transform().rotation();
    bool moved = p != b->lastPosition_ || q != b->lastRotation_;
    bool moveCall = b->hasMovePosition_ || b->hasMoveRotation_;
    if (b->hasMovePosition_) p = b->movePosition_;
    if (b->hasMoveRotation_) q = b->moveRotation_;
    b->hasMovePosition_ = b->hasMoveRotation_ = false;
    b->movedThisStep_ = moveCall;
    if (moved || moveCall) {
      // Bullet places a body by its centre of mass, so that offset is applied here and taken off
      // again in SyncOut.
      btTransform t = ToBt(p, q) * ToBt(b->comPosition_, b->comRotation_);
      if (b->isKinematic_) {
        rb->setWorldTransform(t);  // Bullet takes the velocity from the previous pose
      } else {
        WakeAround(rb);
        rb->setWorldTransform(t);
        rb->setInterpolationWorldTransform(t);
        rb->activate(true);
        impl_->world.updateSingleAabb(rb);
      }
      // After a teleport the new pose becomes the last one, so Interpolate does not glide across
      // the gap. With a move target the old pose stays, and the drawing runs from it to the pose
      // SyncOut reads back.
      if (!moveCall) {
        b->lastPosition_ = p;
        b->lastRotation_ = q;
      }
    }
    if (!b->isKinematic_) b->ClampAngularVelocity();
    // Kept for Enter events, because the solver will have changed the velocity by the time they
    // are delivered.
    b->preStepVelocity_ = ToGlm(rb->getLinearVelocity());
    b->previousPosition_ = b->lastPosition_;
    b->previousRotation_ = b->lastRotation_;
  }

  for (Joint* j : joints_) {
    if (j->constraint_) j->BeforeStep();
  }
}

void Physics3DWorld::SyncOut() {
  aabbsStale_ = true;
  for (Rigidbody* b : bodies_) {
    btRigidBody* rb = b->body_.get();
    // A body that has just fallen asleep is written once more, so its final pose is not lost. This
    // reads wasActive_ from the step before, so it must come before the next line.
    bool write = b->isKinematic_ ? b->movedThisStep_ : (rb->isActive() || b->wasActive_);
    b->wasActive_ = !b->isKinematic_ && rb->isActive();
    if (!write) continue;
    btTransform t = rb->getWorldTransform();
    if (!IsIdentity(b->comPosition_, b->comRotation_)) t = t * ToBt(b->comPosition_, b->comRotation_).inverse();
    Transform& tr = b->transform();
    tr.SetPosition(ToGlm(t.getOrigin()));
    tr.SetRotation(ToGlm(t.getRotation()));
    b->lastPosition_ = tr.position();
    b->lastRotation_ = tr.rotation();
    if (!b->isKinematic_) b->ClampAngularVelocity();
  }
  // Triggers riding on bodies follow them now, so queries after the step see them in place.
  for (Collider* c : colliders_) {
    if (c->object_ && c->body_) PlaceOwnObject(c, false);
  }
  for (Joint* j : joints_) {
    // Bullet disables a constraint whose breaking threshold was exceeded, which is how a break is
    // noticed here.
    if (j->constraint_ && !j->constraint_->isEnabled()) {
      DropConstraint(j);
      j->broken_ = true;
      Log::Info("Joint on '", j->name(), "' broke");
      engine_.Destroy(j);
    }
  }
}


// ---------------------------------------------------------------- contacts

void Physics3DWorld::CollectContacts() {
  Impl& m = *impl_;
  m.records.clear();
  m.points.clear();
  int manifolds = m.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = m.dispatcher.getManifoldByIndexInternal(i);
    if (manifold->getNumContacts() == 0) continue;
    // Every manifold is between two colliders: compound shapes keep one per child.
    const btManifoldPoint& p = manifold->getContactPoint(0);
    Collider* c0 = ColliderAt(manifold->getBody0(), p.m_index0);
    Collider* c1 = ColliderAt(manifold->getBody1(), p.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    std::uint64_t k0 = KeyOf(c0), k1 = KeyOf(c1);
    ContactRecord r{k0, k1, static_cast<std::uint32_t>(m.records.size()), c0, c1, manifold, false};
    // The smaller key goes first, so a pair looks the same whichever order Bullet used: keys 9 and
    // 4 become 4 and 9, with flipped set.
    if (k1 < k0) r = {k1, k0, r.seq, c1, c0, manifold, true};
    m.records.push_back(r);
  }
  std::sort(m.records.begin(), m.records.end(), [](const ContactRecord& x, const ContactRecord& y) {
    if (x.keyA != y.keyA) return x.keyA < y.keyA;
    if (x.keyB != y.keyB) return x.keyB < y.keyB;
    return x.seq < y.seq;
  });

  m.current.clear();
  // Each pass turns one run of equal keys into a pair: (1,2), (1,2), (1,5) gives a pair from
  // records 0 and 1, then one from record 2.
  for (std::size_t i = 0; i < m.records.size();) {
    const ContactRecord& head = m.records[i];
    std::size_t j = i;
    while (j < m.records.size() && m.records[j].keyA == head.keyA && m.records[j].keyB == head.keyB) ++j;
    Pair pair;
    pair.keyA = head.keyA;
    pair.keyB = head.keyB;
    pair.a = head.a;
    pair.b = head.b;
    pair.trigger = head.a->isTrigger_ || head.b->isTrigger_;
    pair.first = static_cast<std::uint32_t>(m.points.size());
    // Contact points are copied now (manifolds may go while callbacks run), for listeners only.
    if (!pair.trigger && (Impl::SideListens(head.a, head.a->body_, false) || Impl::SideListens(head.b, head.b->body_, false))) {
      for (std::size_t k = i; k < j; ++k) {
        const ContactRecord& r = m.records[k];
        for (int n = 0; n < r.manifold->getNumContacts(); ++n) {
          const btManifoldPoint& p = r.manifold->getContactPoint(n);
          glm::vec3 normal = ToGlm(p.m_normalWorldOnB);  // from the second body towards the first
          // After the flip, stored normals point towards the pair's a, which Deliver relies on for
          // its sign.
          m.points.push_back({ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                              r.flipped ? -normal : normal, p.getDistance(), p.getAppliedImpulse()});
        }
      }
    }
    pair.count = static_cast<std::uint32_t>(m.points.size()) - pair.first;
    m.current.push_back(pair);
    i = j;
  }

  // Enter for new pairs, Stay for old ones, Exit for pairs that no longer touch.
  auto less = [](const Pair& x, const Pair& y) { return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB; };
  // The bodies are noted when the event is made, so an Exit still goes to the body the collider
  // had then, even if a handler changes it first.
  auto event = [](Event::Phase phase, const Pair& pair) {
    Event e{phase, pair, {}, {}};
    if (Collider* a = pair.a.get()) e.bodyA = a->body_;
    if (Collider* b = pair.b.get()) e.bodyB = b->body_;
    return e;
  };
  std::size_t i = 0, j = 0;
  // Merges two lists sorted by the same keys: current A, C against previous A, B yields Stay A,
  // Exit B, Enter C.
  while (i < m.current.size() || j < m.previous.size()) {
    if (j == m.previous.size() || (i < m.current.size() && less(m.current[i], m.previous[j]))) {
      m.events.push_back(event(Event::Enter, m.current[i++]));
    } else if (i == m.current.size() || less(m.previous[j], m.current[i])) {
      Pair gone = m.previous[j++];
      // The old range refers to points that have since been cleared.
      gone.count = 0;
      m.events.push_back(event(Event::Exit, gone));
    } else {
      m.events.push_back(event(Event::Stay, m.current[i++]));
      ++j;
    }
  }
  // Swapped before the flush so that a DropPairsOf call from a handler works on this step's pairs.
  m.previous.swap(m.current);
  FlushEvents();
}

// Sends Exit for the collider's pairs at once and removes them, so the next step does not report
// them a second time.
void Physics3DWorld::DropPairsOf(const Collider* c) {
  Impl& m = *impl_;
  std::uint64_t key = KeyOf(c);
  auto& pairs = m.previous;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i].keyA == key || pairs[i].keyB == key) {
      Pair gone = pairs[i];
      gone.count = 0;
      Event e{Event::Exit, gone, {}, {}};
      if (Collider* a = gone.a.get()) e.bodyA = a->body_;
      if (Collider* b = gone.b.get()) e.bodyB = b->body_;
      m.events.push_back(e);
    } else {
      // Closes the gaps without changing the order, which the merge in CollectContacts depends on.
      pairs[kept++] = pairs[i];
    }
  }
  pairs.resize(kept);
  FlushEvents();
}

void Physics3DWorld::FlushEvents() {
  Impl& m = *impl_;
  if (m.dispatching) return;  // the running flush picks the new events up
  m.dispatching = true;
  // The size is read on each pass, so events added by handlers are delivered in the same flush.
  for (std::size_t i = 0; i < m.events.size(); ++i) {
    Event e = m.events[i];  // a copy: handlers may add events
    Deliver(e);
  }
  m.events.clear();
  m.dispatching = false;
}

namespace {

// Calls fn on every active and enabled component of the object that implements H.
template <typename H, typename Fn>
void SendTo(GameObject* object, Fn&& fn) {
  if (!object) return;
  Weak<GameObject> alive(object);
  // A handler may add components or destroy the object, so the size and the weak reference are
  // checked again before each component.
  for (std::size_t i = 0; alive && i < object->components().size(); ++i) {
    Component* c = object->components()[i].get();
    if (!c->isActiveAndEnabled() || c->destroyRequested()) continue;
    if (auto* h = dynamic_cast<H*>(c)) fn(*h);
  }
}

}  // namespace

void Physics3DWorld::Deliver(const Event& e) {
  Collider* a = e.pair.a.get();
  Collider* b = e.pair.b.get();
  if (!a || !b) return;
  // An unregistered collider still gets its Exit, but a pending Enter or Stay is dropped.
  if (e.phase != Event::Exit && (!a->registered_ || !b->registered_)) return;

  // The objects one side's callbacks go to: the collider's and its body's.
  auto targets = [](Collider* c, Rigidbody* body, GameObject*& first, GameObject*& second) {
    first = &c->gameObject();
    second = body ? &body->gameObject() : nullptr;
    // With the body on the collider's own object, handlers there would otherwise be called twice.
    if (second == first) second = nullptr;
  };
  Rigidbody* bodyA = e.bodyA.get();
  Rigidbody* bodyB = e.bodyB.get();

  if (e.pair.trigger) {
    auto send = [&](Collider* self, Rigidbody* selfBody, Collider* other) {
      if (!Impl::SideListens(self, selfBody, true)) return;
      GameObject* g1;
      GameObject* g2;
      targets(self, selfBody, g1, g2);
      for (GameObject* g : {g1, g2}) {
        SendTo<ITriggerHandler>(g, [&](ITriggerHandler& h) {
          switch (e.phase) {
            case Event::Enter: h.OnTriggerEnter(other); break;
            case Event::Stay: h.OnTriggerStay(other); break;
            case Event::Exit: h.OnTriggerExit(other); break;
          }
        });
      }
    };
    send(a, bodyA, b);
    send(b, bodyB, a);
    return;
  }

  auto velocityOf = [&](Rigidbody* body) {
    if (!body || !body->inWorld_) return glm::vec3(0.0f);
    // By now the solver has taken the impact out: a ball that fell at 5 may be at rest, so Enter
    // uses the velocity saved in SyncIn.
    if (e.phase == Event::Enter && !body->isKinematic_) return body->preStepVelocity_;
    return ToGlm(body->body_->getLinearVelocity());
  };
  auto send = [&](Collider* self, Rigidbody* selfBody, Collider* other, Rigidbody* otherBody, float sign) {
    if (!Impl::SideListens(self, selfBody, false)) return;
    // One shared object is refilled for each side, so a handler that keeps the reference would
    // later read another collision.
    Collision& c = impl_->scratch;
    c.collider = other;
    c.rigidbody = otherBody;
    c.gameObject = &other->gameObject();
    c.transform = otherBody ? &otherBody->transform() : &other->transform();
    c.contacts.clear();
    c.impulse = glm::vec3(0.0f);
    for (std::uint32_t k = 0; k < e.pair.count; ++k) {
      const Impl::PointData& r = impl_->points[e.pair.first + k];
      // Turns the normal towards the side being told.
      glm::vec3 normal = r.normal * sign;
      c.contacts.push_back({r.point, normal, r.separation, self, other});
      c.impulse += normal * r.impulse;
    }
    c.relativeVelocity = velocityOf(otherBody) - velocityOf(selfBody);
    GameObject* g1;
    GameObject* g2;
    targets(self, selfBody, g1, g2);
    for (GameObject* g : {g1, g2}) {
      SendTo<ICollisionHandler>(g, [&](ICollisionHandler& h) {
        switch (e.phase) {
          case Event::Enter: h.OnCollisionEnter(c); break;
          case Event::Stay: h.OnCollisionStay(c); break;
          case Event::Exit: h.OnCollisionExit(c); break;
        }
      });
    }
  };
  send(a, bodyA, b, bodyB, 1.0f);
  send(b, bodyB, a, bodyA, -1.0f);
}

}  // namespace engine
