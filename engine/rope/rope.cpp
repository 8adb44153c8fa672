/*
 * Simulates ropes as chains of particles and turns each chain into a tube mesh. A step moves the
 * particles by their own momentum and gravity, then repeats passes that pin the attached ends,
 * restore the link lengths, push different ropes apart and keep particles above the board. The
 * last pass of the last substep records the contacts, which go to the callback and answer the
 * touching queries until the next step. Contacts name links by numbers that run across all ropes,
 * so removing a rope drops them and renumbers the rest.
 */
#include "engine/rope/rope.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>

namespace engine::rope {

namespace {

// Closest points between segments p1-q1 and p2-q2 as parameters s, t in 0..1.
void ClosestOnSegments(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2, float& s, float& t) {
  // Solves s for the infinite lines, derives t from it, and solves s again when t had to be
  // clamped. Example: (0,0,0)-(2,0,0) against (1,1,0)-(1,3,0) gives a = e = 4, b = 0, c = f = -2,
  // so s = 0.5 and t = -0.5; t becomes 0, s stays 0.5, and the points are (1,0,0) and (1,1,0).
  glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  const float eps = 1e-9f;
  // a and e are squared lengths, so a segment shorter than about 3e-5 counts as a point. These
  // branches keep the divisions by a and e below away from zero.
  if (a <= eps && e <= eps) {
    s = t = 0.0f;
    return;
  }
  if (a <= eps) {
    s = 0.0f;
    t = std::clamp(f / e, 0.0f, 1.0f);
    return;
  }
  float c = glm::dot(d1, r);
  if (e <= eps) {
    t = 0.0f;
    s = std::clamp(-c / a, 0.0f, 1.0f);
    return;
  }
  float b = glm::dot(d1, d2);
  float denom = a * e - b * b;
  // For parallel segments denom falls to 0 and the lines give no single s, so s starts at 0 and
  // the t steps below work from there.
  s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
  t = (b * s + f) / e;
  if (t < 0.0f) {
    t = 0.0f;
    s = std::clamp(-c / a, 0.0f, 1.0f);
  } else if (t > 1.0f) {
    t = 1.0f;
    s = std::clamp((b - c) / a, 0.0f, 1.0f);
  }
}

}  // namespace

// ---- RopeBody

void RopeBody::SetLength(float length) { length_ = std::max(0.0f, length); }

float RopeBody::CurrentLength() const {
  float sum = 0.0f;
  for (std::size_t i = 1; i < positions_.size(); ++i) sum += glm::distance(positions_[i - 1], positions_[i]);
  return sum;
}

// Ratio of the laid-out length to the length set: links adding up to 3.3 on a rope of length 3
// give 1.1. The lower bound keeps the division valid after SetLength(0).
float RopeBody::Tension() const {
  float held = std::max(length_, 1e-6f);
  return CurrentLength() / held;
}

// The function is kept and called again in each pass of a step, so the end can follow a moving
// point. An empty function leaves the end free, because the solver tests it before pinning.
void RopeBody::Attach(RopeEnd end, std::function<glm::vec3()> point) {
  attach_[end == RopeEnd::Start ? 0 : 1] = std::move(point);
}

void RopeBody::AttachTo(RopeEnd end, glm::vec3 fixedPoint) {
  Attach(end, [fixedPoint] { return fixedPoint; });
}

// Gives null when fewer than two distinct points remain. Otherwise the vertices are n rings of
// `sides` each, followed by the two cap centres: 3 points with 4 sides make 12 + 2 vertices and 16
// + 8 triangles.
MeshPtr RopeBody::BuildTube(int sides) const {
  // Drop particles that sit on top of each other (a rope shrunk to nothing) so the tube has a
  // direction everywhere.
  std::vector<glm::vec3> points;
  points.reserve(positions_.size());
  for (const glm::vec3& p : positions_) {
    // Compares with the last point kept, not the previous particle, so neighbours in `points` are
    // always far enough apart to normalize the step between them.
    if (points.empty() || glm::distance(points.back(), p) > 1e-4f) points.push_back(p);
  }
  if (points.size() < 2) return nullptr;
  // Rings around the particles on frames carried along the rope (no twist), capped at both
  // ends. Built directly rather than through the general mesh builder: ropes are rebuilt every
  // frame.
  sides = std::max(sides, 3);
  const std::size_t n = points.size();
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Rope";
  mesh->vertices.reserve(n * static_cast<std::size_t>(sides) + 2);
  glm::vec3 tangent = glm::normalize(points[1] - points[0]);
  // Any axis not along the rope will do to start the frame. A nearly vertical start takes x
  // instead of y, as removing the tangent part from y would leave almost nothing.
  glm::vec3 normal = std::abs(tangent.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  normal = glm::normalize(normal - tangent * glm::dot(normal, tangent));
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec3 t = glm::normalize(points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1]);
    // Carries the previous ring's normal over by removing its part along the new direction, so
    // rings must be built in order. If nothing is left, a new perpendicular is taken.
    normal = normal - t * glm::dot(normal, t);
    normal =
        glm::length(normal) > 1e-6f ? glm::normalize(normal) : glm::normalize(glm::cross(t, glm::vec3(t.z, t.x, t.y)));
    glm::vec3 binormal = glm::cross(t, normal);
    for (int j = 0; j < sides; ++j) {
      float a = 6.28318530718f * static_cast<float>(j) / static_cast<float>(sides);
      glm::vec3 radial = normal * std::cos(a) + binormal * std::sin(a);
      mesh->vertices.push_back(points[i] + radial * radius_);
      mesh->normals.push_back(radial);
      mesh->uv.push_back(
          {static_cast<float>(j) / static_cast<float>(sides), static_cast<float>(i) / static_cast<float>(n - 1)});
    }
    if (i == 0) tangent = t;
  }
  // The modulo closes the tube: with 4 sides ring(2, 4) is 8, the same vertex as ring(2, 0).
  auto ring = [sides](std::size_t i, int j) { return static_cast<int>(i) * sides + (j % sides); };
  for (std::size_t i = 0; i + 1 < n; ++i) {
    for (int j = 0; j < sides; ++j) {
      // The corner order makes the cross product of the edges point outwards, and the caps below
      // keep to the same rule; changing one needs the others changed too.
      mesh->triangles.insert(mesh->triangles.end(), {ring(i, j), ring(i, j + 1), ring(i + 1, j + 1)});
      mesh->triangles.insert(mesh->triangles.end(), {ring(i, j), ring(i + 1, j + 1), ring(i + 1, j)});
    }
  }
  glm::vec3 endTangent = glm::normalize(points[n - 1] - points[n - 2]);
  int start = static_cast<int>(mesh->vertices.size());
  mesh->vertices.push_back(points[0]);
  mesh->normals.push_back(-tangent);
  mesh->uv.push_back({0.5f, 0.0f});
  int end = start + 1;
  mesh->vertices.push_back(points[n - 1]);
  mesh->normals.push_back(endTangent);
  mesh->uv.push_back({0.5f, 1.0f});
  for (int j = 0; j < sides; ++j) {
    mesh->triangles.insert(mesh->triangles.end(), {start, ring(0, j + 1), ring(0, j)});
    mesh->triangles.insert(mesh->triangles.end(), {end, ring(n - 1, j), ring(n - 1, j + 1)});
  }
  mesh->colors.assign(mesh->vertices.size(), color_);
  return mesh;
}

// ---- RopeSolver

RopeSolver::RopeSolver() = default;
RopeSolver::~RopeSolver() = default;

// Particles are spread evenly, and at least two are made because link lengths divide by the count
// minus one. Both ends start attached to a and b. The reference stays valid while other ropes are
// added, since each rope is a separate allocation, and ends with RemoveRope.
RopeBody& RopeSolver::AddRope(glm::vec3 a, glm::vec3 b, int particles, float radius, Color color) {
  particles = std::max(particles, 2);
  auto rope = std::make_unique<RopeBody>();
  rope->id_ = nextId_++;
  rope->radius_ = radius;
  rope->color_ = color;
  rope->positions_.resize(static_cast<std::size_t>(particles));
  for (int i = 0; i < particles; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(particles - 1);
    rope->positions_[static_cast<std::size_t>(i)] = a + (b - a) * t;
  }
  // Equal previous and current positions mean the rope starts at rest.
  rope->previous_ = rope->positions_;
  rope->restLength_ = rope->length_ = glm::distance(a, b);
  rope->AttachTo(RopeEnd::Start, a);
  rope->AttachTo(RopeEnd::End, b);
  ropes_.push_back(std::move(rope));
  Reindex();
  return *ropes_.back();
}

// Destroys the rope, so references to it end here. The contacts must go as well: their simplex
// numbers would point at other ropes after Reindex.
void RopeSolver::RemoveRope(RopeBody& rope) {
  std::erase_if(ropes_, [&](const std::unique_ptr<RopeBody>& r) { return r.get() == &rope; });
  contacts_.clear();
  Reindex();
}

// A rope of n particles has n - 1 links (simplices), so the two numberings drift apart: ropes of 4
// and 3 particles start at particles 0 and 4 but at simplices 0 and 3. Needed after every change
// to ropes_.
void RopeSolver::Reindex() {
  int particle = 0, simplex = 0;
  for (auto& r : ropes_) {
    r->firstParticle_ = particle;
    r->firstSimplex_ = simplex;
    particle += r->particleCount();
    simplex += r->particleCount() - 1;
  }
}

// Gives the link's first particle; the second is the next one. With ropes of 4 and 3 particles,
// simplex 4 is link 1 of the second rope, hence particle 4 + 1 = 5. A number outside all ropes
// gives -1.
int RopeSolver::SimplexToParticle(int simplex) const {
  for (const auto& r : ropes_) {
    int n = r->particleCount() - 1;
    if (simplex >= r->firstSimplex_ && simplex < r->firstSimplex_ + n) {
      return r->firstParticle_ + (simplex - r->firstSimplex_);
    }
  }
  return -1;
}

RopeBody* RopeSolver::ParticleToRope(int particle) const {
  for (const auto& r : ropes_) {
    if (particle >= r->firstParticle_ && particle < r->firstParticle_ + r->particleCount()) return r.get();
  }
  return nullptr;
}

// A dt of zero or less changes nothing and does not call onContacts.
void RopeSolver::Step(float dt) {
  if (dt <= 0.0f) return;
  int subs = std::max(substeps, 1);
  float h = dt / static_cast<float>(subs);
  for (int sub = 0; sub < subs; ++sub) {
    bool last = sub == subs - 1;
    // Verlet integration with a little damping.
    for (auto& r : ropes_) {
      for (std::size_t i = 0; i < r->positions_.size(); ++i) {
        glm::vec3 p = r->positions_[i];
        // The velocity is the move since the previous substep, so the corrections made by the
        // passes below carry into the next one. Damping applies once per substep: 0.01 over 4
        // substeps leaves about 0.96 of the speed.
        glm::vec3 v = (p - r->previous_[i]) * (1.0f - damping);
        r->previous_[i] = p;
        r->positions_[i] = p + v + gravity * h * h;
      }
    }
    const int passes = std::max(iterations, 1);
    for (int it = 0; it < passes; ++it) {
      for (auto& r : ropes_) {
        auto& pos = r->positions_;
        int n = r->particleCount();
        float rest = r->length_ / static_cast<float>(n - 1);
        bool pinned0 = static_cast<bool>(r->attach_[0]);
        bool pinned1 = static_cast<bool>(r->attach_[1]);
        if (pinned0) pos.front() = r->attach_[0]();
        if (pinned1) pos.back() = r->attach_[1]();
        for (int i = 0; i + 1 < n; ++i) {
          float w0 = (i == 0 && pinned0) ? 0.0f : 1.0f;
          float w1 = (i + 1 == n - 1 && pinned1) ? 0.0f : 1.0f;
          // A rope of two particles attached at both ends has nothing to move, and the division
          // below would be by zero.
          if (w0 + w1 == 0.0f) continue;
          glm::vec3 d = pos[static_cast<std::size_t>(i + 1)] - pos[static_cast<std::size_t>(i)];
          float len = glm::length(d);
          if (len < 1e-9f) continue;
          // Shares the error by weight. With rest 1 and a link of 1.5, two free particles move
          // 0.25 each, while a free one beside a pinned one moves the full 0.5. Links that are too
          // short are pushed apart the same way. Later links see the moves of earlier ones, hence
          // the repeated passes.
          glm::vec3 corr = d * ((len - rest) / (len * (w0 + w1)));
          pos[static_cast<std::size_t>(i)] += corr * w0;
          pos[static_cast<std::size_t>(i + 1)] -= corr * w1;
        }
      }
      // Rope against rope every fourth pass and on the last one: contacts change slowly next to
      // the segment lengths.
      if (it % 4 == 3 || it == passes - 1) SolveRopePairs(last && it == passes - 1);
      // Runs after the rope pairs, so a rope pushed down by another is lifted back in the same
      // pass.
      if (hasBoard) {
        for (auto& r : ropes_) {
          float floor = boardHeight + r->radius_;
          for (std::size_t i = 0; i < r->positions_.size(); ++i) {
            glm::vec3& p = r->positions_[i];
            if (p.y < floor) {
              p.y = floor;
              // Friction: keep part of the sideways move of this substep.
              glm::vec3& q = r->previous_[i];
              // Works from the position before the substep: with boardFriction 0.25 a sideways
              // move of 4 becomes 3. It applies again in each pass that finds the particle below
              // the floor.
              p.x = q.x + (p.x - q.x) * (1.0f - boardFriction);
              p.z = q.z + (p.z - q.z) * (1.0f - boardFriction);
            }
          }
        }
      }
    }
    // Attached ends sit exactly on their points after the step.
    for (auto& r : ropes_) {
      // The board may have lifted an attached end whose point lies lower, so the pin has the last
      // word.
      if (r->attach_[0]) r->positions_.front() = r->attach_[0]();
      if (r->attach_[1]) r->positions_.back() = r->attach_[1]();
    }
  }
  if (onContacts) onContacts(contacts_);
}

// Pushes overlapping links of different ropes apart, moving positions_ in place. Only a call with
// `record` replaces contacts_; the others leave the old list alone.
void RopeSolver::SolveRopePairs(bool record) {
  if (record) contacts_.clear();
  // Segments binned by their middle on a grid in the board's plane (cells as large as the
  // biggest segment box), each checked against the segments of its own and the eight cells
  // around it.
  segments_.clear();
  float cell = 1e-3f;
  for (auto& r : ropes_) {
    // Boxes grow by the margin too, so that pairs which are near but not overlapping still reach
    // the distance test and can be recorded.
    float grow = r->radius_ + contactMargin;
    for (int i = 0; i + 1 < r->particleCount(); ++i) {
      const glm::vec3& a = r->positions_[static_cast<std::size_t>(i)];
      const glm::vec3& b = r->positions_[static_cast<std::size_t>(i + 1)];
      Segment seg{r.get(),
                  i,
                  std::min(a.x, b.x) - grow,
                  std::max(a.x, b.x) + grow,
                  std::min(a.y, b.y) - grow,
                  std::max(a.y, b.y) + grow,
                  std::min(a.z, b.z) - grow,
                  std::max(a.z, b.z) + grow,
                  0};
      // No box is wider than a cell, so the middles of two overlapping boxes are at most one cell
      // apart and looking at adjacent cells is enough.
      cell = std::max({cell, seg.maxX - seg.minX, seg.maxZ - seg.minZ});
      segments_.push_back(seg);
    }
  }
  // cz goes in as unsigned; a negative value would otherwise extend its sign into the half that
  // holds cx.
  auto key = [](int cx, int cz) { return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cz); };
  auto cellOf = [cell](float v) { return static_cast<int>(std::floor(v / cell)); };
  for (Segment& seg : segments_) {
    seg.cell = key(cellOf(0.5f * (seg.minX + seg.maxX)), cellOf(0.5f * (seg.minZ + seg.maxZ)));
  }
  // Puts links of one cell side by side and leaves cells_ ordered by key, which the binary search
  // in findCell relies on.
  std::sort(segments_.begin(), segments_.end(), [](const Segment& a, const Segment& b) { return a.cell < b.cell; });
  // The runs of equal cells, then every cell against itself and its four neighbours ahead of
  // it (the other four see it from their side).
  cells_.clear();
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    if (cells_.empty() || cells_.back().key != segments_[i].cell) cells_.push_back({segments_[i].cell, i, i});
    cells_.back().end = i + 1;
  }
  auto findCell = [this](std::int64_t k) -> const Cell* {
    auto it =
        std::lower_bound(cells_.begin(), cells_.end(), k, [](const Cell& c, std::int64_t v) { return c.key < v; });
    return it != cells_.end() && it->key == k ? &*it : nullptr;
  };
  // Listing one of each two opposite directions visits a pair of cells once. With all eight
  // neighbours, each pair across cells would be pushed and recorded twice.
  static constexpr int kAhead[5][2] = {{0, 0}, {1, -1}, {1, 0}, {1, 1}, {0, 1}};
  for (const Cell& home : cells_) {
    const Segment& first = segments_[home.begin];
    int cx = cellOf(0.5f * (first.minX + first.maxX)), cz = cellOf(0.5f * (first.minZ + first.maxZ));
    for (const auto& step : kAhead) {
      const Cell* other = step[0] == 0 && step[1] == 0 ? &home : findCell(key(cx + step[0], cz + step[1]));
      if (!other) continue;
      for (std::size_t i = home.begin; i < home.end; ++i) {
        const Segment& sa = segments_[i];
        for (std::size_t j = other == &home ? i + 1 : other->begin; j < other->end; ++j) {
          const Segment& sb = segments_[j];
          if (sa.rope == sb.rope) continue;
          if (sa.minX > sb.maxX || sb.minX > sa.maxX) continue;
          if (sa.minZ > sb.maxZ || sb.minZ > sa.maxZ || sa.minY > sb.maxY || sb.minY > sa.maxY) continue;
          // Keep the pair in a fixed order so the push direction does not depend on the sort.
          const Segment& A = sa.rope->id_ < sb.rope->id_ ? sa : sb;
          const Segment& B = sa.rope->id_ < sb.rope->id_ ? sb : sa;
          RopeBody& ra = *A.rope;
          RopeBody& rb = *B.rope;
          auto ia = static_cast<std::size_t>(A.index), ib = static_cast<std::size_t>(B.index);
          // References into the ropes: a push is seen at once by the pairs handled after it, while
          // the boxes stay as they were at the start of the call.
          glm::vec3 &a0 = ra.positions_[ia], &a1 = ra.positions_[ia + 1];
          glm::vec3 &b0 = rb.positions_[ib], &b1 = rb.positions_[ib + 1];
          float s = 0.0f, t = 0.0f;
          ClosestOnSegments(a0, a1, b0, b1, s, t);
          glm::vec3 pa = a0 + (a1 - a0) * s;
          glm::vec3 pb = b0 + (b1 - b0) * t;
          glm::vec3 d = pb - pa;
          float dist = glm::length(d);
          float reach = ra.radius_ + rb.radius_;
          float gap = dist - reach;
          if (gap > contactMargin) continue;
          // The gap is stored before the push, so overlapping ropes are reported with a negative
          // distance even when the lines below part them.
          if (record) contacts_.push_back({gap, ra.firstSimplex_ + A.index, rb.firstSimplex_ + B.index});
          if (gap >= 0.0f) continue;
          // Ropes lying flat across each other meet with no direction between them: the later rope
          // goes over the earlier one.
          glm::vec3 n = dist > 1e-6f ? d / dist : glm::vec3(0.0f, 1.0f, 0.0f);
          auto weight = [](const RopeBody& r, int particle) {
            if (particle == 0 && r.attach_[0]) return 0.0f;
            if (particle == r.particleCount() - 1 && r.attach_[1]) return 0.0f;
            return 1.0f;
          };
          // Each end moves in proportion to its share of the contact point, and attached ends not
          // at all. Example: s = t = 0.5 with all ends free gives four weights of 0.5 and sum 1; a
          // gap of -0.2 then makes lambda 0.2, each end moves 0.1, and the ropes part by 0.2.
          float wa0 = weight(ra, A.index) * (1.0f - s), wa1 = weight(ra, A.index + 1) * s;
          float wb0 = weight(rb, B.index) * (1.0f - t), wb1 = weight(rb, B.index + 1) * t;
          float sum = wa0 * wa0 + wa1 * wa1 + wb0 * wb0 + wb1 * wb1;
          // Happens when the contact lies on attached ends of both ropes, which cannot give way.
          if (sum < 1e-9f) continue;
          float lambda = -gap / sum;
          a0 -= n * (lambda * wa0);
          a1 -= n * (lambda * wa1);
          b0 += n * (lambda * wb0);
          b1 += n * (lambda * wb1);
        }
      }
    }
  }
}

// Lists each rope once, in the order of its first contact. Pairs further apart than contactMargin
// were not recorded, so a larger maxGap finds no more; a maxGap of 0 keeps only overlapping ropes.
std::vector<RopeBody*> RopeSolver::TouchingRopes(float maxGap) const {
  std::vector<RopeBody*> out;
  for (const RopeContact& c : contacts_) {
    if (c.distance >= maxGap) continue;
    for (RopeBody* r : {SimplexToRope(c.simplexA), SimplexToRope(c.simplexB)}) {
      if (r && std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    }
  }
  return out;
}

// The order of a and b does not matter. The answer comes from the last recorded contacts, not from
// the present positions.
bool RopeSolver::Touching(const RopeBody& a, const RopeBody& b, float maxGap) const {
  for (const RopeContact& c : contacts_) {
    if (c.distance >= maxGap) continue;
    const RopeBody* x = SimplexToRope(c.simplexA);
    const RopeBody* y = SimplexToRope(c.simplexB);
    if ((x == &a && y == &b) || (x == &b && y == &a)) return true;
  }
  return false;
}

}  // namespace engine::rope
