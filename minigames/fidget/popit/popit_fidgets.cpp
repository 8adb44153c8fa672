/*
 * Parses the toy catalogue from JSON and answers lookups in it. The asset wrapper is made on the
 * first Instance() call and then shared through one static, until Reload() drops it and the next
 * call makes a new one. A record holds no picture or prefab: both are asked of PopItArt by id.
 */
#include "minigames/fidget/popit/popit_fidgets.h"

#include "engine/core/log.h"
#include "minigames/fidget/popit/popit_art.h"
#include "shell/mini_game_data.h"

namespace Tranquo::MiniGame::PopIt::PopIt1 {

void from_json(const engine::Json& j, PopItFidgets& out) {
  if (!j.is_object()) throw engine::Json::type_error::create(302, "the pop-it toys are not an object", &j);
  out.popItFidgetList.clear();
  auto list = j.find("popItFidgetList");
  if (list == j.end() || !list->is_array()) return;
  for (const auto& ej : *list) {
    PopItFidgetData d;
    // None and values without a name are refused as well, so a lookup for None finds no record.
    if (!ej.is_object() || !ReadEnumMember(ej, "iD", d.iD) || d.iD == PopItFidgetId::None ||
        QuorTools::EnumNameOrEmpty(d.iD).empty()) {
      engine::Log::Error("Data/PopItFidgets: an entry with an unknown id is skipped");
      continue;
    }
    if (auto f = ej.find("isFree"); f != ej.end() && f->is_boolean()) d.isFree = f->get<bool>();
    if (auto f = ej.find("isUnlockByLuckyWheel"); f != ej.end() && f->is_boolean()) {
      d.isUnlockByLuckyWheel = f->get<bool>();
    }
    if (auto f = ej.find("scale"); f != ej.end() && f->is_number()) {
      const float s = f->get<float>();
      // Out-of-range scales are ignored, not clamped: 25 leaves the default 1.0, and so does
      // exactly 20.
      if (s > 0.05f && s < 20.0f) d.scale = s;
    }
    out.popItFidgetList.push_back(d);
  }
}

engine::Template PopItFidgetData::fidgetPrefab() const { return PopItArt::ToyTemplate(iD); }

engine::SpritePtr PopItFidgetData::iconSprite() const { return PopItArt::Get().Icon(iD); }

PopItFidgets* PopItFidgets::Instance() {
  if (!asset_) asset_.emplace(ITEM_RESOURCE_FOLDER_PATH);
  return asset_->Value();
}

void PopItFidgets::Reload() { asset_.reset(); }

// The pointer refers into the loaded list and lives only as long as that list does.
const PopItFidgetData* PopItFidgets::GetPopItFidgetData(PopItFidgetId id) {
  PopItFidgets* data = Instance();
  if (!data) return nullptr;
  for (const auto& d : data->popItFidgetList) {
    if (d.iD == id) return &d;
  }
  return nullptr;
}

const std::vector<PopItFidgetData>& PopItFidgets::GetAllPopItFidgetData() {
  static const std::vector<PopItFidgetData> kEmpty;
  PopItFidgets* data = Instance();
  return data ? data->popItFidgetList : kEmpty;
}

}  // namespace Tranquo::MiniGame::PopIt::PopIt1
