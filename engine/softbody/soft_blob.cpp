/*
 * Simulates a soft round blob as a closed ring of points and turns it into a smooth outline and a
 * shaded mesh. Each Step carries the points on by their last movement, then repeatedly corrects
 * them for fingers, edge length, overall shape and area. Every correction moves positions
 * directly, and the difference from previous_ becomes the next step's velocity. points_, previous_
 * and rest_ share one index, and the ring starts out counter-clockwise, which the sign of the area
 * and the triangle winding follow.
 */
#include "engine/softbody/soft_blob.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine::softbody {

namespace {

// Positive when b lies counter-clockwise from a.
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
// The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 shape the tangents there.
glm::vec2 CatmullRom(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}
Color Mix(Color a, Color b, float t) {
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

}  // namespace

SoftBlob::SoftBlob(glm::vec2 center, float radius, int points) : radius_(radius), home_(center) {
  // With at least 8 points, the neighbour indices used throughout are distinct and the divisions
  // by the count are valid.
  points = std::max(points, 8);
  points_.resize(static_cast<std::size_t>(points));
  rest_.resize(points_.size());
  for (int i = 0; i < points; ++i) {
    float a = 6.28318530718f * static_cast<float>(i) / static_cast<float>(points);
    rest_[static_cast<std::size_t>(i)] = glm::vec2(std::cos(a), std::sin(a)) * radius;
    points_[static_cast<std::size_t>(i)] = center + rest_[static_cast<std::size_t>(i)];
  }
  // Equal current and previous positions mean the blob starts at rest. The rest area is measured
  // on the polygon, not the circle: 8 points at radius 1 give about 2.83, not 3.14. The ring is
  // regular, so one edge length serves all edges.
  previous_ = points_;
  restArea_ = Area();
  restEdge_ = glm::distance(points_[0], points_[1]);
}

// The shoelace sum. It is signed: positive while the ring runs counter-clockwise, negative if it
// is turned inside out.
float SoftBlob::Area() const {
  float a = 0.0f;
  for (std::size_t i = 0; i < points_.size(); ++i) a += Cross(points_[i], points_[(i + 1) % points_.size()]);
  return 0.5f * a;
}

glm::vec2 SoftBlob::Centroid() const {
  glm::vec2 c(0.0f);
  for (const glm::vec2& p : points_) c += p;
  return c / static_cast<float>(points_.size());
}

// The largest distance between a point and its place in the rest shape, after moving and rotating
// that shape to fit. Moving or turning the blob as a whole therefore counts as no deformation.
float SoftBlob::Deformation() const {
  glm::vec2 c = Centroid();
  // Best rotation of the rest shape onto the current one.
  float s = 0.0f, k = 0.0f;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    glm::vec2 q = points_[i] - c;
    s += Cross(rest_[i], q);
    k += glm::dot(rest_[i], q);
  }
  // The summed cross and dot products act as the sine and cosine of the best-fit angle. For a pure
  // quarter turn the dots sum to 0 and the crosses are positive, giving 90 degrees.
  float angle = std::atan2(s, k);
  float cs = std::cos(angle), sn = std::sin(angle);
  float worst = 0.0f;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    glm::vec2 r = rest_[i];
    glm::vec2 goal = c + glm::vec2(cs * r.x - sn * r.y, sn * r.x + cs * r.y);
    worst = std::max(worst, glm::distance(goal, points_[i]));
  }
  return worst;
}

bool SoftBlob::Contains(glm::vec2 p) const {
  bool inside = false;
  for (std::size_t i = 0, j = points_.size() - 1; i < points_.size(); j = i++) {
    const glm::vec2 &a = points_[i], &b = points_[j];
    // Counts the edges crossed by a ray going right from p; an odd count means inside. The first
    // test also guarantees that b.y and a.y differ, so the division is never by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

SoftBlob::Finger* SoftBlob::FindFinger(int id) {
  for (Finger& f : fingers_) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

void SoftBlob::FingerDown(int id, glm::vec2 at) {
  // A second press with a known id counts as a move, which keeps the finger's grabs and its pusher
  // role.
  if (FindFinger(id)) {
    FingerMove(id, at);
    return;
  }
  Finger f{id, at, true, {}};
  float grab = grabRadius > 0.0f ? grabRadius : 0.5f * radius_;
  bool onRim = false;
  // A touch just outside the rim still grabs, within half the grab radius. For a radius of 1 and
  // no explicit grabRadius, that is 0.25 from a rim point.
  for (const glm::vec2& p : points_) onRim = onRim || glm::distance(p, at) < 0.5f * grab;
  if (Contains(at) || onRim) {
    f.pusher = false;
    for (std::size_t i = 0; i < points_.size(); ++i) {
      float d = glm::distance(points_[i], at);
      // The offset keeps a point where it was relative to the finger, so it does not jump to the
      // fingertip. The weight falls linearly with distance: at a grab radius of 0.5, a point 0.125
      // away gets 0.75.
      if (d < grab) f.grabs.push_back({static_cast<int>(i), points_[i] - at, 1.0f - d / grab});
    }
    // A finger in the middle of a big blob reaches no rim point: it takes the nearest one.
    if (f.grabs.empty()) {
      std::size_t best = 0;
      for (std::size_t i = 1; i < points_.size(); ++i) {
        if (glm::distance(points_[i], at) < glm::distance(points_[best], at)) best = i;
      }
      f.grabs.push_back({static_cast<int>(best), points_[best] - at, 1.0f});
    }
  }
  // Whether the finger grabs or pushes is fixed here at touch-down; sliding into or out of the
  // blob later does not change it.
  fingers_.push_back(std::move(f));
}

// Stores the position and nothing more; the points react in the next Step. An unknown id is
// ignored.
void SoftBlob::FingerMove(int id, glm::vec2 to) {
  if (Finger* f = FindFinger(id)) f->at = to;
}

void SoftBlob::FingerUp(int id) {
  std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
}

void SoftBlob::Step(float dt) {
  if (dt <= 0.0f) return;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    // Velocity is the displacement since the last call, less the damping share, and is not scaled
    // by dt. previous_ must be saved before the point moves, so that the corrections below also
    // count as motion next time.
    glm::vec2 v = (points_[i] - previous_[i]) * (1.0f - damping);
    previous_[i] = points_[i];
    points_[i] += v;
  }
  // Each solver disturbs what the others fixed, so they take turns. Stiffness applies per pass, so
  // more iterations also make the blob firmer.
  for (int it = 0; it < std::max(iterations, 1); ++it) {
    SolveFingers();
    SolveEdges();
    SolveShape();
    SolveArea();
  }
  // Fingers have the last word so the blob never overlaps a pressing finger.
  SolveFingers();
}

void SoftBlob::SolveEdges() {
  std::size_t n = points_.size();
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec2& a = points_[i];
    glm::vec2& b = points_[(i + 1) % n];
    glm::vec2 d = b - a;
    float len = glm::length(d);
    // Coincident points give no direction to push along, and dividing by len would fail.
    if (len < 1e-9f) continue;
    // Each end takes half the error. With stiffness 1, length 2 and rest length 1, both move 0.5
    // and the edge is exactly 1, until the next edge moves their shared point.
    glm::vec2 corr = d * (0.5f * edgeStiffness * (len - restEdge_) / len);
    a += corr;
    b -= corr;
  }
}

void SoftBlob::SolveArea() {
  std::size_t n = points_.size();
  // Pressure scales the target area, so a value above 1 inflates the blob beyond its rest size.
  float c = Area() - restArea_ * pressure;
  float sum = 0.0f;
  std::vector<glm::vec2> grad(n);
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec2 d = points_[(i + 1) % n] - points_[(i + n - 1) % n];
    // The gradient of the area for this point, pointing outward on a counter-clockwise ring. All
    // gradients are gathered before any point moves, so they describe the same shape.
    grad[i] = 0.5f * glm::vec2(d.y, -d.x);
    sum += glm::dot(grad[i], grad[i]);
  }
  if (sum < 1e-12f) return;
  // One linearised step towards the target: too small an area makes c negative and lambda
  // positive, which moves the points outward.
  float lambda = -c / sum;
  for (std::size_t i = 0; i < n; ++i) points_[i] += grad[i] * lambda;
}

void SoftBlob::SolveShape() {
  glm::vec2 c = Centroid();
  float s = 0.0f, k = 0.0f;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    glm::vec2 q = points_[i] - c;
    s += Cross(rest_[i], q);
    k += glm::dot(rest_[i], q);
  }
  float angle = std::atan2(s, k);
  float cs = std::cos(angle), sn = std::sin(angle);
  // The centre shifts towards home after the rotation is fitted, since the fit needs offsets from
  // the true centroid. With anchor 0 the blob drifts freely; with 0.1 and a centroid 2 away, the
  // goal centre moves 0.2 back.
  c += (home_ - c) * std::clamp(anchor, 0.0f, 1.0f);
  for (std::size_t i = 0; i < points_.size(); ++i) {
    glm::vec2 r = rest_[i];
    glm::vec2 goal = c + glm::vec2(cs * r.x - sn * r.y, sn * r.x + cs * r.y);
    points_[i] += (goal - points_[i]) * shapeStiffness;
  }
}

void SoftBlob::SolveFingers() {
  float push = fingerRadius > 0.0f ? fingerRadius : 0.2f * radius_;
  for (const Finger& f : fingers_) {
    if (f.pusher) {
      // Seen from the middle of the blob the finger hides a fan of directions; rim points in
      // that fan stay on the near side of the finger, so the finger dents the rim and cannot
      // slip through it between two points.
      glm::vec2 c = Centroid();
      glm::vec2 v = f.at - c;
      for (glm::vec2& p : points_) {
        glm::vec2 q = p - c;
        float len = glm::length(q);
        if (len < 1e-6f) continue;
        glm::vec2 dir = q / len;
        float along = glm::dot(dir, v);
        float side = Cross(dir, v);
        // Skips points facing away from the finger and those whose ray from the centre misses its
        // circle.
        if (along <= 0.0f || std::abs(side) >= push) continue;
        // Distance along the ray to where it enters the finger's circle: with along 1, side 0.12
        // and push 0.2 it is 1 - 0.16 = 0.84. The lower bound keeps points from being pushed
        // through the centre. Points already nearer than this are left alone.
        float nearSide = std::max(along - std::sqrt(push * push - side * side), 0.05f * radius_);
        if (len > nearSide) p = c + dir * nearSide;
      }
    } else {
      for (const Grab& g : f.grabs) {
        glm::vec2& p = points_[static_cast<std::size_t>(g.index)];
        // Closes half the remaining gap per call, times the weight. With 4 iterations there are 5
        // calls in a Step, so a point of weight 1 would keep 1/32 of its gap if nothing else moved
        // it.
        p += (f.at + g.offset - p) * (0.5f * g.weight);
      }
    }
  }
}

std::vector<glm::vec2> SoftBlob::SmoothOutline(int perSegment) const {
  perSegment = std::max(perSegment, 1);
  std::size_t n = points_.size();
  std::vector<glm::vec2> out;
  out.reserve(n * static_cast<std::size_t>(perSegment));
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec2& p0 = points_[(i + n - 1) % n];
    const glm::vec2& p1 = points_[i];
    const glm::vec2& p2 = points_[(i + 1) % n];
    const glm::vec2& p3 = points_[(i + 2) % n];
    for (int s = 0; s < perSegment; ++s) {
      // s stops short of the segment's end because the next segment begins there, so no point is
      // doubled. 8 points with 4 per segment give 32, and the closing point is not repeated.
      out.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(s) / static_cast<float>(perSegment)));
    }
  }
  return out;
}

MeshPtr SoftBlob::BuildMesh(Color body, Color highlight, float z, int perSegment) const {
  std::vector<glm::vec2> rim = SmoothOutline(perSegment);
  glm::vec2 c = Centroid();
  float reach = 0.0f;
  for (const glm::vec2& p : rim) reach = std::max(reach, glm::distance(p, c));
  // Keeps the divisions by reach below valid when the blob has collapsed to a point.
  reach = std::max(reach, 1e-6f);
  glm::vec2 shine = c + glm::vec2(-0.35f, 0.4f) * reach;
  auto mesh = std::make_shared<Mesh>();
  // Three rings from the centre out (a dome), so the highlight and normals vary smoothly.
  constexpr int kRings = 4;
  mesh->vertices.push_back({c, z});
  mesh->normals.push_back({0, 0, 1});
  auto shade = [&](glm::vec2 p, float ring) {
    // The highlight fades to nothing at 0.45 of the reach from its centre. Halfway there spot is
    // 0.5, so the mix is 0.85 * 0.25 = 0.2125. The body darkens with the square of the ring, down
    // to 75% at the rim.
    float spot = std::max(0.0f, 1.0f - glm::distance(p, shine) / (0.45f * reach));
    Color base = Mix(body, Color(body.r * 0.75f, body.g * 0.75f, body.b * 0.75f, body.a), ring * ring);
    return Mix(base, highlight, 0.85f * spot * spot);
  };
  mesh->colors.push_back(shade(c, 0.0f));
  for (int r = 1; r <= kRings; ++r) {
    float t = static_cast<float>(r) / kRings;
    for (const glm::vec2& p : rim) {
      glm::vec2 q = c + (p - c) * t;
      mesh->vertices.push_back({q, z});
      glm::vec2 out = (p - c) / reach;
      // The normal leans outward towards the rim like a dome's. The 0.05 floor holds z at about
      // 0.22 before normalising, so rim normals still face partly forward.
      float nz = std::sqrt(std::max(0.05f, 1.0f - t * t));
      mesh->normals.push_back(glm::normalize(glm::vec3(out * t, nz)));
      mesh->colors.push_back(shade(q, t));
    }
  }
  int m = static_cast<int>(rim.size());
  for (int i = 0; i < m; ++i) {
    int j = (i + 1) % m;
    // A fan joins the centre, vertex 0, to the first ring, which starts at vertex 1; j wraps round
    // to close it.
    mesh->triangles.insert(mesh->triangles.end(), {0, 1 + i, 1 + j});
  }
  for (int r = 1; r < kRings; ++r) {
    // Ring r starts at vertex 1 + (r - 1) * m. With m = 32 the first band joins the rings starting
    // at 1 and 33, and each quad is split into two triangles wound like the fan.
    int inner = 1 + (r - 1) * m, outer = 1 + r * m;
    for (int i = 0; i < m; ++i) {
      int j = (i + 1) % m;
      mesh->triangles.insert(mesh->triangles.end(), {inner + i, outer + i, outer + j, inner + i, outer + j, inner + j});
    }
  }
  return mesh;
}

}  // namespace engine::softbody
