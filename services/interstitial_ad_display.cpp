/*
 * Loads the pacing table from JSON on first use and looks up the value for a game.
 * GetInterstitialAdDisplay takes the level from the facade, or 1 without one, and passes it to
 * ValueAt on the shared table. An unreadable table and a game without values both end in
 * kMissingRowValue. Reload empties the shared slot, so the next Instance call loads afresh.
 */
#include "services/interstitial_ad_display.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "services/kz_interface.h"

namespace {

std::optional<QuorTools::ResourceAsset<InterstitialAdDisplaySO>>& Asset() {
  static std::optional<QuorTools::ResourceAsset<InterstitialAdDisplaySO>> asset;
  return asset;
}

// A name must match the enum, otherwise out keeps its value; an integer is cast as it stands,
// without a check that the enum has it.
bool ReadGameId(const engine::Json& j, QuorTools::MiniGameId& out) {
  if (j.is_string()) {
    auto id = QuorTools::EnumFromName<QuorTools::MiniGameId>(j.get<std::string>());
    if (!id) return false;
    out = *id;
    return true;
  }
  if (j.is_number_integer()) {
    out = static_cast<QuorTools::MiniGameId>(j.get<int>());
    return true;
  }
  return false;
}

}  // namespace

void from_json(const engine::Json& j, InterAdDisplay& out) {
  if (!j.is_object()) return;
  if (auto it = j.find("MiniGameId"); it != j.end() && !ReadGameId(*it, out.MiniGameId)) {
    engine::Log::Warning("Pacing table: unknown game ", it->dump());
  }
  if (auto it = j.find("ListValue"); it != j.end() && it->is_array()) {
    for (const engine::Json& v : *it) {
      // Entries that are not integers are dropped, which moves later columns forward: [3, "x", 5]
      // becomes {3, 5}, and level 2 then reads 5.
      if (v.is_number_integer()) out.ListValue.push_back(v.get<int>());
    }
  }
}

void from_json(const engine::Json& j, InterstitialAdDisplaySO& out) {
  if (auto it = j.find("interAdDisplays"); it != j.end() && it->is_array()) {
    for (const engine::Json& row : *it) out.interAdDisplays.push_back(row.get<InterAdDisplay>());
  }
}

InterstitialAdDisplaySO* InterstitialAdDisplaySO::Instance() {
  auto& asset = Asset();
  if (!asset) asset.emplace(kResourcesPath);
  return asset->Value();
}

void InterstitialAdDisplaySO::Reload() { Asset().reset(); }

int InterstitialAdDisplaySO::ValueAt(QuorTools::MiniGameId gameId, int level) const {
  for (const InterAdDisplay& row : interAdDisplays) {
    if (row.MiniGameId != gameId) continue;
    if (row.ListValue.empty()) break;
    const int last = static_cast<int>(row.ListValue.size()) - 1;
    // For a row {5, 3, 2}, level 2 gives 3, level 0 gives 5 and level 9 gives 2. The first row of
    // a game decides, even if another follows.
    return row.ListValue[static_cast<std::size_t>(std::clamp(level - 1, 0, last))];
  }
  engine::Log::Warning("Pacing table: no values for ", QuorTools::EnumName(gameId), ", using ", kMissingRowValue);
  return kMissingRowValue;
}

int InterstitialAdDisplaySO::GetInterstitialAdDisplay(QuorTools::MiniGameId gameId) {
  const Kz_Interface* facade = Kz_Interface::current();
  const int level = facade ? facade->interLevelCap : 1;
  if (const InterstitialAdDisplaySO* table = Instance()) return table->ValueAt(gameId, level);
  engine::Log::Warning("Pacing table: ", kResourcesPath, " cannot be read, using ", kMissingRowValue);
  return kMissingRowValue;
}
