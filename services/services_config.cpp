/*
 * Reads the ad unit and maker settings from JSON into plain structs. Load takes the text from a
 * data file and logs a warning when that fails, while Parse takes it from the caller and fails
 * silently; both then share the same reader. Unusable input yields a default-constructed struct,
 * so callers get a value in every case and must check for empty strings themselves.
 */
#include "services/services_config.h"

#include <optional>

#include "engine/assets/assets.h"
#include "engine/assets/json_io.h"
#include "engine/core/log.h"

namespace Tranquo::Services {
namespace {

// The result points into j and is valid only while j lives and is unchanged. Null covers both a
// missing member and a j that is not an object, which lets the readers below chain lookups.
const engine::Json* Member(const engine::Json& j, const char* name) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(name);
  return it == j.end() ? nullptr : &*it;
}

// Position carries the tier, so an entry that is not a string leaves its slot alone instead of
// shifting later ones: ["a", 5, "c"] fills slots 0 and 2. Entries past the third are ignored.
void ReadStrings(const engine::Json* list, std::array<std::string, 3>& out) {
  if (!list || !list->is_array()) return;
  for (std::size_t i = 0; i < out.size() && i < list->size(); ++i) {
    if ((*list)[i].is_string()) out[i] = (*list)[i].get<std::string>();
  }
}

// Pairs whose value is not a string are skipped, and the others are still taken.
void ReadMap(const engine::Json* object, std::map<std::string, std::string>& out) {
  if (!object || !object->is_object()) return;
  for (auto it = object->begin(); it != object->end(); ++it) {
    if (it->is_string()) out[it.key()] = it->get<std::string>();
  }
}

std::optional<engine::Json> ReadObject(const char* relativePath) {
  std::optional<std::string> text = engine::Assets::ReadText(relativePath);
  if (!text) {
    engine::Log::Warning("No ", relativePath, "; its values stay empty");
    return std::nullopt;
  }
  std::optional<engine::Json> j = engine::ParseJson(*text);
  if (!j || !j->is_object()) {
    engine::Log::Warning(relativePath, " is not a JSON object; its values stay empty");
    return std::nullopt;
  }
  return j;
}

AdUnitsConfig ReadAdUnits(const engine::Json& j) {
  AdUnitsConfig c;
  if (const engine::Json* m = Member(j, "mediation")) {
    engine::ReadMember(*m, "interstitial", c.interstitial);
    engine::ReadMember(*m, "rewarded", c.rewarded);
    engine::ReadMember(*m, "banner", c.banner);
    engine::ReadMember(*m, "appOpen", c.appOpen);
    engine::ReadMember(*m, "mrec", c.mrec);
  }
  if (const engine::Json* s = Member(j, "secondNetwork")) {
    ReadStrings(Member(*s, "appOpenTiers"), c.appOpenTiers);
    ReadStrings(Member(*s, "interstitialTiers"), c.interstitialTiers);
    if (const engine::Json* devices = Member(*s, "testDeviceIds"); devices && devices->is_array()) {
      for (const engine::Json& d : *devices) {
        if (d.is_string()) c.testDeviceIds.push_back(d.get<std::string>());
      }
    }
  }
  return c;
}

// Trailing slashes are stripped from the host, however many there are, so that a path starting
// with a slash can be appended without doubling it.
MakerConfig ReadMaker(const engine::Json& j) {
  MakerConfig c;
  engine::ReadMember(j, "accessKey", c.accessKey);
  engine::ReadMember(j, "remoteApiHost", c.remoteApiHost);
  engine::ReadMember(j, "environment", c.environment);
  ReadMap(Member(j, "gameUris"), c.gameUris);
  ReadMap(Member(j, "gameUrisIOS"), c.gameUrisIOS);
  if (const engine::Json* g = Member(j, "group")) {
    engine::ReadMember(*g, "appLink", c.groupAppLink);
    engine::ReadMember(*g, "webPage", c.groupWebPage);
  }
  while (!c.remoteApiHost.empty() && c.remoteApiHost.back() == '/') c.remoteApiHost.pop_back();
  return c;
}

}  // namespace

AdUnitsConfig AdUnitsConfig::Parse(std::string_view text) {
  std::optional<engine::Json> j = engine::ParseJson(text);
  return j && j->is_object() ? ReadAdUnits(*j) : AdUnitsConfig{};
}

AdUnitsConfig AdUnitsConfig::Load() {
  std::optional<engine::Json> j = ReadObject("config/ad_units.json");
  return j ? ReadAdUnits(*j) : AdUnitsConfig{};
}

// Text that is not a JSON object gives the struct's defaults, which means environment is
// "RELEASED" and the remaining fields are empty.
MakerConfig MakerConfig::Parse(std::string_view text) {
  std::optional<engine::Json> j = engine::ParseJson(text);
  return j && j->is_object() ? ReadMaker(*j) : MakerConfig{};
}

MakerConfig MakerConfig::Load() {
  std::optional<engine::Json> j = ReadObject("config/maker.json");
  return j ? ReadMaker(*j) : MakerConfig{};
}

std::string MaskApiKey(std::string_view address) { return engine::SafeUrl(address); }

}  // namespace Tranquo::Services
