/*
 * Stores triangle meshes and generates the primitive shapes. The generators share one route:
 * AddVertex appends position, normal and texture coordinate together and returns the index, then
 * AddFace or AddQuad adds triangles and settles their winding from an outward direction, so a
 * generator need not care about corner order. The id and version tell a stale GPU upload from a
 * current one: assignment, Clear and RecalculateNormals raise the version themselves, while code
 * that edits the public arrays in place has to call MarkChanged.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// Adds a triangle wound clockwise as seen from the side `outward` points to.
void AddFace(Mesh& m, int a, int b, int c, glm::vec3 outward) {
  const auto& v = m.vertices;
  glm::vec3 n = glm::cross(v[static_cast<std::size_t>(b)] - v[static_cast<std::size_t>(a)],
                           v[static_cast<std::size_t>(c)] - v[static_cast<std::size_t>(a)]);
  // The cross product points to the side from which a, b, c run clockwise in the left-handed
  // frame. If that is away from `outward`, exchanging two corners turns the face over.
  if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
  m.triangles.insert(m.triangles.end(), {a, b, c});
}

// Grows the three arrays in step, so one index fits all of them; the colours stay empty.
int AddVertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uv.push_back(uv);
  return static_cast<int>(m.vertices.size()) - 1;
}

// A quad a-b-c-d (in order around it) facing `outward`.
void AddQuad(Mesh& m, int a, int b, int c, int d, glm::vec3 outward) {
  AddFace(m, a, b, c, outward);
  AddFace(m, a, c, d, outward);
}
}  // namespace

std::uint64_t Mesh::NextId() {
  // Counting starts at 1, so no mesh has id 0, which MeshRenderer::CollectOpaque uses for an
  // object without a mesh. The atomic keeps ids distinct across threads.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

// Leaves id_ and version_ to their member initialisers: a new id and version 0. Declaring this
// constructor also suppresses the implicit move, so std::move on a mesh still copies its arrays.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices(other.vertices),
      triangles(other.triangles),
      normals(other.normals),
      colors(other.colors),
      uv(other.uv) {}

// Keeps this mesh's id and raises its version. Self-assignment returns early and leaves the
// version as it was.
Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  name = other.name;
  vertices = other.vertices;
  triangles = other.triangles;
  normals = other.normals;
  colors = other.colors;
  uv = other.uv;
  MarkChanged();
  return *this;
}

void Mesh::Clear() {
  MarkChanged();
  vertices.clear();
  triangles.clear();
  normals.clear();
  colors.clear();
  uv.clear();
}

// Sums over shared indices, not shared positions: a Box, whose sides have their own corners, keeps
// its hard edges, while a mesh with shared corners turns smooth.
void Mesh::RecalculateNormals() {
  MarkChanged();
  normals.assign(vertices.size(), glm::vec3(0.0f));
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    auto a = static_cast<std::size_t>(triangles[i]), b = static_cast<std::size_t>(triangles[i + 1]),
         c = static_cast<std::size_t>(triangles[i + 2]);
    // A negative index becomes huge in the cast, so this comparison rejects both ends of the
    // range.
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Not normalised: the length is twice the triangle's area, so a face of area 2 weighs twice as
    // much in the sum as one of area 1.
    glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) {
    float l = glm::length(n);
    // A vertex that no valid triangle uses, or whose faces cancel out, has length 0; pointing it
    // up avoids a division by zero.
    n = l > 0 ? n / l : glm::vec3(0, 1, 0);
  }
}

// Scans the vertices on each call, nothing is cached. An empty mesh yields the origin.
glm::vec3 Mesh::boundsMin() const {
  if (vertices.empty()) return glm::vec3(0.0f);
  glm::vec3 lo = vertices[0];
  for (const auto& v : vertices) lo = glm::min(lo, v);
  return lo;
}

glm::vec3 Mesh::boundsMax() const {
  if (vertices.empty()) return glm::vec3(0.0f);
  glm::vec3 hi = vertices[0];
  for (const auto& v : vertices) hi = glm::max(hi, v);
  return hi;
}

// Each side gets four corners of its own, 24 vertices in total, because a shared corner could hold
// just one normal.
MeshPtr Mesh::Box(glm::vec3 size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cube";
  glm::vec3 h = size * 0.5f;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // u must not be parallel to n, or the cross product would be zero: top and bottom take X, the
    // other sides Y.
    glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 v = glm::cross(n, u);
    glm::vec3 c = n * h;
    glm::vec3 uh = u * h, vh = v * h;
    int a = AddVertex(*m, c - uh - vh, n, {0, 0});
    int b = AddVertex(*m, c + uh - vh, n, {1, 0});
    int d = AddVertex(*m, c + uh + vh, n, {1, 1});
    int e = AddVertex(*m, c - uh + vh, n, {0, 1});
    AddQuad(*m, a, b, d, e, n);
  }
  return m;
}

MeshPtr Mesh::Sphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  m->name = "Sphere";
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  for (int r = 0; r <= rings; ++r) {
    float lat = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
    // Runs to `segments` inclusive: the last column repeats the first position with u = 1 instead
    // of 0, so the texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      float lon = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      glm::vec3 n(std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon));
      AddVertex(*m, n * radius, n,
                {static_cast<float>(s) / static_cast<float>(segments), 1.0f - static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  int row = segments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      int a = r * row + s, b = a + 1, c = a + row + 1, d = a + row;
      glm::vec3 out = m->vertices[static_cast<std::size_t>(a)] + m->vertices[static_cast<std::size_t>(c)];
      // A pole row lies in one point, so the triangle with two corners there is left out. 24
      // segments and 16 rings give 24 * (2 * 16 - 2) = 720 triangles.
      if (r != 0) AddFace(*m, a, b, c, out);
      if (r != rings - 1) AddFace(*m, a, c, d, out);
    }
  }
  return m;
}

MeshPtr Mesh::Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cylinder";
  segments = std::max(segments, 3);
  float hy = height * 0.5f;
  for (int s = 0; s <= segments; ++s) {
    float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    glm::vec3 n(std::cos(a), 0, std::sin(a));
    float u = static_cast<float>(s) / static_cast<float>(segments);
    AddVertex(*m, n * radius + glm::vec3(0, -hy, 0), n, {u, 0});
    AddVertex(*m, n * radius + glm::vec3(0, hy, 0), n, {u, 1});
  }
  for (int s = 0; s < segments; ++s) {
    // Side vertices lie in bottom/top pairs: s = 1 gives the corners 2, 3, 5, 4, which run around
    // the quad.
    int a = s * 2, b = a + 1, c = a + 3, d = a + 2;
    glm::vec3 out = m->vertices[static_cast<std::size_t>(a)] + m->vertices[static_cast<std::size_t>(c)];
    out.y = 0;
    AddQuad(*m, a, b, c, d, out);
  }
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? hy : -hy;
    glm::vec3 n(0, cap ? 1.0f : -1.0f, 0);
    // The caps cannot reuse the side's rim vertices, whose normals point sideways.
    int centre = AddVertex(*m, {0, y, 0}, n, {0.5f, 0.5f});
    int first = static_cast<int>(m->vertices.size());
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      AddVertex(*m, {std::cos(a) * radius, y, std::sin(a) * radius}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) AddFace(*m, centre, first + s, first + s + 1, n);
  }
  return m;
}

MeshPtr Mesh::Capsule(float radius, float height, int segments, int capRings) {
  auto m = std::make_shared<Mesh>();
  m->name = "Capsule";
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  // Radius 0.5 and height 2 give 0.5. A height of at most twice the radius gives 0, and the shape
  // becomes a sphere.
  float half = std::max(height * 0.5f - radius, 0.0f);  // centre of each hemisphere
  // Rings from the top pole to the bottom pole; the two hemispheres meet through the side band.
  std::vector<std::pair<float, float>> ringsYR;  // y, ring radius
  for (int r = 0; r <= capRings; ++r) {
    float lat = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
    ringsYR.push_back({half + std::cos(lat) * radius, std::sin(lat) * radius});
  }
  // The equator appears in both loops, at y = half and y = -half; the band between those two rings
  // is the straight side. 6 cap rings give 14 rings and 13 bands.
  for (int r = 0; r <= capRings; ++r) {
    float lat = 0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
    ringsYR.push_back({-half + std::cos(lat) * radius, std::sin(lat) * radius});
  }
  int row = segments + 1;
  float total = height > 0 ? height : 1.0f;
  for (std::size_t r = 0; r < ringsYR.size(); ++r) {
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      glm::vec3 p(std::cos(a) * ringsYR[r].second, ringsYR[r].first, std::sin(a) * ringsYR[r].second);
      glm::vec3 c(0, ringsYR[r].first > 0 ? half : -half, 0);
      glm::vec3 n = glm::length(p - c) > 0 ? glm::normalize(p - c) : glm::vec3(0, 1, 0);
      AddVertex(*m, p, n, {static_cast<float>(s) / static_cast<float>(segments), ringsYR[r].first / total + 0.5f});
    }
  }
  int rings = static_cast<int>(ringsYR.size()) - 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      int a = r * row + s, b = a + 1, c = a + row + 1, d = a + row;
      glm::vec3 out = m->vertices[static_cast<std::size_t>(a)] + m->vertices[static_cast<std::size_t>(b)] +
                      m->vertices[static_cast<std::size_t>(c)] + m->vertices[static_cast<std::size_t>(d)];
      glm::vec3 mid = out * 0.25f;
      // Measures from the nearest point of the axis between the hemisphere centres: with half =
      // 0.5, a middle at y = 0.8 is measured from y = 0.5.
      glm::vec3 outward = mid - glm::vec3(0, std::clamp(mid.y, -half, half), 0);
      if (r != 0) AddFace(*m, a, b, c, outward);
      if (r != rings - 1) AddFace(*m, a, c, d, outward);
    }
  }
  return m;
}

MeshPtr Mesh::Quad(glm::vec2 size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Quad";
  glm::vec2 h = size * 0.5f;
  glm::vec3 n(0, 0, -1);
  int a = AddVertex(*m, {-h.x, -h.y, 0}, n, {0, 0});
  int b = AddVertex(*m, {h.x, -h.y, 0}, n, {1, 0});
  int c = AddVertex(*m, {h.x, h.y, 0}, n, {1, 1});
  int d = AddVertex(*m, {-h.x, h.y, 0}, n, {0, 1});
  AddQuad(*m, a, b, c, d, n);
  return m;
}

MeshPtr Mesh::Plane(glm::vec2 size, int subdivisions) {
  auto m = std::make_shared<Mesh>();
  m->name = "Plane";
  subdivisions = std::max(subdivisions, 1);
  glm::vec3 n(0, 1, 0);
  // Squares share vertices, as all normals are +Y: 10 subdivisions make 11 * 11 = 121 vertices and
  // 200 triangles.
  int row = subdivisions + 1;
  for (int z = 0; z <= subdivisions; ++z) {
    for (int x = 0; x <= subdivisions; ++x) {
      float fx = static_cast<float>(x) / static_cast<float>(subdivisions), fz = static_cast<float>(z) / static_cast<float>(subdivisions);
      AddVertex(*m, {(fx - 0.5f) * size.x, 0, (fz - 0.5f) * size.y}, n, {fx, fz});
    }
  }
  for (int z = 0; z < subdivisions; ++z) {
    for (int x = 0; x < subdivisions; ++x) {
      int a = z * row + x;
      AddQuad(*m, a, a + 1, a + row + 1, a + row, n);
    }
  }
  return m;
}

}  // namespace engine
