#pragma once
// Blend-shape targets on a mesh: each target is the same mesh with its vertices moved (a button
// pressed in, a squashed jelly, a smile); weights mix the targets into the base.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/mesh.h"

namespace engine::art {

class BlendShapes {
 public:
  // The base is copied; mesh() is the blended result (share it with a MeshFilter).
  explicit BlendShapes(const Mesh& base);

  // A target of whole positions (and normals; empty keeps the base's). -1 when the sizes do not
  // match the base.
  int AddTarget(std::string name, const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& normals = {});
  int targetCount() const { return static_cast<int>(targets_.size()); }
  int Find(const std::string& name) const;
  const std::string& targetName(int i) const { return targets_[static_cast<std::size_t>(i)].name; }

  // Weights are usually 0..1 (outside is allowed: an overshoot). Apply() writes the blend.
  void SetWeight(int target, float weight);
  float weight(int target) const;
  void Apply();

  const MeshPtr& mesh() const { return mesh_; }

 private:
  struct Target {
    std::string name;
    std::vector<glm::vec3> dp;
    std::vector<glm::vec3> dn;
    float weight = 0.0f;
  };
  Mesh base_;
  MeshPtr mesh_;
  std::vector<Target> targets_;
};

}  // namespace engine::art
