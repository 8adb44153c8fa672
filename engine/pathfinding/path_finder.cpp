#include "engine/pathfinding/path_finder.h"

#include <algorithm>

#include "engine/physics2d/physics2d_world.h"

namespace engine::pathfinding {

PathFinder::PathFinder(Engine& engine) : engine_(engine) {
  // Requests are answered once the frame's scripts and routines have run, so a completion never
  // comes back within the call that asked for it.
  system_ = engine_.AddSystem(Phase::Routines, [this] { Run(); });
}

PathFinder::~PathFinder() { engine_.RemoveSystem(system_); }

void PathFinder::Scan() { graph_.Scan(engine_.GetModule<Physics2DWorld>()); }

std::uint64_t PathFinder::Request(glm::vec2 start, glm::vec2 end, Completion done) {
  std::uint64_t ticket = nextTicket_++;
  queue_.push_back({ticket, engine_.time().frameCount, start, end, std::move(done)});
  return ticket;
}

void PathFinder::Cancel(std::uint64_t ticket) {
  std::erase_if(queue_, [ticket](const Pending& p) { return p.ticket == ticket; });
}

bool PathFinder::Waiting(std::uint64_t ticket) const {
  return std::any_of(queue_.begin(), queue_.end(), [ticket](const Pending& p) { return p.ticket == ticket; });
}

void PathFinder::Run() {
  long frame = engine_.time().frameCount;
  std::vector<glm::vec2> points;
  for (int done = 0; done < maxPathsPerFrame;) {
    auto it = std::find_if(queue_.begin(), queue_.end(), [frame](const Pending& p) { return p.frame < frame; });
    if (it == queue_.end()) break;
    Pending request = std::move(*it);
    queue_.erase(it);
    Path path;
    path.error = !graph_.FindPath(request.start, request.end, points);
    path.vectorPath.reserve(points.size());
    for (glm::vec2 p : points) path.vectorPath.push_back({p, 0.0f});
    ++done;
    // The completion may ask for the next path at once; that one waits for a later frame.
    if (request.done) request.done(path);
  }
}

void Seeker::StartPath(glm::vec3 start, glm::vec3 end, PathFinder::Completion done) {
  CancelCurrentPathRequest();
  ticket_ = finder_.Request({start.x, start.y}, {end.x, end.y}, std::move(done));
}

void Seeker::CancelCurrentPathRequest() {
  if (ticket_ != 0) finder_.Cancel(ticket_);
  ticket_ = 0;
}

}  // namespace engine::pathfinding
