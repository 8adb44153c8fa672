/*
 * Holds a row-major map of walkable nodes and searches it with A*. Scan or SetWalkable must fill
 * the map first, since FindPath fails on a grid whose map doesn't match its size. FindPath turns
 * both world points into nodes, moves blocked ones to a walkable neighbour, searches, and converts
 * the node chain back to world positions. The search arrays are shared mutable state, so two
 * searches on one grid must not run at once.
 */
#include "engine/pathfinding/grid_graph.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include <glm/vec2.hpp>

#include "engine/physics2d/physics2d_world.h"

namespace engine::pathfinding {

GridGraph::GridGraph(glm::vec2 c, int w, int d, float size) : center(c), width(w), depth(d), nodeSize(size) {}

void GridGraph::Scan(Physics2DWorld& world) {
  Scan([&](glm::vec2 p, float radius) { return world.OverlapCircle(p, radius, obstacleMask) != nullptr; });
}

void GridGraph::Scan(const std::function<bool(glm::vec2, float)>& blocked) {
  width = std::max(width, 0);
  depth = std::max(depth, 0);
  walkable_.assign(static_cast<std::size_t>(width * depth), 1);
  // Half the diameter in world units: a node size of 2 with collisionDiameter 1 tests a radius of
  // 1.
  float radius = 0.5f * collisionDiameter * nodeSize;
  for (int y = 0; y < depth; ++y) {
    for (int x = 0; x < width; ++x) {
      // An empty test function leaves all nodes walkable.
      if (blocked && blocked(NodePosition(x, y), radius)) walkable_[static_cast<std::size_t>(y * width + x)] = 0;
    }
  }
}

bool GridGraph::Walkable(int x, int y) const {
  if (!InGrid(x, y) || !scanned()) return false;
  return walkable_[static_cast<std::size_t>(y * width + x)] != 0;
}

void GridGraph::SetWalkable(int x, int y, bool walkable) {
  // A grid without a matching map starts fully walkable, so it can be filled by hand without a
  // scan. Changing the node count discards earlier marks here.
  if (!scanned()) walkable_.assign(static_cast<std::size_t>(std::max(width * depth, 0)), 1);
  if (InGrid(x, y)) walkable_[static_cast<std::size_t>(y * width + x)] = walkable ? 1 : 0;
}

glm::vec2 GridGraph::NodePosition(int x, int y) const {
  // The origin is the grid's lower-left corner. For a width of 4, node size 1 and center 0 it lies
  // at x = -2, which puts node 0 at -1.5.
  glm::vec2 origin = center - 0.5f * nodeSize * glm::vec2(static_cast<float>(width), static_cast<float>(depth));
  return origin + nodeSize * glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}

glm::ivec2 GridGraph::NodeAt(glm::vec2 point) const {
  glm::vec2 origin = center - 0.5f * nodeSize * glm::vec2(static_cast<float>(width), static_cast<float>(depth));
  glm::vec2 local = (point - origin) / nodeSize;
  int x = std::clamp(static_cast<int>(std::floor(local.x)), 0, std::max(width - 1, 0));
  int y = std::clamp(static_cast<int>(std::floor(local.y)), 0, std::max(depth - 1, 0));
  return {x, y};
}

bool GridGraph::NearestWalkable(glm::ivec2 from, glm::ivec2& out) const {
  if (Walkable(from.x, from.y)) {
    out = from;
    return true;
  }
  // Rings of growing size around the node.
  int reach = std::max(width, depth);
  // The first ring with a walkable node ends the search, and the smallest squared distance wins
  // within it. Starting inside the grid, no node is more than reach - 1 steps away along either
  // axis.
  for (int r = 1; r < reach; ++r) {
    float best = 1e30f;
    bool found = false;
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        if (!Walkable(from.x + dx, from.y + dy)) continue;
        float d = static_cast<float>(dx * dx + dy * dy);
        if (d < best) {
          best = d;
          out = {from.x + dx, from.y + dy};
          found = true;
        }
      }
    }
    if (found) return true;
  }
  return false;
}

bool GridGraph::FindPath(glm::vec2 start, glm::vec2 end, std::vector<glm::vec2>& points) const {
  points.clear();
  if (!scanned()) return false;
  glm::ivec2 s, e;
  if (!NearestWalkable(NodeAt(start), s) || !NearestWalkable(NodeAt(end), e)) return false;
  const int n = width * depth;
  if (static_cast<int>(g_.size()) != n) {
    g_.assign(static_cast<std::size_t>(n), 0.0f);
    parent_.assign(static_cast<std::size_t>(n), -1);
    visit_.assign(static_cast<std::size_t>(n), 0);
    searchId_ = 0;
  }
  // An entry of g_ or parent_ counts only if its visit_ mark equals this number, so raising it
  // discards the previous search without clearing the arrays.
  ++searchId_;
  const float diag = std::sqrt(2.0f);
  auto heuristic = [&](int x, int y) {
    float dx = static_cast<float>(std::abs(x - e.x)), dy = static_cast<float>(std::abs(y - e.y));
    // The cost on an empty grid: for dx = 3 and dy = 1 it is 4 - 0.586 = 3.414, one diagonal and
    // two straight steps. It never exceeds the real cost, which keeps the path shortest.
    return diagonals ? (dx + dy) + (diag - 2.0f) * std::min(dx, dy) : dx + dy;
  };
  using Item = std::pair<float, int>;  // f, node
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  int startIndex = s.y * width + s.x, endIndex = e.y * width + e.x;
  auto su = static_cast<std::size_t>(startIndex);
  g_[su] = 0.0f;
  parent_[su] = -1;
  visit_[su] = searchId_;
  open.push({heuristic(s.x, s.y), startIndex});
  bool reached = false;
  static constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
  static constexpr int kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  while (!open.empty()) {
    auto [f, node] = open.top();
    open.pop();
    int x = node % width, y = node / width;
    auto nu = static_cast<std::size_t>(node);
    // Improved nodes are pushed again rather than updated in the queue, so an older entry shows an
    // f above the node's current one. The margin absorbs float rounding.
    if (f > g_[nu] + heuristic(x, y) + 1e-4f) continue;  // a stale entry
    if (node == endIndex) {
      reached = true;
      break;
    }
    for (int k = 0; k < (diagonals ? 8 : 4); ++k) {
      int nx = x + kDx[k], ny = y + kDy[k];
      if (!Walkable(nx, ny)) continue;
      // A diagonal step needs both nodes beside it to be walkable, or the path would clip a
      // blocked corner.
      if (k >= 4 && (!Walkable(x + kDx[k], y) || !Walkable(x, y + kDy[k]))) continue;
      float cost = g_[nu] + (k >= 4 ? diag : 1.0f);
      int next = ny * width + nx;
      auto xu = static_cast<std::size_t>(next);
      if (visit_[xu] == searchId_ && cost >= g_[xu]) continue;
      visit_[xu] = searchId_;
      g_[xu] = cost;
      parent_[xu] = node;
      open.push({cost + heuristic(nx, ny), next});
    }
  }
  if (!reached) return false;
  // Parents lead from the end back to the start, whose parent is -1, so the points are reversed
  // afterwards.
  for (int node = endIndex; node != -1; node = parent_[static_cast<std::size_t>(node)]) {
    points.push_back(NodePosition(node % width, node / width));
  }
  std::reverse(points.begin(), points.end());
  return true;
}

}  // namespace engine::pathfinding
