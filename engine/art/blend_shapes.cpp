/*
 * Mixes weighted per-vertex offsets into a shared mesh, keeping its own copy of the base.
 * AddTarget stores each target as differences from that base, SetWeight only records a number, and
 * Apply rebuilds the whole result, so several weights can change before one Apply.
 */
#include "engine/art/blend_shapes.h"

#include <glm/geometric.hpp>

namespace engine::art {

BlendShapes::BlendShapes(const Mesh& base) : base_(base), mesh_(std::make_shared<Mesh>(base)) {
  // AddTarget and Apply index normals by vertex, so the base needs one for each.
  if (base_.normals.size() != base_.vertices.size()) {
    base_.RecalculateNormals();
    mesh_->normals = base_.normals;
  }
}

int BlendShapes::AddTarget(std::string name, const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& normals) {
  std::size_t n = base_.vertices.size();
  if (positions.size() != n || (!normals.empty() && normals.size() != n)) return -1;
  Target t;
  t.name = std::move(name);
  t.dp.resize(n);
  for (std::size_t i = 0; i < n; ++i) t.dp[i] = positions[i] - base_.vertices[i];
  if (!normals.empty()) {
    t.dn.resize(n);
    for (std::size_t i = 0; i < n; ++i) t.dn[i] = normals[i] - base_.normals[i];
  }
  targets_.push_back(std::move(t));
  return static_cast<int>(targets_.size()) - 1;
}

int BlendShapes::Find(const std::string& name) const {
  for (std::size_t i = 0; i < targets_.size(); ++i)
    if (targets_[i].name == name) return static_cast<int>(i);
  return -1;
}

void BlendShapes::SetWeight(int target, float w) {
  if (target >= 0 && target < targetCount()) targets_[static_cast<std::size_t>(target)].weight = w;
}

float BlendShapes::weight(int target) const {
  return target >= 0 && target < targetCount() ? targets_[static_cast<std::size_t>(target)].weight : 0.0f;
}

void BlendShapes::Apply() {
  Mesh& m = *mesh_;
  // Restarting from the base keeps repeated calls from accumulating: a base x of 1 with an offset
  // of 2 at weight 0.5 gives 2 every time.
  m.vertices = base_.vertices;
  m.normals = base_.normals;
  bool normalsMoved = false;
  for (const Target& t : targets_) {
    if (t.weight == 0.0f) continue;
    for (std::size_t i = 0; i < m.vertices.size(); ++i) m.vertices[i] += t.dp[i] * t.weight;
    if (!t.dn.empty()) {
      normalsMoved = true;
      for (std::size_t i = 0; i < m.normals.size(); ++i) m.normals[i] += t.dn[i] * t.weight;
    }
  }
  if (normalsMoved) {
    for (auto& n : m.normals) {
      float l = glm::length(n);
      // Opposing offsets can cancel a normal to zero length; it is then left as it is.
      if (l > 0.0f) n /= l;
    }
  }
  m.MarkChanged();
}

}  // namespace engine::art
