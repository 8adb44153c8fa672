#pragma once
// Ropes of particles on a position-based (Verlet) solver.
//
// A rope is a chain of particles joined by distance constraints; its two end particles can be
// attached to points that move (a pin's hang point). Each step the solver integrates gravity,
// then for a few iterations keeps the segment lengths, the attached ends, the board (a
// horizontal plane the particles rest on) and the ropes apart from each other. After a step it
// reports the contacts between ropes: each with the gap between the two surfaces (negative when
// they sink into each other) and the two simplices (segments) involved. Simplices map to their
// first particle and particles to their rope.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/color.h"
#include "engine/render/mesh.h"

namespace engine::rope {

class RopeSolver;

enum class RopeEnd { Start, End };

struct RopeContact {
  float distance = 0.0f;  // gap between the two rope surfaces at the closest points
  int simplexA = -1;      // solver-wide segment indices
  int simplexB = -1;
};

class RopeBody {
 public:
  int id() const { return id_; }
  int particleCount() const { return static_cast<int>(positions_.size()); }
  int firstParticle() const { return firstParticle_; }  // solver-wide index of particle 0
  int firstSimplex() const { return firstSimplex_; }
  const std::vector<glm::vec3>& positions() const { return positions_; }

  // The length the rope was made with.
  float restLength() const { return restLength_; }
  // The length its constraints hold it to now (the length changer sets it).
  float length() const { return length_; }
  void SetLength(float length);
  // Summed over the particles as they lie now.
  float CurrentLength() const;
  // Current length over the held length: above 1 the rope is stretched.
  float Tension() const;

  float radius() const { return radius_; }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  // Binds an end particle to a point read every step (none frees it).
  void Attach(RopeEnd end, std::function<glm::vec3()> point);
  void AttachTo(RopeEnd end, glm::vec3 fixedPoint);
  void Detach(RopeEnd end) { Attach(end, nullptr); }
  bool attached(RopeEnd end) const { return static_cast<bool>(attach_[end == RopeEnd::Start ? 0 : 1]); }

  // The rope as a tube along its particles, vertex-coloured with its colour.
  MeshPtr BuildTube(int sides = 10) const;

 private:
  friend class RopeSolver;
  int id_ = 0;
  int firstParticle_ = 0;
  int firstSimplex_ = 0;
  float restLength_ = 0.0f;
  float length_ = 0.0f;
  float radius_ = 0.05f;
  Color color_{0.0f, 1.0f, 0.0f, 1.0f};
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> previous_;
  std::function<glm::vec3()> attach_[2];
};

class RopeSolver {
 public:
  RopeSolver();
  ~RopeSolver();
  RopeSolver(const RopeSolver&) = delete;
  RopeSolver& operator=(const RopeSolver&) = delete;

  // A straight rope of `particles` (at least 2) from a to b, both ends attached where they are.
  RopeBody& AddRope(glm::vec3 a, glm::vec3 b, int particles, float radius = 0.05f,
                    Color color = Color(0.0f, 1.0f, 0.0f, 1.0f));
  void RemoveRope(RopeBody& rope);
  const std::vector<std::unique_ptr<RopeBody>>& ropes() const { return ropes_; }

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  float damping = 0.02f;     // share of the velocity lost per step
  int iterations = 12;       // constraint passes per substep
  int substeps = 2;
  bool hasBoard = true;
  float boardHeight = 0.0f;  // particles rest on y = boardHeight + radius
  float boardFriction = 0.5f;
  float contactMargin = 0.02f;  // pairs closer than this gap are reported

  void Step(float dt);

  // The contacts found by the last step, and a callback run after each step with them.
  const std::vector<RopeContact>& contacts() const { return contacts_; }
  std::function<void(const std::vector<RopeContact>&)> onContacts;

  // Solver-wide index maps (-1 / none when out of range).
  int SimplexToParticle(int simplex) const;
  RopeBody* ParticleToRope(int particle) const;
  RopeBody* SimplexToRope(int simplex) const { return ParticleToRope(SimplexToParticle(simplex)); }
  // Ropes of the last step whose gap to another rope was below maxGap.
  std::vector<RopeBody*> TouchingRopes(float maxGap = 0.01f) const;
  bool Touching(const RopeBody& a, const RopeBody& b, float maxGap = 0.01f) const;

 private:
  struct Segment {
    RopeBody* rope;
    int index;  // within the rope
    float minX, maxX;
    float minY, maxY, minZ, maxZ;
    std::int64_t cell;
  };
  struct Cell {
    std::int64_t key;
    std::size_t begin, end;
  };
  void Reindex();
  void SolveRopePairs(bool record);
  std::vector<std::unique_ptr<RopeBody>> ropes_;
  std::vector<RopeContact> contacts_;
  std::vector<Segment> segments_;
  std::vector<Cell> cells_;
  int nextId_ = 1;
};

}  // namespace engine::rope
