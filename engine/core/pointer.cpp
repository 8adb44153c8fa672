/*
 * Keeps raycasters ordered by priority and merges their hits into one list, nearest to the viewer
 * first.
 */
#include "engine/core/pointer.h"

#include <algorithm>

namespace engine {

int Raycasters::Add(int priority, Caster caster) {
  int id = nextId_++;
  casters_.push_back({id, priority, std::move(caster)});
  // The stable sort keeps raycasters of equal priority in the order they were added.
  std::stable_sort(casters_.begin(), casters_.end(),
                   [](const Entry& a, const Entry& b) { return a.priority > b.priority; });
  return id;
}

void Raycasters::Remove(int id) {
  casters_.erase(std::remove_if(casters_.begin(), casters_.end(), [id](const Entry& e) { return e.id == id; }),
                 casters_.end());
}

std::vector<RaycastResult> Raycasters::RaycastAll(glm::vec2 screen) const {
  std::vector<RaycastResult> all;
  for (const Entry& e : casters_) {
    std::size_t from = all.size();
    // Casters append to the shared list, so the entries from this index on are this caster's and
    // get its priority. A caster must not add or remove raycasters, as that would change the
    // vector being walked.
    e.caster(screen, all);
    for (std::size_t i = from; i < all.size(); ++i) all[i].raycasterPriority = e.priority;
  }
  all.erase(std::remove_if(all.begin(), all.end(), [](const RaycastResult& r) { return !r.gameObject; }),
            all.end());
  std::stable_sort(all.begin(), all.end(), [](const RaycastResult& a, const RaycastResult& b) {
    if (a.raycasterPriority != b.raycasterPriority) return a.raycasterPriority > b.raycasterPriority;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.distance < b.distance;
  });
  return all;
}

}  // namespace engine
