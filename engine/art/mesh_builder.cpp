/*
 * Generates triangle meshes for basic shapes, swept tubes and extruded outlines. The shape
 * functions lay out points and texture coordinates, mostly as grids, and feed them to a
 * MeshBuilder, which stores loose triangle corners; Finish then welds positions, works out normals
 * and splits vertices where normals or coordinates differ. Shapes can therefore repeat points at
 * seams, poles and shared edges and leave the joining to Finish. Triangles wind counter-clockwise
 * seen from outside, which the normals, the occlusion and the signed volume depend on. Merge works
 * on finished meshes instead and doesn't weld them.
 */
#include "engine/art/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>

namespace engine::art {

namespace {
constexpr float kPi = 3.14159265358979f;

using Key3 = std::tuple<long long, long long, long long>;
// Snaps a point to a grid of the given step, so points that round to the same cell compare equal.
// With step 0.01, x = 0.121 and x = 0.124 both become 12.
Key3 Quantize(glm::vec3 p, float step) {
  return {std::llround(p.x / step), std::llround(p.y / step), std::llround(p.z / step)};
}

float Extent(const Mesh& m) {
  // The result is never 0, even for an empty mesh or a single point, because callers derive a
  // divisor from it.
  if (m.vertices.empty()) return 1.0f;
  return std::max(glm::length(m.boundsMax() - m.boundsMin()), 1e-4f);
}

// Welded position ids of every vertex (equal positions share an id).
std::vector<int> WeldIds(const Mesh& m, int* count = nullptr) {
  float step = Extent(m) * 1e-5f;
  std::map<Key3, int> ids;
  std::vector<int> out(m.vertices.size());
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    // Ids run from 0 without gaps: emplace offers the current map size as the new id and leaves an
    // existing entry as it is.
    auto [it, added] = ids.emplace(Quantize(m.vertices[i], step), static_cast<int>(ids.size()));
    out[i] = it->second;
  }
  if (count) *count = static_cast<int>(ids.size());
  return out;
}

float CornerAngle(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  glm::vec3 u = a - p, v = b - p;
  float lu = glm::length(u), lv = glm::length(v);
  if (lu <= 0.0f || lv <= 0.0f) return 0.0f;
  // Rounding can push the cosine of nearly parallel edges just past 1, where acos returns NaN; the
  // clamp prevents that.
  return std::acos(std::clamp(glm::dot(u, v) / (lu * lv), -1.0f, 1.0f));
}
}  // namespace

// ---------------------------------------------------------------- builder

void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc) {
  // Corners are stored in threes with no indices, and Finish steps through them that way. Their
  // order sets the facing: the normal is cross(b - a, c - a).
  corners_.push_back({a, ua});
  corners_.push_back({b, ub});
  corners_.push_back({c, uc});
}

void MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc,
                       glm::vec2 ud) {
  // Split along the shorter diagonal: flatter on curved surfaces.
  if (glm::length(c - a) <= glm::length(d - b)) {
    Triangle(a, b, c, ua, ub, uc);
    Triangle(a, c, d, ua, uc, ud);
  } else {
    Triangle(a, b, d, ua, ub, ud);
    Triangle(b, c, d, ub, uc, ud);
  }
}

void MeshBuilder::Grid(const std::vector<glm::vec3>& points, const std::vector<glm::vec2>& uvs, int rows, int cols,
                       bool flip) {
  auto at = [&](int r, int c) { return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c); };
  // Points are stored row by row, and both vectors need rows * cols entries. Faces point along
  // cross(column direction, row direction), or the opposite with flip. A 3 x 5 grid gives 8 quads,
  // and a single row or column gives none.
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < cols; ++c) {
      std::size_t a = at(r, c), b = at(r, c + 1), cc = at(r + 1, c + 1), d = at(r + 1, c);
      if (flip) Quad(points[a], points[d], points[cc], points[b], uvs[a], uvs[d], uvs[cc], uvs[b]);
      else Quad(points[a], points[b], points[cc], points[d], uvs[a], uvs[b], uvs[cc], uvs[d]);
    }
  }
}

MeshPtr MeshBuilder::Finish(const std::string& name, const MeshOptions& options) const {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  // Without corners the result is a named mesh with no geometry. The bounds below start from the
  // first corner, so they need at least one.
  if (corners_.empty()) return mesh;
  glm::vec3 lo = corners_[0].p, hi = corners_[0].p;
  for (const Corner& c : corners_) {
    lo = glm::min(lo, c.p);
    hi = glm::max(hi, c.p);
  }
  float extent = std::max(glm::length(hi - lo), 1e-4f);
  // The weld distance follows the size of the shape, so small and large versions of it weld alike.
  float step = extent * 1e-5f;

  // Weld positions; drop triangles that collapse.
  std::map<Key3, int> posIds;
  std::vector<glm::vec3> positions;
  struct Face {
    std::array<int, 3> pos;
    std::array<std::size_t, 3> corner;
    glm::vec3 normal;  // unit
  };
  std::vector<Face> faces;
  for (std::size_t t = 0; t + 2 < corners_.size(); t += 3) {
    Face f;
    for (int k = 0; k < 3; ++k) {
      const glm::vec3& p = corners_[t + static_cast<std::size_t>(k)].p;
      // The first corner to reach a cell supplies the position for all later ones, which closes
      // the tiny gaps left by computing a seam point twice.
      auto [it, added] = posIds.emplace(Quantize(p, step), static_cast<int>(positions.size()));
      if (added) positions.push_back(p);
      f.pos[static_cast<std::size_t>(k)] = it->second;
      f.corner[static_cast<std::size_t>(k)] = t + static_cast<std::size_t>(k);
    }
    // This is where the shapes lose the flat halves of quads at poles and on the axis. They have
    // to go before the normal is computed, as they have none.
    if (f.pos[0] == f.pos[1] || f.pos[1] == f.pos[2] || f.pos[0] == f.pos[2]) continue;
    glm::vec3 n = glm::cross(positions[static_cast<std::size_t>(f.pos[1])] - positions[static_cast<std::size_t>(f.pos[0])],
                             positions[static_cast<std::size_t>(f.pos[2])] - positions[static_cast<std::size_t>(f.pos[0])]);
    float len = glm::length(n);
    // The length of the cross product is twice the area, so the limit scales with the extent
    // squared and catches slivers at any model size.
    if (len <= extent * extent * 1e-12f) continue;
    f.normal = n / len;
    faces.push_back(f);
  }
  // Faces around each position, with the corner's angle as the weight.
  std::vector<std::vector<std::pair<int, float>>> around(positions.size());
  for (std::size_t fi = 0; fi < faces.size(); ++fi) {
    const Face& f = faces[fi];
    for (int k = 0; k < 3; ++k) {
      glm::vec3 p = positions[static_cast<std::size_t>(f.pos[static_cast<std::size_t>(k)])];
      glm::vec3 a = positions[static_cast<std::size_t>(f.pos[static_cast<std::size_t>((k + 1) % 3)])];
      glm::vec3 b = positions[static_cast<std::size_t>(f.pos[static_cast<std::size_t>((k + 2) % 3)])];
      // Weighting by angle makes the normal independent of how a flat face is cut. A square's
      // corner counts 90 degrees whether it belongs to one triangle or is split 45 and 45 between
      // two.
      around[static_cast<std::size_t>(f.pos[static_cast<std::size_t>(k)])].push_back({static_cast<int>(fi), CornerAngle(p, a, b)});
    }
  }
  // At 0 degrees only faces with practically equal normals are smoothed together; at 180 the
  // cosine is -1 and all faces around a point are.
  float cosCrease = std::cos(glm::radians(std::clamp(options.creaseAngle, 0.0f, 180.0f)));
  using VKey = std::tuple<int, long long, long long, long long, long long, long long>;
  std::map<VKey, int> vertexIds;
  for (const Face& f : faces) {
    int idx[3];
    for (int k = 0; k < 3; ++k) {
      int pid = f.pos[static_cast<std::size_t>(k)];
      glm::vec3 n(0.0f);
      for (const auto& [g, w] : around[static_cast<std::size_t>(pid)]) {
        const glm::vec3& gn = faces[static_cast<std::size_t>(g)].normal;
        // Each neighbour is compared with this face, not with the others, so two faces at one
        // point may end up with different averages. The small margin keeps coplanar faces together
        // despite rounding.
        if (glm::dot(gn, f.normal) >= cosCrease - 1e-5f) n += gn * w;
      }
      float len = glm::length(n);
      // Opposed normals can cancel out; the face's own normal then stands in.
      n = len > 1e-8f ? n / len : f.normal;
      glm::vec2 uv = corners_[f.corner[static_cast<std::size_t>(k)]].uv;
      // A vertex is shared only if position, normal and coordinates all agree after rounding. A
      // torus point on the seam has u = 0 on one side and u = 1 on the other, so it becomes two
      // vertices at one position.
      VKey key{pid, std::llround(n.x * 1000.0f), std::llround(n.y * 1000.0f), std::llround(n.z * 1000.0f),
               std::llround(uv.x * 1e5f), std::llround(uv.y * 1e5f)};
      auto [it, added] = vertexIds.emplace(key, static_cast<int>(mesh->vertices.size()));
      if (added) {
        mesh->vertices.push_back(positions[static_cast<std::size_t>(pid)]);
        mesh->normals.push_back(n);
        mesh->uv.push_back(glm::clamp(uv, glm::vec2(0.0f), glm::vec2(1.0f)));
      }
      idx[k] = it->second;
    }
    mesh->triangles.insert(mesh->triangles.end(), {idx[0], idx[1], idx[2]});
  }
  if (options.bakeOcclusion) {
    float radius = options.occlusionRadius > 0.0f ? options.occlusionRadius : extent * 0.15f;
    BakeAmbientOcclusion(*mesh, radius, options.occlusionStrength);
  }
  return mesh;
}

// ---------------------------------------------------------------- occlusion

void BakeAmbientOcclusion(Mesh& mesh, float radius, float strength) {
  const std::size_t nv = mesh.vertices.size();
  // Written as a negated comparison so that a NaN radius is refused too. The radius is a divisor
  // further down.
  if (nv == 0 || !(radius > 0.0f)) return;
  if (mesh.normals.size() != nv) mesh.RecalculateNormals();
  // Existing colours are kept and later multiplied, so baking the same mesh twice darkens it
  // twice.
  if (mesh.colors.size() != nv) mesh.colors.assign(nv, Color::White());
  struct Disc {
    glm::vec3 c, n;
    float area;
  };
  std::vector<Disc> discs;
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const glm::vec3& a = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t])];
    const glm::vec3& b = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 1])];
    const glm::vec3& c = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 2])];
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    if (len <= 0.0f) continue;
    n /= len;
    float area = len * 0.5f;
    // Large triangles are cut into pieces small next to the radius, each a disc of its own.
    int k = std::clamp(static_cast<int>(std::ceil(std::sqrt(2.0f * area) / (radius * 0.25f))), 1, 16);
    float piece = area / static_cast<float>(k * k);
    auto at = [&](int i, int j) {
      return a + (b - a) * (static_cast<float>(i) / static_cast<float>(k)) + (c - a) * (static_cast<float>(j) / static_cast<float>(k));
    };
    for (int i = 0; i < k; ++i) {
      for (int j = 0; i + j < k; ++j) {
        discs.push_back({(at(i, j) + at(i + 1, j) + at(i, j + 1)) / 3.0f, n, piece});
        // The upside-down piece between upright ones exists only away from the slanted edge. For k
        // = 2 there are 3 upright and 1 inverted, making k * k pieces, which is what the division
        // of the area assumes.
        if (i + j + 2 <= k) discs.push_back({(at(i + 1, j) + at(i + 1, j + 1) + at(i, j + 1)) / 3.0f, n, piece});
      }
    }
  }
  // A grid of cells `radius` wide: only nearby discs are looked at.
  auto cellOf = [radius](glm::vec3 p) {
    // Floor rather than truncation, so that cells on both sides of zero stay the same width: -0.3
    // goes to cell -1, not 0.
    return std::make_tuple(static_cast<long long>(std::floor(p.x / radius)), static_cast<long long>(std::floor(p.y / radius)),
                           static_cast<long long>(std::floor(p.z / radius)));
  };
  std::map<Key3, std::vector<int>> cells;
  for (std::size_t i = 0; i < discs.size(); ++i) cells[cellOf(discs[i].c)].push_back(static_cast<int>(i));
  const float r2 = radius * radius;
  std::vector<float> occlusion(nv, 0.0f);
  // Vertices at one position (split by creases or seams) share the answer of their own normal.
  for (std::size_t v = 0; v < nv; ++v) {
    glm::vec3 n = mesh.normals[v];
    // Lifting the point slightly off its surface puts discs in the same plane behind it, where the
    // test of cr rejects them; a flat area doesn't shade itself.
    glm::vec3 p = mesh.vertices[v] + n * (radius * 0.01f);
    auto [cx, cy, cz] = cellOf(p);
    float occ = 0.0f;
    // Cells are as wide as the radius, so a disc within reach is at most one cell away on each
    // axis and these 27 cells cover them all.
    for (long long dz = -1; dz <= 1; ++dz) {
      for (long long dy = -1; dy <= 1; ++dy) {
        for (long long dx = -1; dx <= 1; ++dx) {
          auto it = cells.find({cx + dx, cy + dy, cz + dz});
          if (it == cells.end()) continue;
          for (int di : it->second) {
            const Disc& d = discs[static_cast<std::size_t>(di)];
            glm::vec3 to = d.c - p;
            float dist2 = glm::dot(to, to);
            if (dist2 >= r2 || dist2 < 1e-12f) continue;
            // The cosines at the receiver and at the disc, both times the distance.
            float cr = glm::dot(n, to);
            if (cr <= 0.0f) continue;
            float ce = -glm::dot(d.n, to);
            // Discs turned away from the point don't count, so occlusion comes from surfaces whose
            // front faces it.
            if (ce <= 0.0f) continue;
            float fall = 1.0f - dist2 / r2;
            // Adding the disc area to the divisor keeps close discs from blowing up. A disc facing
            // the point squarely, with area pi * dist2, contributes 0.5, and at half the radius
            // the falloff of 0.75 brings that to 0.375.
            occ += d.area * (cr * ce / dist2) / (kPi * dist2 + d.area) * fall;
          }
        }
      }
    }
    occlusion[v] = occ;
  }
  for (std::size_t v = 0; v < nv; ++v) {
    // Discs don't hide one another, so the sum can pass 1 and is clamped. With strength 0.5, an
    // occlusion of 0.4 becomes 0.6 after the gain and leaves a factor of 0.7; alpha is not
    // touched.
    float k = 1.0f - std::clamp(strength, 0.0f, 1.0f) * std::clamp(occlusion[v] * 1.5f, 0.0f, 1.0f);
    Color& c = mesh.colors[v];
    c = Color(c.r * k, c.g * k, c.b * k, c.a);
  }
}

// ---------------------------------------------------------------- checks

int OpenEdgeCount(const Mesh& mesh) {
  // Edges are compared by welded position, because Finish splits vertices at creases and seams and
  // raw indices would report gaps there.
  std::vector<int> ids = WeldIds(mesh);
  std::map<std::pair<int, int>, int> edges;  // directed edge -> uses minus opposite uses
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      int a = ids[static_cast<std::size_t>(mesh.triangles[t + static_cast<std::size_t>(k)])];
      int b = ids[static_cast<std::size_t>(mesh.triangles[t + static_cast<std::size_t>((k + 1) % 3)])];
      if (a == b) continue;
      if (a < b) ++edges[{a, b}];
      else --edges[{b, a}];
    }
  }
  // A closed, consistently wound surface uses each edge once each way.
  int open = 0;
  // A cube without its lid counts 4. A closed cube with one face turned over counts 8, since its
  // four edges are each used twice in the same direction.
  for (const auto& [e, n] : edges) open += std::abs(n);
  return open;
}

float SignedVolume(const Mesh& mesh) {
  double v = 0.0;
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const glm::vec3& a = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t])];
    const glm::vec3& b = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 1])];
    const glm::vec3& c = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 2])];
    // Six times the signed volume of the tetrahedron from the origin to this triangle. For a
    // closed mesh the parts outside cancel, so the sum doesn't depend on where the origin lies,
    // and it is positive when the faces point outwards.
    v += static_cast<double>(glm::dot(a, glm::cross(b, c)));
  }
  return static_cast<float>(v / 6.0);
}

// ---------------------------------------------------------------- builders

MeshPtr RoundedBox(glm::vec3 size, float radius, int segments, const MeshOptions& options) {
  glm::vec3 h = glm::max(size * 0.5f, glm::vec3(1e-4f));
  // The radius can't exceed the smallest half size, so the inner box never turns inside out. A
  // cube with the largest radius becomes a sphere.
  float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  glm::vec3 inner = h - glm::vec3(r);
  int seg = r > 0.0f ? std::max(segments, 1) : 0;
  // Coordinates along each axis: the arc's half on this face (even angles), then the flat middle.
  auto coords = [&](float half, float in) {
    std::vector<float> out;
    for (int k = 0; k <= seg; ++k) {
      float t = 0.25f * kPi * (1.0f - static_cast<float>(k) / static_cast<float>(std::max(seg, 1)));
      // The tangent spaces the points so that they sit at even angles once pushed onto the arc.
      // For half size 1, radius 0.25 and 2 segments this gives -1, about -0.854 and -0.75. Each
      // face covers 45 degrees of the rounding and its neighbour the rest.
      out.push_back(-in - r * std::tan(t));
    }
    if (seg == 0) out = {-half};
    std::vector<float> all = out;
    // With no flat middle the last value and its mirror coincide; the quads between them collapse
    // and Finish drops them.
    for (auto it = out.rbegin(); it != out.rend(); ++it) all.push_back(-*it);
    return all;
  };
  const std::vector<float> axis[3] = {coords(h.x, inner.x), coords(h.y, inner.y), coords(h.z, inner.z)};
  MeshBuilder b;
  // Each face: its axis, sign, and two tangent axes with cross(tb, tc) pointing out.
  struct FaceDef {
    int a, b, c;
    float s;
  };
  const FaceDef faces[6] = {{0, 1, 2, 1}, {0, 2, 1, -1}, {1, 2, 0, 1}, {1, 0, 2, -1}, {2, 0, 1, 1}, {2, 1, 0, -1}};
  for (const FaceDef& f : faces) {
    const auto& cb = axis[f.b];
    const auto& cc = axis[f.c];
    int cols = static_cast<int>(cb.size()), rows = static_cast<int>(cc.size());
    std::vector<glm::vec3> pts;
    std::vector<glm::vec2> uvs;
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < cols; ++j) {
        glm::vec3 p(0.0f);
        p[f.a] = f.s * h[f.a];
        p[f.b] = cb[static_cast<std::size_t>(j)];
        p[f.c] = cc[static_cast<std::size_t>(i)];
        // Clamping to the inner box finds the nearest core point, and the result lies at distance
        // r from it. In the flat middle that leaves the point where it was; near edges and corners
        // it gives cylinder and sphere parts.
        glm::vec3 core = glm::clamp(p, -inner, inner);
        glm::vec3 d = p - core;
        float dl = glm::length(d);
        glm::vec3 q = dl > 0.0f ? core + d / dl * r : p;
        if (r <= 0.0f) q = p;
        pts.push_back(q);
        // Coordinates come from the point before rounding, so each face spans 0 to 1 evenly.
        uvs.push_back({(p[f.b] + h[f.b]) / (2.0f * h[f.b]), (p[f.c] + h[f.c]) / (2.0f * h[f.c])});
      }
    }
    b.Grid(pts, uvs, rows, cols);
  }
  return b.Finish("RoundedBox", options);
}

MeshPtr Torus(float major, float minor, int rings, int sides, const MeshOptions& options) {
  rings = std::max(rings, 3);
  sides = std::max(sides, 3);
  std::vector<glm::vec3> pts;
  std::vector<glm::vec2> uvs;
  // The last ring and the last side repeat the first with u or v = 1, giving the seam its own
  // coordinates; welding joins the positions again.
  for (int i = 0; i <= rings; ++i) {
    float u = static_cast<float>(i) / static_cast<float>(rings), phi = u * 2.0f * kPi;
    glm::vec3 radial(std::cos(phi), 0.0f, std::sin(phi));
    for (int j = 0; j <= sides; ++j) {
      float v = static_cast<float>(j) / static_cast<float>(sides), theta = v * 2.0f * kPi;
      pts.push_back(radial * major + minor * (std::cos(theta) * radial + std::sin(theta) * glm::vec3(0, 1, 0)));
      uvs.push_back({u, v});
    }
  }
  MeshBuilder b;
  b.Grid(pts, uvs, rings + 1, sides + 1);
  return b.Finish("Torus", options);
}

MeshPtr Lathe(const std::vector<glm::vec2>& profile, int segments, const MeshOptions& options) {
  segments = std::max(segments, 3);
  int n = static_cast<int>(profile.size());
  // A single point spans no surface, so this returns an empty, unnamed mesh.
  if (n < 2) return std::make_shared<Mesh>();
  std::vector<float> along(static_cast<std::size_t>(n), 0.0f);
  for (int k = 1; k < n; ++k)
    along[static_cast<std::size_t>(k)] = along[static_cast<std::size_t>(k - 1)] +
                                         glm::length(profile[static_cast<std::size_t>(k)] - profile[static_cast<std::size_t>(k - 1)]);
  float total = std::max(along.back(), 1e-6f);
  std::vector<glm::vec3> pts;
  std::vector<glm::vec2> uvs;
  for (int i = 0; i <= segments; ++i) {
    float u = static_cast<float>(i) / static_cast<float>(segments), phi = u * 2.0f * kPi;
    for (int k = 0; k < n; ++k) {
      glm::vec2 q = profile[static_cast<std::size_t>(k)];
      // Negative radii are pulled to the axis. A profile that runs upwards at positive x faces
      // outwards; listing it from top to bottom turns the surface inside out.
      pts.push_back({std::max(q.x, 0.0f) * std::cos(phi), q.y, std::max(q.x, 0.0f) * std::sin(phi)});
      uvs.push_back({u, along[static_cast<std::size_t>(k)] / total});
    }
  }
  MeshBuilder b;
  b.Grid(pts, uvs, segments + 1, n);
  return b.Finish("Lathe", options);
}

MeshPtr Capsule(float radius, float height, int segments, int capRings, const MeshOptions& options) {
  capRings = std::max(capRings, 2);
  // The height includes both caps: radius 0.5 and height 2 leave a straight part from -0.5 to 0.5
  // and tips at -1 and 1. A height under twice the radius gives a sphere.
  float half = std::max(height * 0.5f - radius, 0.0f);
  std::vector<glm::vec2> profile;
  for (int k = 0; k <= capRings; ++k) {
    float a = -0.5f * kPi + 0.5f * kPi * static_cast<float>(k) / static_cast<float>(capRings);
    profile.push_back({radius * std::cos(a), -half + radius * std::sin(a)});
  }
  for (int k = 0; k <= capRings; ++k) {
    float a = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(capRings);
    profile.push_back({radius * std::cos(a), half + radius * std::sin(a)});
  }
  // The cosine at the poles is only nearly 0 in floating point, so the ends are set on the axis
  // exactly and each pole is a single point.
  profile.front().x = 0.0f;
  profile.back().x = 0.0f;
  MeshOptions o = options;
  MeshPtr m = Lathe(profile, segments, o);
  m->name = "Capsule";
  return m;
}

MeshPtr Cone(float radius, float height, int segments, float topRadius, const MeshOptions& options) {
  // The profile goes from the centre of the base, out and up, back to the axis, which closes the
  // solid. The base lies at y = 0, unlike the centred capsule.
  std::vector<glm::vec2> profile = {{0.0f, 0.0f}, {radius, 0.0f}};
  if (topRadius > 0.0f) profile.push_back({topRadius, height});
  profile.push_back({0.0f, height});
  MeshPtr m = Lathe(profile, segments, options);
  m->name = "Cone";
  return m;
}

MeshPtr SubdividedPlane(glm::vec2 size, int nx, int nz, const MeshOptions& options) {
  nx = std::max(nx, 1);
  nz = std::max(nz, 1);
  std::vector<glm::vec3> pts;
  std::vector<glm::vec2> uvs;
  for (int i = 0; i <= nx; ++i) {
    for (int j = 0; j <= nz; ++j) {
      float u = static_cast<float>(i) / static_cast<float>(nx), v = static_cast<float>(j) / static_cast<float>(nz);
      pts.push_back({(u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y});
      uvs.push_back({u, v});
    }
  }
  MeshBuilder b;
  // Rows along x, columns along z: cross(z, x) is +y.
  b.Grid(pts, uvs, nx + 1, nz + 1);
  return b.Finish("Plane", options);
}

MeshPtr Tube(const std::vector<glm::vec3>& input, float radius, int sides, bool loop, const MeshOptions& options) {
  std::vector<glm::vec3> pts;
  for (const auto& p : input) {
    // Repeated points would give segments without a direction, so they are skipped before tangents
    // are taken.
    if (pts.empty() || glm::length(p - pts.back()) > 1e-6f) pts.push_back(p);
  }
  // A loop given with its first point repeated at the end loses that copy, because the closing row
  // is added later.
  if (loop && pts.size() > 2 && glm::length(pts.front() - pts.back()) < 1e-6f) pts.pop_back();
  int n = static_cast<int>(pts.size());
  sides = std::max(sides, 3);
  if (n < 2) return std::make_shared<Mesh>();
  // Neighbours wrap round on a loop, where index -1 of 4 points is 3, and stick to the ends on an
  // open path, which makes the end tangents one-sided.
  auto P = [&](int i) { return pts[static_cast<std::size_t>(loop ? (i % n + n) % n : std::clamp(i, 0, n - 1))]; };
  std::vector<glm::vec3> tangents(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    glm::vec3 t = P(i + 1) - P(i - 1);
    // Where the path doubles back, both neighbours can coincide and the difference has no
    // direction; the first segment's is used.
    if (glm::length(t) < 1e-8f) t = P(1) - P(0);
    tangents[static_cast<std::size_t>(i)] = glm::normalize(t);
  }
  // Frames carried along the path without twisting (parallel transport).
  std::vector<glm::vec3> normals(static_cast<std::size_t>(n));
  glm::vec3 t0 = tangents[0];
  // The helper axis must not be nearly parallel to the tangent, or the cross product below would
  // vanish.
  glm::vec3 seed = std::abs(t0.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  normals[0] = glm::normalize(glm::cross(glm::cross(t0, seed), t0));
  for (int i = 1; i < n; ++i) {
    glm::vec3 t = tangents[static_cast<std::size_t>(i)];
    glm::vec3 prev = normals[static_cast<std::size_t>(i - 1)];
    // Removing the part along the new tangent turns the previous normal just enough to be
    // perpendicular again. Each frame builds on the one before, so the loop must run in order.
    glm::vec3 nn = prev - t * glm::dot(prev, t);
    normals[static_cast<std::size_t>(i)] = glm::length(nn) > 1e-6f ? glm::normalize(nn) : prev;
  }
  int rows = loop ? n + 1 : n;
  float twist = 0.0f;
  if (loop) {
    // Spread the frame's mismatch after one lap over the whole loop.
    glm::vec3 t = tangents[0];
    glm::vec3 last = normals[static_cast<std::size_t>(n - 1)];
    glm::vec3 carried = glm::normalize(last - t * glm::dot(last, t));
    glm::vec3 b0 = glm::cross(t, normals[0]);
    // The signed angle about the tangent between the first frame and the one carried round the
    // lap. Measured against normals[0] and b0, it has the same sense as the ring angle below, so
    // subtracting it undoes the turn.
    twist = std::atan2(glm::dot(carried, b0), glm::dot(carried, normals[0]));
  }
  std::vector<float> along(static_cast<std::size_t>(rows), 0.0f);
  for (int i = 1; i < rows; ++i) along[static_cast<std::size_t>(i)] = along[static_cast<std::size_t>(i - 1)] + glm::length(P(i) - P(i - 1));
  float total = std::max(along.back(), 1e-6f);
  std::vector<glm::vec3> grid;
  std::vector<glm::vec2> uvs;
  for (int i = 0; i < rows; ++i) {
    int k = i % n;
    glm::vec3 t = tangents[static_cast<std::size_t>(k)];
    glm::vec3 nn = normals[static_cast<std::size_t>(k)];
    float correction = loop ? -twist * along[static_cast<std::size_t>(i)] / total : 0.0f;
    // The closing row takes the first frame uncorrected, so its points coincide with row 0 and
    // weld. The row before it has already taken up most of the twist.
    if (loop && i == rows - 1) nn = normals[0], correction = 0.0f;
    glm::vec3 bb = glm::cross(t, nn);
    for (int j = 0; j <= sides; ++j) {
      float v = static_cast<float>(j) / static_cast<float>(sides), a = v * 2.0f * kPi + correction;
      grid.push_back(P(i) + radius * (std::cos(a) * nn + std::sin(a) * bb));
      uvs.push_back({along[static_cast<std::size_t>(i)] / total, v});
    }
  }
  MeshBuilder b;
  b.Grid(grid, uvs, rows, sides + 1);
  if (!loop) {
    auto ring = [&](int row, int j) { return grid[static_cast<std::size_t>(row) * static_cast<std::size_t>(sides + 1) + static_cast<std::size_t>(j)]; };
    auto capUv = [&](int j) {
      float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(sides);
      return glm::vec2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
    };
    for (int j = 0; j < sides; ++j) {
      // The start cap lists its ring backwards so that it faces against the path, while the end
      // cap faces along it. Both reuse the wall's ring points, so the tube closes when welded.
      b.Triangle(P(0), ring(0, j + 1), ring(0, j), {0.5f, 0.5f}, capUv(j + 1), capUv(j));
      b.Triangle(P(n - 1), ring(rows - 1, j), ring(rows - 1, j + 1), {0.5f, 0.5f}, capUv(j), capUv(j + 1));
    }
  }
  return b.Finish("Tube", options);
}

// ---------------------------------------------------------------- extrusion

namespace {
// Signed area by the shoelace formula, positive for counter-clockwise contours. Despite the name
// it is the plain area, not twice it.
float Area2(const std::vector<glm::vec2>& poly) {
  float a = 0.0f;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) a += poly[j].x * poly[i].y - poly[i].x * poly[j].y;
  return a * 0.5f;
}

bool Inside(const std::vector<glm::vec2>& poly, glm::vec2 p) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const glm::vec2 &a = poly[j], &b = poly[i];
    // Counts crossings to the right of p. Treating one end of each edge as open counts a shared
    // corner once and leaves out horizontal edges, so the divisor is never 0.
    if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) in = !in;
  }
  return in;
}

// The contour moved `inset` to its left (into the solid for outer contours wound counter-clockwise
// and holes wound clockwise).
std::vector<glm::vec2> Inset(const std::vector<glm::vec2>& c, float inset) {
  std::size_t n = c.size();
  std::vector<glm::vec2> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec2 prev = c[(i + n - 1) % n], at = c[i], next = c[(i + 1) % n];
    glm::vec2 d0 = glm::normalize(at - prev), d1 = glm::normalize(next - at);
    glm::vec2 l0(-d0.y, d0.x), l1(-d1.y, d1.x);
    glm::vec2 m = l0 + l1;
    float ml = glm::length(m);
    m = ml > 1e-6f ? m / ml : l0;
    // Lengthens the step so that both neighbouring edges move by the full inset: 1.41 times at a
    // right angle. The floor of 0.35 limits sharp corners to about 2.86 times. Point count and
    // order are unchanged, so rings with different insets line up column by column.
    float k = 1.0f / std::max(glm::dot(m, l0), 0.35f);
    out[i] = at + m * inset * k;
  }
  return out;
}

float Cross2(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Ear clipping of a counter-clockwise polygon that may touch itself along bridges.
void EarClip(const std::vector<glm::vec2>& poly, std::vector<std::array<int, 3>>& out) {
  std::vector<int> v(poly.size());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int>(i);
  auto pt = [&](int i) { return poly[static_cast<std::size_t>(i)]; };
  std::size_t guard = 0;
  // Each pass removes one corner, by clipping or by dropping, so the loop ends by itself; the
  // guard is an upper bound on top.
  while (v.size() > 3 && guard++ < poly.size() * poly.size() + 16) {
    bool clipped = false;
    std::size_t m = v.size();
    for (std::size_t i = 0; i < m; ++i) {
      int ia = v[(i + m - 1) % m], ib = v[i], ic = v[(i + 1) % m];
      glm::vec2 a = pt(ia), b = pt(ib), c = pt(ic);
      if (Cross2(a, b, c) <= 1e-9f) continue;
      bool ear = true;
      for (std::size_t j = 0; j < m && ear; ++j) {
        int k = v[j];
        if (k == ia || k == ib || k == ic) continue;
        glm::vec2 p = pt(k);
        // Bridges repeat points, so another index may sit exactly on an ear's corner. Such twins
        // must be ignored or they would block valid ears next to a bridge.
        if (glm::length(p - a) < 1e-6f || glm::length(p - b) < 1e-6f || glm::length(p - c) < 1e-6f) continue;
        if (Cross2(a, b, p) >= 0.0f && Cross2(b, c, p) >= 0.0f && Cross2(c, a, p) >= 0.0f) ear = false;
      }
      if (!ear) continue;
      out.push_back({ia, ib, ic});
      v.erase(v.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) {
      // Only flat or folded corners are left: drop the flattest.
      std::size_t best = 0;
      float bestArea = 1e30f;
      for (std::size_t i = 0; i < m; ++i) {
        float a = std::abs(Cross2(pt(v[(i + m - 1) % m]), pt(v[i]), pt(v[(i + 1) % m])));
        if (a < bestArea) bestArea = a, best = i;
      }
      v.erase(v.begin() + static_cast<long>(best));
    }
  }
  // Polygons with fewer than three points fall through to here and add nothing; a flat or
  // clockwise remainder is left out too.
  if (v.size() == 3 && Cross2(pt(v[0]), pt(v[1]), pt(v[2])) > 0.0f) out.push_back({v[0], v[1], v[2]});
}

// One polygon of an outer contour (counter-clockwise) and its holes (clockwise), joined by bridges.
std::vector<glm::vec2> Bridge(std::vector<glm::vec2> outer, std::vector<std::vector<glm::vec2>> holes) {
  // Holes are joined from the rightmost leftwards, so a ray that runs into another hole on its
  // right finds it already merged into the outline.
  std::sort(holes.begin(), holes.end(), [](const auto& a, const auto& b) {
    auto mx = [](const std::vector<glm::vec2>& h) {
      float m = -1e30f;
      for (auto p : h) m = std::max(m, p.x);
      return m;
    };
    return mx(a) > mx(b);
  });
  for (const auto& hole : holes) {
    std::size_t hm = 0;
    for (std::size_t i = 1; i < hole.size(); ++i)
      if (hole[i].x > hole[hm].x) hm = i;
    glm::vec2 m = hole[hm];
    // The nearest outer edge to the right of m along a horizontal ray; bridge to its farther end.
    float bestX = 1e30f;
    std::size_t bridge = 0;
    bool found = false;
    for (std::size_t i = 0, j = outer.size() - 1; i < outer.size(); j = i++) {
      glm::vec2 a = outer[j], b = outer[i];
      if ((a.y > m.y) == (b.y > m.y)) continue;
      float x = a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (x < m.x || x >= bestX) continue;
      bestX = x;
      bridge = a.x > b.x ? j : i;
      found = true;
    }
    // If the ray meets no edge, the nearest outline point serves as the bridge.
    if (!found) {
      float best = 1e30f;
      for (std::size_t i = 0; i < outer.size(); ++i) {
        float d = glm::length(outer[i] - m);
        if (d < best) best = d, bridge = i;
      }
    }
    std::vector<glm::vec2> merged(outer.begin(), outer.begin() + static_cast<long>(bridge) + 1);
    // Going round the hole and back to its start, then repeating the bridge point, makes a cut
    // walked in both directions. A square with a square hole becomes 4 + 4 + 2 = 10 points.
    for (std::size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(hm + k) % hole.size()]);
    merged.insert(merged.end(), outer.begin() + static_cast<long>(bridge), outer.end());
    outer = std::move(merged);
  }
  return outer;
}
}  // namespace

MeshPtr Extrude(const Path& path, float depth, float bevel, int bevelSegments, float scale, const MeshOptions& options) {
  std::vector<std::vector<glm::vec2>> contours;
  // The value passed shrinks as the scale grows, 0.002 at scale 2, because the points are
  // multiplied by the scale afterwards.
  for (const Contour& c : path.Flatten(0.004f / std::max(scale, 1e-6f))) {
    if (c.points.size() < 3) continue;
    std::vector<glm::vec2> pts;
    for (glm::vec2 p : c.points) pts.push_back(p * scale);
    if (std::abs(Area2(pts)) > 1e-10f) contours.push_back(std::move(pts));
  }
  MeshBuilder b;
  if (contours.empty()) return b.Finish("Extrusion", options);
  // Holes are contours inside an odd number of others; outers wind counter-clockwise, holes clockwise.
  std::vector<int> depthOf(contours.size(), 0);
  for (std::size_t i = 0; i < contours.size(); ++i) {
    for (std::size_t j = 0; j < contours.size(); ++j) {
      // Only the first point of a contour is tested, so nesting is judged properly when contours
      // don't cross. For a ring with an island inside, the depths are 0, 1 and 2, and the island
      // is solid again.
      if (i != j && Inside(contours[j], contours[i][0])) ++depthOf[i];
    }
    bool hole = depthOf[i] % 2 == 1;
    if ((Area2(contours[i]) > 0.0f) == hole) std::reverse(contours[i].begin(), contours[i].end());
  }
  float d2 = std::max(depth, 1e-4f) * 0.5f;
  // Staying under half the depth leaves a straight strip of wall between the two bevels.
  float bv = std::clamp(bevel, 0.0f, d2 * 0.95f);
  int segs = bv > 0.0f ? std::max(bevelSegments, 1) : 0;
  struct Ring {
    float inset, z;
  };
  std::vector<Ring> rings;
  for (int k = 0; k <= segs; ++k) {
    float th = 0.5f * kPi * (1.0f - static_cast<float>(k) / static_cast<float>(std::max(segs, 1)));
    // A quarter circle from the inset cap edge to the full outline. Depth 1, bevel 0.1 and one
    // segment give inset 0.1 at z = -0.5 and inset 0 at z = -0.4; the back half mirrors them.
    rings.push_back({bv * (1.0f - std::cos(th)), -d2 + bv * (1.0f - std::sin(th))});
  }
  if (segs == 0) rings = {{0.0f, -d2}};
  std::vector<Ring> back(rings.rbegin(), rings.rend());
  for (auto& r : back) r.z = -r.z;
  rings.insert(rings.end(), back.begin(), back.end());

  // Side walls: rows are rings from the front face (z = -depth/2) to the back, columns go along
  // the contour; cross(along, +z) is the contour's right, the outside.
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const auto& c : contours)
    for (auto p : c) lo = glm::min(lo, p), hi = glm::max(hi, p);
  glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-6f));
  std::vector<std::vector<glm::vec2>> capContours;
  for (const auto& c : contours) {
    std::size_t n = c.size();
    std::vector<float> along(n + 1, 0.0f);
    for (std::size_t i = 1; i <= n; ++i) along[i] = along[i - 1] + glm::length(c[i % n] - c[i - 1]);
    std::vector<glm::vec3> pts;
    std::vector<glm::vec2> uvs;
    for (std::size_t r = 0; r < rings.size(); ++r) {
      std::vector<glm::vec2> ring = rings[r].inset > 0.0f ? Inset(c, rings[r].inset) : c;
      for (std::size_t i = 0; i <= n; ++i) {
        glm::vec2 q = ring[i % n];
        pts.push_back({q.x, q.y, rings[r].z});
        uvs.push_back({along[i] / along[n], static_cast<float>(r) / static_cast<float>(rings.size() - 1)});
      }
    }
    b.Grid(pts, uvs, static_cast<int>(rings.size()), static_cast<int>(n + 1));
    // The caps use the same inset as the outermost rings, so their edges meet the walls and weld
    // without a gap.
    capContours.push_back(bv > 0.0f ? Inset(c, bv) : c);
  }
  // Caps: each outer contour with the holes directly inside it.
  for (std::size_t i = 0; i < contours.size(); ++i) {
    if (depthOf[i] % 2 == 1) continue;
    std::vector<std::vector<glm::vec2>> holes;
    for (std::size_t j = 0; j < contours.size(); ++j) {
      // Only holes one level deeper are cut out. An island inside a hole has an even depth and
      // gets caps of its own in another turn of the outer loop.
      if (depthOf[j] == depthOf[i] + 1 && Inside(contours[i], contours[j][0])) holes.push_back(capContours[j]);
    }
    std::vector<glm::vec2> poly = Bridge(capContours[i], holes);
    std::vector<std::array<int, 3>> tris;
    EarClip(poly, tris);
    for (const auto& t : tris) {
      glm::vec2 a = poly[static_cast<std::size_t>(t[0])], bb = poly[static_cast<std::size_t>(t[1])], c = poly[static_cast<std::size_t>(t[2])];
      glm::vec2 ua = (a - lo) / span, ub = (bb - lo) / span, uc = (c - lo) / span;
      // Counter-clockwise in XY faces +z (the back); the front is turned over.
      b.Triangle({a, d2}, {bb, d2}, {c, d2}, ua, ub, uc);
      b.Triangle({a, -d2}, {c, -d2}, {bb, -d2}, ua, uc, ub);
    }
  }
  return b.Finish("Extrusion", options);
}

// ---------------------------------------------------------------- merging

MeshPtr Merge(const std::vector<MeshPart>& parts, const MeshOptions& options) {
  auto out = std::make_shared<Mesh>();
  out->name = "Merged";
  for (const MeshPart& part : parts) {
    if (!part.mesh) continue;
    const Mesh& m = *part.mesh;
    int base = out->vertexCount();
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling. The
    // transform has to be invertible for this.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(part.transform)));
    bool flip = glm::determinant(glm::mat3(part.transform)) < 0.0f;
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
      out->vertices.push_back(glm::vec3(part.transform * glm::vec4(m.vertices[i], 1.0f)));
      glm::vec3 n = i < m.normals.size() ? nm * m.normals[i] : glm::vec3(0, 1, 0);
      float l = glm::length(n);
      out->normals.push_back(l > 0.0f ? n / l : glm::vec3(0, 1, 0));
      out->uv.push_back(i < m.uv.size() ? m.uv[i] : glm::vec2(0.0f));
      Color c = i < m.colors.size() ? m.colors[i] : Color::White();
      // When occlusion is baked again, the part's own vertex colours are left out, because shading
      // already baked into them would otherwise be multiplied in twice.
      out->colors.push_back(options.bakeOcclusion ? part.color : c * part.color);
    }
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
      int a = m.triangles[t] + base, b = m.triangles[t + 1] + base, c = m.triangles[t + 2] + base;
      // A mirroring transform reverses the winding, so two corners are swapped to keep the faces
      // pointing outwards.
      if (flip) std::swap(b, c);
      out->triangles.insert(out->triangles.end(), {a, b, c});
    }
  }
  if (options.bakeOcclusion) {
    // The default radius comes from the merged whole, and the bake sees all parts together, so
    // they shade one another where they meet.
    float radius = options.occlusionRadius > 0.0f ? options.occlusionRadius : Extent(*out) * 0.15f;
    BakeAmbientOcclusion(*out, radius, options.occlusionStrength);
  }
  return out;
}

}  // namespace engine::art
