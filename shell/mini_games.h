#pragma once
// The mini-game catalogue: one data asset at "Data/MiniGames", loaded on first use and shared for
// the rest of the run, with the six shelf categories, the hot list that a remote document
// replaces once per run, and the random picks behind the post-interstitial offers. Every
// operation is static and works on that one instance.
//
// The hot-list address is not content: it comes from the "hotGamesUrl" member of
// data/config/hosts.json when the asset is loaded.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/core/routine.h"
#include "shell/mini_game_data.h"
#include "toolkit/resource_asset.h"

namespace Tranquo {

class MiniGames {
 public:
  using Entry = std::shared_ptr<MiniGameData>;
  using List = std::vector<Entry>;

  static constexpr const char* kResourcesPath = "Data/MiniGames";
  static constexpr const char* kHostsConfig = "config/hosts.json";

  // One record of the hot-list document.
  struct GameRecord {
    int key = 0;
    int doc_count = 0;
  };
  struct GameRecordCollection {
    std::vector<GameRecord> records;
  };

  std::string url;
  int countGameTop = 10;
  std::vector<MiniGameId> lstMiniGamePriority;
  std::vector<MiniGameId> lstMiniGameIds;
  std::vector<MiniGameId> lstMiniGameHot;
  List listMiniGame;
  // The cached categories, empty until first asked for.
  List listMiniGameHOT;
  List listMiniGame1Player;
  List listMiniGame2Player;
  List listMiniGame3DGames;
  List listMiniGame2DGames;
  List listMiniGameAll;

  MiniGames() = default;
  // Copies are deep: entries are not shared between copies.
  MiniGames(const MiniGames& other);
  MiniGames& operator=(const MiniGames& other);

  // The loaded catalogue, or null while the asset cannot be read.
  static MiniGames* Instance();
  // Drops the loaded catalogue; the next use loads the asset again (tests, a changed data root).
  static void Reload();

  static Entry GetMiniGameData(MiniGameId id);
  // The scene name of the id's entry; empty when there is none.
  static std::string GetSceneMiniGame(MiniGameId id);
  static List& GetAllMiniGameData();
  static std::vector<MiniGameId>& GetAllMiniGameHot();
  // The cached list of a category itself (built on the first request while it is empty).
  static List& GetCategoryMiniGameData(TypeGameCategory category);
  // If the list holds an entry with the id: removes it and inserts it at the index (at the end
  // when the index lies beyond it).
  static void MoveIdMiniGameInList(int index, List& list, MiniGameId id);

  // GETs the hot-list document at `url` once and applies it; run as a routine.
  static engine::Routine DownloadFileTopHotMiniGame();
  // Applies a hot-list document body; false (nothing changed) when it is not one.
  static bool ApplyHotListDocument(std::string_view body);
  // Reads a hot-list document: a JSON array of objects with an integer "key" and "doc_count".
  static std::optional<std::vector<GameRecord>> ParseHotListDocument(std::string_view body);

  // A random game of the id's type that is neither free nor unlocked, or none.
  static Entry GetRandomMiniGameDataWithSameType(MiniGameId id);
  // A random game tagged Special, Hot or Best that is neither free nor unlocked, or none.
  static Entry GetRandomMiniGameDataWithTag();
  // A random not-free game of the id's type (unlocks not consulted), or None.
  static MiniGameId GetRandomSameTypeLockedMinigame(MiniGameId id);

  // Appends the entry (index -1) or inserts or moves it to the index.
  static void AddMiniGameToList(const Entry& data, int index);

  // Empties the six cached categories in place.
  void ClearCategoryCaches();

 private:
  void CopyFrom(const MiniGames& other);
  static bool IsLocked(const MiniGameData& data);
  static void ApplyPriority(List& list);
  bool configRead_ = false;  // the hosts configuration was applied to this copy
  static inline std::optional<QuorTools::ResourceAsset<MiniGames>> asset_;
};

void from_json(const engine::Json& j, MiniGames& out);

}  // namespace Tranquo
