#pragma once
// The pop-it toys: one record per toy in the data asset "Data/PopItFidgets" (its id, whether it
// is free or won on the lucky wheel, its scale); the toy itself and its icon are drawn from the
// toy's look (popit_art.h).
//
//   {"popItFidgetList": [{"iD": "toyRoundYellow", "isFree": true, "isUnlockByLuckyWheel": false,
//                         "scale": 1.0}, ...]}

#include <optional>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"
#include "toolkit/game_ids.h"
#include "toolkit/resource_asset.h"

namespace Tranquo::MiniGame::PopIt::PopIt1 {

using QuorTools::PopItFidgetId;

struct PopItFidgetData {
  PopItFidgetId iD = PopItFidgetId::None;
  bool isFree = false;
  bool isUnlockByLuckyWheel = false;
  float scale = 1.0f;

  // The toy (board and bubbles) to instantiate.
  engine::Template fidgetPrefab() const;
  engine::SpritePtr iconSprite() const;
};

class PopItFidgets {
 public:
  static constexpr const char* ITEM_RESOURCE_FOLDER_PATH = "Data/PopItFidgets";

  std::vector<PopItFidgetData> popItFidgetList;

  // The loaded asset, or null while it cannot be read.
  static PopItFidgets* Instance();
  static void Reload();
  // The first record with the id; null when none matches.
  static const PopItFidgetData* GetPopItFidgetData(PopItFidgetId id);
  static const std::vector<PopItFidgetData>& GetAllPopItFidgetData();

 private:
  static inline std::optional<QuorTools::ResourceAsset<PopItFidgets>> asset_;
};

void from_json(const engine::Json& j, PopItFidgets& out);

}  // namespace Tranquo::MiniGame::PopIt::PopIt1
