#pragma once
// A sorting group: every renderer on its object and below it sorts as one unit with the group's
// sorting layer and order (and the group object's distance), so another renderer never draws
// between two of its members; inside the unit the members sort by their own layer, order and
// distance. A renderer belongs to its nearest enabled group above it (groups inside groups sort
// by the nearest one alone).

#include <string>
#include <string_view>

#include "engine/core/game_object.h"

namespace engine {

class Renderer;

class SortingGroup : public Component {
 public:
  SortingGroup() = default;
  ~SortingGroup() override;

  int sortingLayerID = 0;  // an id from Renderer::AddSortingLayer; 0 is "Default"
  int sortingOrder = 0;
  // Looks the layer up by name ("Default" when unknown, with a warning).
  void SetSortingLayerName(std::string_view name);
  std::string sortingLayerName() const;

  long serial() const { return serial_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class Renderer;
  Renderer* renderer_ = nullptr;
  long serial_ = 0;
};

}  // namespace engine
