/*
 * Sets up scenes for the 2D physics tests and records what their objects are told about contacts.
 * The shape helpers return the component a test usually goes on to use, and its object is reached
 * through gameObject(). Time moves only when a test calls Step or ticks the engine itself. A
 * ContactLog added to an object stores each callback as an entry, and Sequence and Count turn
 * those entries into values to compare.
 */
#pragma once
// A fresh engine per test with helpers to make bodies and run physics steps.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics2d/physics2d.h"

namespace p2d_test {

class Physics2DTest : public ::testing::Test {
 public:
  // One frame of exactly one fixed step.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(e.time().fixedDeltaTime);
  }

  engine::GameObject* Object(const std::string& name, glm::vec2 at, engine::GameObject* parent = nullptr) {
    engine::GameObject* g = e.CreateObject(name, parent);
    // The position is in world space, also under a parent. Depth stays 0 until a test moves the
    // object along z.
    g->transform().SetPosition({at.x, at.y, 0.0f});
    return g;
  }
  // A dynamic body with a box collider.
  engine::Rigidbody2D* Box(const std::string& name, glm::vec2 at, glm::vec2 size = {1.0f, 1.0f}) {
    engine::GameObject* g = Object(name, at);
    // The body goes on before the collider, so the object is at no point a lone collider, which
    // would count as static like a Wall.
    auto* rb = g->AddComponent<engine::Rigidbody2D>();
    g->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return rb;
  }
  engine::Rigidbody2D* Ball(const std::string& name, glm::vec2 at, float radius = 0.5f) {
    engine::GameObject* g = Object(name, at);
    auto* rb = g->AddComponent<engine::Rigidbody2D>();
    g->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
    return rb;
  }
  // A static box (no rigidbody).
  engine::BoxCollider2D* Wall(const std::string& name, glm::vec2 at, glm::vec2 size) {
    auto* c = Object(name, at)->AddComponent<engine::BoxCollider2D>();
    c->SetSize(size);
    return c;
  }
  engine::Physics2DWorld& world() { return e.GetModule<engine::Physics2DWorld>(); }

  engine::Engine e;
};

// Records contact and trigger messages as "Enter"/"Stay"/"Exit" (collisions) and
// "TriggerEnter"/... with the other side's object name.
class ContactLog : public engine::Component, public engine::ICollisionHandler2D, public engine::ITriggerHandler2D {
 public:
  struct Entry {
    std::string what;
    std::string other;
    // Held by value, so a test can read the points after the callback has returned.
    std::vector<engine::ContactPoint2D> contacts;
    glm::vec2 relativeVelocity{0.0f};
    // Filled from the message's otherCollider; trigger entries leave it null.
    engine::Collider2D* ownCollider = nullptr;
  };
  void OnCollisionEnter2D(const engine::Collision2D& c) override { Add("Enter", c); }
  void OnCollisionStay2D(const engine::Collision2D& c) override { Add("Stay", c); }
  void OnCollisionExit2D(const engine::Collision2D& c) override { Add("Exit", c); }
  void OnTriggerEnter2D(engine::Collider2D* other) override { AddTrigger("TriggerEnter", other); }
  void OnTriggerStay2D(engine::Collider2D* other) override { AddTrigger("TriggerStay", other); }
  void OnTriggerExit2D(engine::Collider2D* other) override { AddTrigger("TriggerExit", other); }

  // The messages with repeated Stays folded: "TriggerEnter TriggerStay* TriggerExit".
  std::string Sequence() const {
    std::string s;
    std::string last;
    for (const Entry& en : entries) {
      // Only neighbouring Stays fold: Enter, Stay, Stay, Exit gives "Enter Stay* Exit". Partner
      // names are not compared, so Stays from two partners fold together.
      if (en.what == last && en.what.find("Stay") != std::string::npos) continue;
      std::string item = en.what.find("Stay") != std::string::npos ? en.what + "*" : en.what;
      s += (s.empty() ? "" : " ") + item;
      // Keeps the name without the star, or the comparison above would not match the next Stay.
      last = en.what;
    }
    return s;
  }
  int Count(const std::string& what) const {
    int n = 0;
    // Matches the whole name, so "Stay" does not count "TriggerStay".
    for (const Entry& en : entries) n += en.what == what ? 1 : 0;
    return n;
  }

  std::vector<Entry> entries;

 private:
  void Add(const char* what, const engine::Collision2D& c) {
    entries.push_back({what, c.gameObject ? c.gameObject->name() : "(gone)", c.contacts, c.relativeVelocity,
                       c.otherCollider});
  }
  void AddTrigger(const char* what, engine::Collider2D* other) {
    entries.push_back({what, other ? other->gameObject().name() : "(gone)", {}, {}, nullptr});
  }
};

}  // namespace p2d_test
