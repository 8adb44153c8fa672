/*
 * Registers a sorting group with the engine's Renderer when it awakes and takes it out again on
 * destruction, and translates between layer names and the id it stores.
 */
#include "engine/render/sorting_group.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace engine {

SortingGroup::~SortingGroup() {
  if (renderer_) renderer_->Remove(this);
}

void SortingGroup::Awake() { engine().GetModule<Renderer>().Add(this); }

void SortingGroup::OnDestroy() {
  if (renderer_) renderer_->Remove(this);
}

void SortingGroup::SetSortingLayerName(std::string_view name) {
  // A negative id means the name is unknown; it is never stored.
  int id = engine().GetModule<Renderer>().SortingLayerId(name);
  if (id < 0) {
    Log::Warning("Unknown sorting layer '", name, "' on ", gameObject().name(), "; using Default");
    id = 0;
  }
  sortingLayerID = id;
}

std::string SortingGroup::sortingLayerName() const {
  return engine().GetModule<Renderer>().SortingLayerName(sortingLayerID);
}

}  // namespace engine
