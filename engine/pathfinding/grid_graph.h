#pragma once
// A grid graph over a 2D area (the XY plane): width x depth square nodes of `nodeSize` centred
// on `center`. Scanning marks a node blocked when an obstacle overlaps a circle of
// `collisionDiameter` x nodeSize at its middle: found by a 2D physics overlap on the obstacle
// layers, or by any test given. Paths go between node middles, 8 ways, never cutting the corner
// of a blocked node.

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class Physics2DWorld;
}

namespace engine::pathfinding {

class GridGraph {
 public:
  GridGraph() = default;
  GridGraph(glm::vec2 center, int width, int depth, float nodeSize);

  glm::vec2 center{0.0f};
  int width = 0;
  int depth = 0;
  float nodeSize = 1.0f;
  float collisionDiameter = 1.0f;  // of a node
  int obstacleMask = ~0;           // layers that block
  bool diagonals = true;

  float NodeSize() const { return nodeSize; }
  void SetNodeSize(float size) { nodeSize = size > 0.0f ? size : nodeSize; }

  // Marks the nodes again (after moving obstacles or changing the node size).
  void Scan(Physics2DWorld& world);
  void Scan(const std::function<bool(glm::vec2 point, float radius)>& blocked);
  bool scanned() const { return static_cast<int>(walkable_.size()) == width * depth && width * depth > 0; }

  bool InGrid(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < depth; }
  bool Walkable(int x, int y) const;
  void SetWalkable(int x, int y, bool walkable);
  glm::vec2 NodePosition(int x, int y) const;
  // The node holding the point, clamped into the grid.
  glm::ivec2 NodeAt(glm::vec2 point) const;

  // A* from the node nearest start to the node nearest end (both moved to the nearest walkable
  // node when blocked). False when no walkable route joins them; the points are node middles.
  bool FindPath(glm::vec2 start, glm::vec2 end, std::vector<glm::vec2>& points) const;

 private:
  bool NearestWalkable(glm::ivec2 from, glm::ivec2& out) const;
  std::vector<unsigned char> walkable_;
  // A* scratch, kept between searches.
  mutable std::vector<float> g_;
  mutable std::vector<int> parent_;
  mutable std::vector<unsigned> visit_;
  mutable unsigned searchId_ = 0;
};

}  // namespace engine::pathfinding
