#pragma once
// The interstitial pacing table: for each mini-game, one pacing value N per pacing level (the
// analytics remote value interTimeCapLevel picks the column, 1 first). Only every N-th request of
// a visit to the game shows an ad. A data asset at "Data/InterstitialAdDisplaySO", loaded once.

#include <string>
#include <vector>

#include "engine/assets/json_io.h"
#include "toolkit/game_ids.h"
#include "toolkit/resource_asset.h"

class InterAdDisplay {
 public:
  QuorTools::MiniGameId MiniGameId = QuorTools::MiniGameId::None;
  std::vector<int> ListValue;
};

class InterstitialAdDisplaySO {
 public:
  static constexpr const char* kResourcesPath = "Data/InterstitialAdDisplaySO";
  // What a game without a row (or with an empty row) gets: no ad unless a request is forced.
  static constexpr int kMissingRowValue = 0;

  std::vector<InterAdDisplay> interAdDisplays;

  // The pacing value of a game for the facade's current interLevelCap.
  static int GetInterstitialAdDisplay(QuorTools::MiniGameId gameId);
  // The value of a game at a 1-based level (clamped to the row's columns).
  int ValueAt(QuorTools::MiniGameId gameId, int level) const;

  static InterstitialAdDisplaySO* Instance();
  // Forgets the loaded table (tests, a changed data root).
  static void Reload();
};

void from_json(const engine::Json& j, InterAdDisplay& out);
void from_json(const engine::Json& j, InterstitialAdDisplaySO& out);
