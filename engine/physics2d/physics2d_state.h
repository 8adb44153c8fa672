#pragma once
// The 2D physics world's state (its Box2D world, the records of colliders, bodies and joints, the
// contact pairs and events) and small helpers. Internal to the physics library: the module and
// registry (physics2d_world.cpp), the step (physics2d_step.cpp) and the queries
// (physics2d_queries.cpp) share it.

#include "engine/physics2d/physics2d_world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>

#include <box2d/box2d.h>

#include "engine/core/log.h"
#include "engine/physics2d/box2d_convert.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joint2d.h"
#include "engine/physics2d/rigidbody2d.h"


namespace engine {

using namespace physics2d_detail;

namespace world2d_detail {

inline constexpr float kUnboundedRay = 1.0e5f;  // the length of a ray cast without a distance
inline constexpr int kPhysics2DRaycasterPriority = 200;

inline std::uint64_t IdKey(ObjectId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; }

inline bool LayerInMask(int layer, int mask) {
  return layer >= 0 && layer < Physics2DWorld::kLayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

inline bool ValidLayer(int layer) { return layer >= 0 && layer < Physics2DWorld::kLayerCount; }

struct PairKey {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  friend bool operator==(const PairKey&, const PairKey&) = default;
};

struct PairKeyHash {
  std::size_t operator()(const PairKey& k) const {
    return std::hash<std::uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ (k.b + 0x632BE59BD9B4E019ull));
  }
};

// Two colliders that touch, with the Box2D contacts between their shapes (several when either
// collider has several shapes). `a` has the smaller key.
struct Pair {
  Collider2D* a = nullptr;
  Collider2D* b = nullptr;
  bool trigger = false;
  bool fresh = false;  // began in the current step: no Stay yet
  std::vector<b2Contact*> contacts;
};

struct ContactEvent {
  enum class Kind : std::uint8_t { Enter, Exit };
  Kind kind = Kind::Enter;
  bool trigger = false;
  Weak<Collider2D> a, b;
  Weak<Rigidbody2D> rbA, rbB;
  int pointCount = 0;
  std::array<glm::vec2, b2_maxManifoldPoints> points{};
  std::array<float, b2_maxManifoldPoints> separations{};
  glm::vec2 normal{0.0f};  // from a towards b
  glm::vec2 velocityA{0.0f}, velocityB{0.0f};
};

inline glm::vec2 VelocityOf(const b2Body* body) { return body ? ToGlm(body->GetLinearVelocity()) : glm::vec2(0.0f); }

// Calls fn on every active and enabled component of g that implements I. Components added by a
// handler are seen too; nothing is destroyed before the end of the frame.
template <typename I, typename Fn>
inline void ForEachHandler(GameObject* g, Fn&& fn) {
  if (!g) return;
  const auto& list = g->components();
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i].get();
    if (!c || c->destroyRequested() || !c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<I*>(c)) fn(h);
  }
}

template <typename I>
inline bool HasHandler(GameObject* g) {
  if (!g) return false;
  for (const auto& c : g->components()) {
    if (!c->destroyRequested() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
  }
  return false;
}

// The objects that hear about a collider's contacts: its own and its body's (when different).
struct Receivers {
  GameObject* object = nullptr;
  GameObject* bodyObject = nullptr;
  Receivers(Collider2D* c, Rigidbody2D* rb) {
    if (!c) return;
    object = &c->gameObject();
    if (rb && &rb->gameObject() != object) bodyObject = &rb->gameObject();
  }
  template <typename I>
  bool Any() const { return HasHandler<I>(object) || HasHandler<I>(bodyObject); }
  template <typename I, typename Fn>
  void Send(Fn&& fn) const {
    ForEachHandler<I>(object, fn);
    ForEachHandler<I>(bodyObject, fn);
  }
};

// Collects ray hits: the nearest one, or the nearest per collider.
class RayCollector : public b2RayCastCallback {
 public:
  RayCollector(int mask, float length, std::vector<RaycastHit2D>* all) : mask_(mask), length_(length), all_(all) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = ColliderOf(f);
    if (!c || !LayerInMask(c->layer(), mask_)) return -1.0f;
    RaycastHit2D hit;
    hit.collider = c;
    hit.point = ToGlm(point);
    hit.normal = ToGlm(normal);
    hit.distance = fraction * length_;
    hit.fraction = fraction;
    hit.rigidbody = c->attachedRigidbody();
    hit.transform = &c->transform();
    if (!all_) {
      if (!best || fraction < best.fraction) best = hit;
      return fraction;
    }
    for (RaycastHit2D& h : *all_) {
      if (h.collider == c) {
        if (fraction < h.fraction) h = hit;
        return 1.0f;
      }
    }
    all_->push_back(hit);
    return 1.0f;
  }
  RaycastHit2D best;

 private:
  int mask_;
  float length_;
  std::vector<RaycastHit2D>* all_;
};

// Collects colliders whose shapes contain a point or overlap a query shape.
class OverlapCollector : public b2QueryCallback {
 public:
  OverlapCollector(int mask, std::vector<Collider2D*>* all) : mask_(mask), all_(all) {}
  void SetPoint(b2Vec2 p) { point_ = p; shape_ = nullptr; }
  void SetShape(const b2Shape* shape, const b2Transform& xf) { shape_ = shape; xf_ = xf; }

  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = ColliderOf(f);
    if (!c || !LayerInMask(c->layer(), mask_)) return true;
    if (all_ && std::find(all_->begin(), all_->end(), c) != all_->end()) return true;
    if (!Hits(f)) return true;
    if (!all_) {
      first = c;
      return false;
    }
    all_->push_back(c);
    return true;
  }
  Collider2D* first = nullptr;

 private:
  bool Hits(b2Fixture* f) const {
    if (!shape_) return f->TestPoint(point_);
    const b2Shape* other = f->GetShape();
    for (int32 i = 0; i < other->GetChildCount(); ++i) {
      if (b2TestOverlap(shape_, 0, other, i, xf_, f->GetBody()->GetTransform())) return true;
    }
    return false;
  }
  int mask_;
  std::vector<Collider2D*>* all_;
  b2Vec2 point_{0.0f, 0.0f};
  const b2Shape* shape_ = nullptr;
  b2Transform xf_;
};

}  // namespace world2d_detail

using namespace world2d_detail;

// ---------------------------------------------------------------- state

struct Physics2DWorld::Impl : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
  explicit Impl(Physics2DWorld& o) : owner(o), world(b2Vec2(0.0f, -9.81f)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetDestructionListener(this);
    b2BodyDef def;
    def.type = b2_staticBody;
    anchor = world.CreateBody(&def);
    layerMasks.fill(0xFFFFFFFFu);
  }

  Physics2DWorld& owner;
  b2World world;
  b2Body* anchor = nullptr;
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  std::vector<Joint2D*> joints;

  std::unordered_map<PairKey, Pair, PairKeyHash> pairs;
  std::vector<ContactEvent> events;
  std::vector<ContactEvent> dispatching;
  std::vector<PairKey> stayKeys;
  std::vector<Weak<Joint2D>> broken;
  Collision2D collisionA, collisionB;

  std::array<std::uint32_t, kLayerCount> layerMasks{};
  std::set<std::pair<std::uint64_t, std::uint64_t>> ignored;

  std::uint64_t step = 0;  // numbers the dispatches, for the listener look-ups
  std::vector<Collider2D*> overlapScratch;
  std::vector<RaycastHit2D> rayScratch;

  // Orders the colliders of a contact by key; flipped when fixture A belongs to the second.
  static bool Order(b2Contact* c, Collider2D*& a, Collider2D*& b, PairKey& key) {
    a = ColliderOf(c->GetFixtureA());
    b = ColliderOf(c->GetFixtureB());
    if (!a || !b || a == b) return false;
    key = {IdKey(a->id()), IdKey(b->id())};
    if (key.a > key.b) {
      std::swap(key.a, key.b);
      std::swap(a, b);
    }
    return true;
  }

  ContactEvent MakeEvent(ContactEvent::Kind kind, const Pair& p, b2Contact* c) {
    ContactEvent ev;
    ev.kind = kind;
    ev.trigger = p.trigger;
    ev.a = p.a;
    ev.b = p.b;
    ev.rbA = p.a->attachedRigidbody();
    ev.rbB = p.b->attachedRigidbody();
    ev.velocityA = VelocityOf(p.a->currentBody());
    ev.velocityB = VelocityOf(p.b->currentBody());
    if (kind == ContactEvent::Kind::Enter && !p.trigger) {
      b2WorldManifold wm;
      c->GetWorldManifold(&wm);
      bool aIsFixtureA = ColliderOf(c->GetFixtureA()) == p.a;
      ev.normal = aIsFixtureA ? ToGlm(wm.normal) : -ToGlm(wm.normal);
      ev.pointCount = c->GetManifold()->pointCount;
      for (int i = 0; i < ev.pointCount; ++i) {
        ev.points[static_cast<std::size_t>(i)] = ToGlm(wm.points[i]);
        ev.separations[static_cast<std::size_t>(i)] = wm.separations[i];
      }
    }
    return ev;
  }

  // b2ContactListener: bookkeeping only; the messages go out after the step.
  void BeginContact(b2Contact* c) override {
    Collider2D *a, *b;
    PairKey key;
    if (!Order(c, a, b, key)) return;
    Pair& p = pairs[key];
    p.contacts.push_back(c);
    if (p.contacts.size() > 1) return;
    p.a = a;
    p.b = b;
    p.trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
    p.fresh = true;
    events.push_back(MakeEvent(ContactEvent::Kind::Enter, p, c));
  }

  void EndContact(b2Contact* c) override {
    Collider2D *a, *b;
    PairKey key;
    if (!Order(c, a, b, key)) return;
    auto it = pairs.find(key);
    if (it == pairs.end()) return;
    auto& list = it->second.contacts;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    if (!list.empty()) return;
    events.push_back(MakeEvent(ContactEvent::Kind::Exit, it->second, c));
    pairs.erase(it);
  }

  // b2ContactFilter
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b) return true;
    return owner.ShouldCollide(a, b);
  }

  // b2DestructionListener: joints go with a destroyed body.
  void SayGoodbye(b2Joint* joint) override {
    if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->joint_ = nullptr;
  }
  void SayGoodbye(b2Fixture*) override {}

  void FillCollision(Collision2D& out, Collider2D* self, Rigidbody2D* selfRb, Collider2D* other,
                     Rigidbody2D* otherRb) {
    out.collider = other;
    out.otherCollider = self;
    out.rigidbody = otherRb;
    out.otherRigidbody = selfRb;
    out.gameObject = other ? &other->gameObject() : nullptr;
    out.transform = other ? &other->transform() : nullptr;
    out.contacts.clear();
    out.relativeVelocity = glm::vec2(0.0f);
  }

  void DispatchEvent(const ContactEvent& ev) {
    bool enter = ev.kind == ContactEvent::Kind::Enter;
    if (ev.trigger) {
      auto send = [enter](Collider2D* self, Rigidbody2D* selfRb, Collider2D* other) {
        Receivers(self, selfRb).Send<ITriggerHandler2D>([&](ITriggerHandler2D* h) {
          if (enter) {
            h->OnTriggerEnter2D(other);
          } else {
            h->OnTriggerExit2D(other);
          }
        });
      };
      send(ev.a.get(), ev.rbA.get(), ev.b.get());
      send(ev.b.get(), ev.rbB.get(), ev.a.get());
      return;
    }
    auto send = [&](bool sideA) {
      Collider2D* self = sideA ? ev.a.get() : ev.b.get();
      Collider2D* other = sideA ? ev.b.get() : ev.a.get();
      Rigidbody2D* selfRb = sideA ? ev.rbA.get() : ev.rbB.get();
      Rigidbody2D* otherRb = sideA ? ev.rbB.get() : ev.rbA.get();
      Receivers to(self, selfRb);
      if (!to.Any<ICollisionHandler2D>()) return;
      Collision2D& col = sideA ? collisionA : collisionB;
      FillCollision(col, self, selfRb, other, otherRb);
      glm::vec2 normal = sideA ? -ev.normal : ev.normal;
      for (int i = 0; i < ev.pointCount; ++i) {
        auto k = static_cast<std::size_t>(i);
        col.contacts.push_back({ev.points[k], normal, ev.separations[k]});
      }
      col.relativeVelocity = sideA ? ev.velocityB - ev.velocityA : ev.velocityA - ev.velocityB;
      to.Send<ICollisionHandler2D>([&](ICollisionHandler2D* h) {
        if (enter) {
          h->OnCollisionEnter2D(col);
        } else {
          h->OnCollisionExit2D(col);
        }
      });
    };
    send(true);
    send(false);
  }

  void DispatchStay(const Pair& p) {
    Collider2D* a = p.a;
    Collider2D* b = p.b;
    Rigidbody2D* ra = a->attachedRigidbody();
    Rigidbody2D* rb = b->attachedRigidbody();
    Receivers toA(a, ra), toB(b, rb);
    if (p.trigger) {
      toA.Send<ITriggerHandler2D>([&](ITriggerHandler2D* h) { h->OnTriggerStay2D(b); });
      toB.Send<ITriggerHandler2D>([&](ITriggerHandler2D* h) { h->OnTriggerStay2D(a); });
      return;
    }
    bool wantA = toA.Any<ICollisionHandler2D>();
    bool wantB = toB.Any<ICollisionHandler2D>();
    if (!wantA && !wantB) return;
    // Both views are filled before any handler runs: a handler may end the contact.
    FillCollision(collisionA, a, ra, b, rb);
    FillCollision(collisionB, b, rb, a, ra);
    for (b2Contact* c : p.contacts) {
      if (!c->IsTouching()) continue;
      b2WorldManifold wm;
      c->GetWorldManifold(&wm);
      glm::vec2 normalAB = ColliderOf(c->GetFixtureA()) == a ? ToGlm(wm.normal) : -ToGlm(wm.normal);
      for (int i = 0; i < c->GetManifold()->pointCount; ++i) {
        collisionA.contacts.push_back({ToGlm(wm.points[i]), -normalAB, wm.separations[i]});
        collisionB.contacts.push_back({ToGlm(wm.points[i]), normalAB, wm.separations[i]});
      }
    }
    glm::vec2 va = VelocityOf(a->currentBody()), vb = VelocityOf(b->currentBody());
    collisionA.relativeVelocity = vb - va;
    collisionB.relativeVelocity = va - vb;
    if (wantA) toA.Send<ICollisionHandler2D>([&](ICollisionHandler2D* h) { h->OnCollisionStay2D(collisionA); });
    if (wantB) toB.Send<ICollisionHandler2D>([&](ICollisionHandler2D* h) { h->OnCollisionStay2D(collisionB); });
  }

  // The handlers a collider's side has, looked up once per step.
  static constexpr std::uint8_t kCollisionListeners = 1, kTriggerListeners = 2;
  std::uint8_t Listeners(Collider2D* c) {
    if (c->listenerStep_ != step) {
      Receivers to(c, c->attachedRigidbody());
      c->listenerStep_ = step;
      c->listeners_ = static_cast<std::uint8_t>((to.Any<ICollisionHandler2D>() ? kCollisionListeners : 0) |
                                                (to.Any<ITriggerHandler2D>() ? kTriggerListeners : 0));
    }
    return c->listeners_;
  }

  void Dispatch() {
    ++step;
    // The pairs that were touching before this step and still are get a Stay, after the enters
    // and exits of the step (in the order Box2D reported them). The list is taken first, and
    // only of pairs with someone listening: the handlers may start or end contacts.
    stayKeys.clear();
    for (auto& [key, p] : pairs) {
      if (p.fresh) {
        p.fresh = false;
        continue;
      }
      std::uint8_t wanted = p.trigger ? kTriggerListeners : kCollisionListeners;
      if ((Listeners(p.a) | Listeners(p.b)) & wanted) stayKeys.push_back(key);
    }
    std::swap(events, dispatching);
    for (const ContactEvent& ev : dispatching) DispatchEvent(ev);
    dispatching.clear();
    for (const PairKey& key : stayKeys) {
      auto it = pairs.find(key);
      if (it != pairs.end()) DispatchStay(it->second);
    }
  }
};

}  // namespace engine
