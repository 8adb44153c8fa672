/*
 * Reads the how-to-play pages from JSON and looks them up by game. Bad entries are logged and
 * skipped, so one mistake does not lose the rest.
 */
#include "shell/tutorial_mini_game_data.h"

#include <utility>

#include "engine/core/log.h"

namespace Tranquo {

void from_json(const engine::Json& j, TutorialMiniGameData& out) {
  if (!j.is_object()) throw engine::Json::type_error::create(302, "the tutorial data is not an object", &j);
  out.tutorialInfors.clear();
  auto list = j.find("tutorialInfors");
  // A missing or mistyped list leaves the data empty without an error.
  if (list == j.end() || !list->is_array()) return;
  for (const auto& ej : *list) {
    TutorialMiniGameInfor info;
    // An unusable id drops the whole entry, since lookups go by id.
    if (!ej.is_object() || !ReadEnumMember(ej, "iD", info.iD)) {
      engine::Log::Error("Data/TutorialMiniGameData: an entry with an unknown id is skipped");
      continue;
    }
    if (auto pages = ej.find("tutorialInforList"); pages != ej.end() && pages->is_array()) {
      for (const auto& pj : *pages) {
        UI::_2PlayerGame::Tutorial2PlayerInfor page;
        if (auto t = pj.find("texts"); t != pj.end() && t->is_array()) {
          for (const auto& line : *t) {
            if (line.is_string()) page.texts.push_back(line.get<std::string>());
          }
        }
        if (auto img = pj.find("image"); img != pj.end()) {
          std::string why;
          if (auto recipe = ParseIconRecipe(*img, &why)) {
            page.image = std::move(*recipe);
          } else {
            // The page is still added with its texts and a default picture, so the page count
            // stays the same.
            engine::Log::Error("Data/TutorialMiniGameData: a picture of ", QuorTools::EnumName(info.iD), ": ", why);
          }
        }
        info.tutorialInforList.push_back(std::move(page));
      }
    }
    out.tutorialInfors.push_back(std::move(info));
  }
}

TutorialMiniGameData* TutorialMiniGameData::Instance() {
  // The holder is made once and kept until Reload drops it, after which the next call makes a new
  // one.
  if (!asset_) asset_.emplace(kResourcesPath);
  return asset_->Value();
}

void TutorialMiniGameData::Reload() { asset_.reset(); }

const TutorialMiniGameInfor* TutorialMiniGameData::GetTutorialMiniGameData(MiniGameId id) {
  TutorialMiniGameData* data = Instance();
  if (!data) return nullptr;
  // With duplicate ids the earlier entry wins.
  for (const auto& info : data->tutorialInfors) {
    if (info.iD == id) return &info;
  }
  return nullptr;
}

}  // namespace Tranquo
