#pragma once
// The how-to-play pages of the two-player games: one data asset at "Data/TutorialMiniGameData",
// loaded on first use like the catalogue.
//
//   {"tutorialInfors": [
//     {"iD": "Hockey", "tutorialInforList": [
//       {"texts": ["Drag your paddle.", "Score seven goals."], "image": { icon recipe }}]}]}

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/json_io.h"
#include "shell/icon_painter.h"
#include "shell/mini_game_data.h"
#include "toolkit/resource_asset.h"

namespace Tranquo::UI::_2PlayerGame {

// One page: localisation terms, one per line, and the page's picture (drawn like an icon).
struct Tutorial2PlayerInfor {
  std::vector<std::string> texts;
  IconRecipe image;
};

}  // namespace Tranquo::UI::_2PlayerGame

namespace Tranquo {

struct TutorialMiniGameInfor {
  MiniGameId iD = MiniGameId::None;
  std::vector<UI::_2PlayerGame::Tutorial2PlayerInfor> tutorialInforList;
};

class TutorialMiniGameData {
 public:
  static constexpr const char* kResourcesPath = "Data/TutorialMiniGameData";

  std::vector<TutorialMiniGameInfor> tutorialInfors;

  // The loaded asset, or null while it cannot be read.
  static TutorialMiniGameData* Instance();
  static void Reload();
  // The first entry with the id, or null.
  static const TutorialMiniGameInfor* GetTutorialMiniGameData(MiniGameId id);

 private:
  static inline std::optional<QuorTools::ResourceAsset<TutorialMiniGameData>> asset_;
};

void from_json(const engine::Json& j, TutorialMiniGameData& out);

}  // namespace Tranquo
