#pragma once
// The scene's path-finding service (engine.GetModule<PathFinder>()): the active grid graph and
// a queue of path requests. A request is answered on the main thread in a later frame than the
// one that asked (at most `maxPathsPerFrame` a frame, oldest first) by calling its completion
// with the path. A Seeker asks for one path at a time on behalf of a mover; it is idle when it
// has no request waiting. A seeker that is destroyed or asks again drops its waiting request:
// the old completion is never called.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/pathfinding/grid_graph.h"

namespace engine::pathfinding {

struct Path {
  bool error = false;
  std::vector<glm::vec3> vectorPath;  // waypoints, z = 0
};

class PathFinder : public Module {
 public:
  explicit PathFinder(Engine& engine);
  ~PathFinder() override;
  PathFinder(const PathFinder&) = delete;
  PathFinder& operator=(const PathFinder&) = delete;

  GridGraph& data() { return graph_; }
  const GridGraph& data() const { return graph_; }
  // Rescans the active grid against the engine's 2D physics world.
  void Scan();

  int maxPathsPerFrame = 1000;
  int pending() const { return static_cast<int>(queue_.size()); }

  using Completion = std::function<void(const Path&)>;
  // Returns a ticket; Cancel(ticket) drops a request still waiting.
  std::uint64_t Request(glm::vec2 start, glm::vec2 end, Completion done);
  void Cancel(std::uint64_t ticket);
  bool Waiting(std::uint64_t ticket) const;

 private:
  struct Pending {
    std::uint64_t ticket;
    long frame;
    glm::vec2 start, end;
    Completion done;
  };
  void Run();
  Engine& engine_;
  GridGraph graph_;
  std::vector<Pending> queue_;
  std::uint64_t nextTicket_ = 1;
  int system_ = 0;
};

class Seeker {
 public:
  explicit Seeker(Engine& engine) : finder_(engine.GetModule<PathFinder>()) {}
  ~Seeker() { CancelCurrentPathRequest(); }
  Seeker(const Seeker&) = delete;
  Seeker& operator=(const Seeker&) = delete;

  void StartPath(glm::vec3 start, glm::vec3 end, PathFinder::Completion done);
  bool IsDone() const { return ticket_ == 0 || !finder_.Waiting(ticket_); }
  void CancelCurrentPathRequest();

 private:
  PathFinder& finder_;
  std::uint64_t ticket_ = 0;
};

}  // namespace engine::pathfinding
