/*
 * Loads the catalogue from its JSON asset and answers lookups, shelf lists and random picks from
 * that one copy. Lookups go through Instance() and give an empty or null result when it has no
 * catalogue. Shelf lists are built on request from listMiniGame and the hot and priority ids, then
 * kept until ClearCategoryCaches() empties them. The download routine sends a request, waits frame
 * by frame, checks the response and passes the body to ApplyHotListDocument(), which replaces the
 * hot ids and drops the kept shelf lists so that the next request rebuilds them.
 */
#include "shell/mini_games.h"

#include <algorithm>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "shell/frame_hooks.h"
#include "toolkit/helpers.h"
#include "toolkit/hv_debug.h"
#include "toolkit/static_variables.h"

namespace Tranquo {
namespace {

// Stands in for a list when there is no catalogue. It is static so that the returned reference
// stays valid, and it is cleared on each call because an earlier caller may have added to it.
MiniGames::List& EmptyList() {
  static MiniGames::List empty;
  empty.clear();
  return empty;
}

std::vector<MiniGameId>& EmptyIds() {
  static std::vector<MiniGameId> empty;
  empty.clear();
  return empty;
}

bool Contains(const std::vector<MiniGameId>& ids, MiniGameId id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A missing or non-array member leaves `out` as it was, while an array replaces it, even an empty
// one. Unreadable items are logged and dropped, so three items with a bad second one give two ids
// in their original order.
void ReadIds(const engine::Json& j, const char* name, std::vector<MiniGameId>& out) {
  auto it = j.find(name);
  if (it == j.end() || !it->is_array()) return;
  out.clear();
  for (const auto& item : *it) {
    MiniGameId id = MiniGameId::None;
    if (ReadEnumValue(item, id)) {
      out.push_back(id);
    } else {
      engine::Log::Error("Data/MiniGames: \"", name, "\" holds an unknown id ", item.dump());
    }
  }
}

// Stays empty when the file cannot be read or parsed; StartHotListFetch() then logs the lack of an
// address and sends nothing.
std::string HotListAddressFromConfig() {
  std::optional<std::string> text = engine::Assets::ReadText(MiniGames::kHostsConfig);
  if (!text) return {};
  std::optional<engine::Json> j = engine::ParseJson(*text);
  std::string url;
  if (j) engine::ReadMember(*j, "hotGamesUrl", url);
  return url;
}

}  // namespace

// ---------------------------------------------------------------- the entry

const engine::SpritePtr& MiniGameData::IconGame() {
  // A sprite that is already set wins, so a later change to `icon` does not show until iconGame is
  // reset.
  if (!iconGame) iconGame = IconPainter::Paint(icon);
  return iconGame;
}

// Searches for the shared pointer that already owns this object, since wrapping `this` in a new
// one would give it two independent owners and a double delete.
void MiniGameData::AddToList(int index) {
  MiniGames::List& all = MiniGames::GetAllMiniGameData();
  for (const auto& e : all) {
    if (e.get() == this) {
      MiniGames::AddMiniGameToList(e, index);
      return;
    }
  }
  // An object the catalogue does not own goes in as a copy, so later changes to the original do
  // not reach the list.
  MiniGames::AddMiniGameToList(std::make_shared<MiniGameData>(*this), index);
}

// A missing iD, tag or type counts as read and keeps its default None; a present but unreadable
// one, or a bad icon, rejects the whole entry.
std::shared_ptr<MiniGameData> ReadMiniGameData(const engine::Json& json, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<MiniGameData> {
    if (error) *error = why;
    return nullptr;
  };
  if (!json.is_object()) return fail("an entry is not an object");
  auto data = std::make_shared<MiniGameData>();
  // Indexing the const object is valid here because ReadEnumMember() fails only when the member
  // exists.
  if (!ReadEnumMember(json, "iD", data->iD)) return fail("unknown id " + json["iD"].dump());
  engine::ReadMember(json, "sceneName", data->sceneName);
  engine::ReadMember(json, "isFree", data->isFree);
  engine::ReadMember(json, "is2Player", data->is2Player);
  engine::ReadMember(json, "is2D", data->is2D);
  engine::ReadMember(json, "isUseMiniGameHomePopup", data->isUseMiniGameHomePopup);
  if (!ReadEnumMember(json, "tag", data->tag)) return fail("unknown tag " + json["tag"].dump());
  if (!ReadEnumMember(json, "type", data->type)) return fail("unknown type " + json["type"].dump());
  engine::ReadMember(json, "name", data->displayName);
  if (auto it = json.find("icon"); it != json.end()) {
    std::string why;
    auto recipe = ParseIconRecipe(*it, &why);
    if (!recipe) return fail("icon: " + why);
    data->icon = std::move(*recipe);
  }
  return data;
}

// ---------------------------------------------------------------- the asset

MiniGames::MiniGames(const MiniGames& other) { CopyFrom(other); }

MiniGames& MiniGames::operator=(const MiniGames& other) {
  // CopyFrom() empties this list before it reads the other one, so copying from itself would lose
  // the entries.
  if (this != &other) CopyFrom(other);
  return *this;
}

void MiniGames::CopyFrom(const MiniGames& other) {
  url = other.url;
  countGameTop = other.countGameTop;
  lstMiniGamePriority = other.lstMiniGamePriority;
  lstMiniGameIds = other.lstMiniGameIds;
  lstMiniGameHot = other.lstMiniGameHot;
  listMiniGame.clear();
  for (const Entry& e : other.listMiniGame) listMiniGame.push_back(e ? std::make_shared<MiniGameData>(*e) : nullptr);
  // The cached lists still point at the entries held before the copy, so they must be rebuilt from
  // the new ones.
  ClearCategoryCaches();
  configRead_ = false;
}

// Only a document that is not an object throws. A bad entry is logged with its position and
// skipped, and the others still load.
void from_json(const engine::Json& j, MiniGames& out) {
  if (!j.is_object()) throw engine::Json::type_error::create(302, "the catalogue is not an object", &j);
  engine::ReadMember(j, "url", out.url);
  engine::ReadMember(j, "countGameTop", out.countGameTop);
  ReadIds(j, "lstMiniGamePriority", out.lstMiniGamePriority);
  ReadIds(j, "lstMiniGameIds", out.lstMiniGameIds);
  ReadIds(j, "lstMiniGameHot", out.lstMiniGameHot);
  // Cleared before the member is looked up, so a document without "listMiniGame" gives an empty
  // catalogue, whereas the id lists above keep their contents when their member is missing.
  out.listMiniGame.clear();
  if (auto it = j.find("listMiniGame"); it != j.end() && it->is_array()) {
    for (std::size_t i = 0; i < it->size(); ++i) {
      std::string why;
      if (auto entry = ReadMiniGameData((*it)[i], &why)) {
        out.listMiniGame.push_back(std::move(entry));
      } else {
        engine::Log::Error("Data/MiniGames: entry ", i, " skipped: ", why);
      }
    }
  }
  out.ClearCategoryCaches();
}

MiniGames* MiniGames::Instance() {
  if (!asset_) asset_.emplace(kResourcesPath);
  MiniGames* m = asset_->Value();
  if (m && !m->configRead_) {
    // Set before the file is read, so a missing or empty configuration is tried once per loaded
    // copy and not on every lookup. An address in the asset itself takes precedence.
    m->configRead_ = true;
    if (m->url.empty()) m->url = HotListAddressFromConfig();
  }
  return m;
}

// Do not keep list references from the getters across this call. An Entry held by a caller stays
// valid because it shares ownership.
void MiniGames::Reload() { asset_.reset(); }

// An empty list is also the mark for "not built yet", so a category without matches is filtered
// again on each request. Lists already handed out by reference become empty too.
void MiniGames::ClearCategoryCaches() {
  listMiniGameHOT.clear();
  listMiniGame1Player.clear();
  listMiniGame2Player.clear();
  listMiniGame3DGames.clear();
  listMiniGame2DGames.clear();
  listMiniGameAll.clear();
}

// ---------------------------------------------------------------- lookups

MiniGames::Entry MiniGames::GetMiniGameData(MiniGameId id) {
  MiniGames* m = Instance();
  if (!m) return nullptr;
  // Null slots are skipped, and with duplicate ids the first entry in list order wins.
  for (const Entry& e : m->listMiniGame) {
    if (e && e->iD == id) return e;
  }
  return nullptr;
}

std::string MiniGames::GetSceneMiniGame(MiniGameId id) {
  Entry e = GetMiniGameData(id);
  return e ? e->sceneName : std::string();
}

// Hands out the catalogue's own list, so edits through it are lasting. Category lists that are
// already built are separate and do not follow such edits until they are cleared.
MiniGames::List& MiniGames::GetAllMiniGameData() {
  MiniGames* m = Instance();
  return m ? m->listMiniGame : EmptyList();
}

std::vector<MiniGameId>& MiniGames::GetAllMiniGameHot() {
  MiniGames* m = Instance();
  return m ? m->lstMiniGameHot : EmptyIds();
}

void MiniGames::MoveIdMiniGameInList(int index, List& list, MiniGameId id) {
  auto it = std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e && e->iD == id; });
  if (it == list.end()) return;
  Entry moved = std::move(*it);
  list.erase(it);
  // The limit is taken after the erase, when the list is one shorter. In a list of four, index 9
  // becomes 3, which is the end again; a negative index becomes 0.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, std::move(moved));
}

// Puts the i-th priority id at index i, front to back, so that earlier placements stay put: A B C
// D with priorities D, B becomes D A B C, then D B A C. An id missing from the list moves nothing
// but still uses up its index, so the next one lands one place later. The instance is not checked
// here; callers must have done so.
void MiniGames::ApplyPriority(List& list) {
  MiniGames* m = Instance();
  for (std::size_t i = 0; i < m->lstMiniGamePriority.size(); ++i) {
    MoveIdMiniGameInList(static_cast<int>(i), list, m->lstMiniGamePriority[i]);
  }
}

// Each list is filled and shuffled once, so its order holds between requests and changes only
// after the caches are cleared. The lists share their entries with the catalogue; only the
// pointers are copied.
MiniGames::List& MiniGames::GetCategoryMiniGameData(TypeGameCategory category) {
  MiniGames* m = Instance();
  if (!m) return EmptyList();
  auto filtered = [m](List& into, auto keep) {
    for (const Entry& e : m->listMiniGame) {
      if (e && keep(*e)) into.push_back(e);
    }
  };
  switch (category) {
    case TypeGameCategory::Top:
      if (m->listMiniGameHOT.empty()) {
        // Filtering walks the catalogue, so this shelf follows catalogue order and not the order
        // of the hot ids. A hot id without an entry adds nothing.
        filtered(m->listMiniGameHOT, [m](const MiniGameData& d) { return Contains(m->lstMiniGameHot, d.iD); });
      }
      return m->listMiniGameHOT;
    case TypeGameCategory::_1Player:
      if (m->listMiniGame1Player.empty()) {
        filtered(m->listMiniGame1Player, [](const MiniGameData& d) { return !d.is2Player; });
        QuorTools::Helpers::Shuffle(m->listMiniGame1Player);
      }
      return m->listMiniGame1Player;
    case TypeGameCategory::_2Player:
      if (m->listMiniGame2Player.empty()) {
        filtered(m->listMiniGame2Player, [](const MiniGameData& d) { return d.is2Player; });
        QuorTools::Helpers::Shuffle(m->listMiniGame2Player);
      }
      return m->listMiniGame2Player;
    case TypeGameCategory::_3DGames:
      if (m->listMiniGame3DGames.empty()) {
        filtered(m->listMiniGame3DGames, [](const MiniGameData& d) { return !d.is2D; });
        QuorTools::Helpers::Shuffle(m->listMiniGame3DGames);
        // Must follow the shuffle, which would otherwise scatter the priority games again.
        ApplyPriority(m->listMiniGame3DGames);
      }
      return m->listMiniGame3DGames;
    case TypeGameCategory::_2DGames:
      if (m->listMiniGame2DGames.empty()) {
        filtered(m->listMiniGame2DGames, [](const MiniGameData& d) { return d.is2D; });
        QuorTools::Helpers::Shuffle(m->listMiniGame2DGames);
      }
      return m->listMiniGame2DGames;
    case TypeGameCategory::All:
      if (m->listMiniGameAll.empty()) {
        m->listMiniGameAll = m->listMiniGame;
        // Without the shuffle the list keeps catalogue order before the priority and hot games are
        // moved forward.
        if (!FrameHooks::Facade().IsSortCategory()) QuorTools::Helpers::Shuffle(m->listMiniGameAll);
        ApplyPriority(m->listMiniGameAll);
        // The first (up to) three hot games lead, in hot-list order.
        const std::size_t lead = std::min<std::size_t>(3, m->lstMiniGameHot.size());
        // Runs after the priorities, so hot games push them back: A B C D E with hot ids C, D, E
        // ends as C D E A B.
        for (std::size_t i = 0; i < lead; ++i) {
          MoveIdMiniGameInList(static_cast<int>(i), m->listMiniGameAll, m->lstMiniGameHot[i]);
        }
      }
      return m->listMiniGameAll;
  }
  // Reached only by a value outside the named categories, which a cast from a number can produce.
  // It gets the catalogue's own list, not a cached copy.
  return m->listMiniGame;
}

// ---------------------------------------------------------------- the hot list

std::optional<std::vector<MiniGames::GameRecord>> MiniGames::ParseHotListDocument(std::string_view body) {
  std::optional<engine::Json> j = engine::ParseJson(body);
  // No value means the body is unreadable; an empty array is a valid document with no records.
  if (!j || !j->is_array()) return std::nullopt;
  std::vector<GameRecord> records;
  records.reserve(j->size());
  // One malformed record rejects the whole document. "key" is required, while a missing
  // "doc_count" stays 0, so {"key": 5} is accepted.
  for (const auto& item : *j) {
    GameRecord r;
    if (!item.is_object() || !item.contains("key") || !engine::ReadMember(item, "key", r.key)) return std::nullopt;
    if (item.contains("doc_count") && !engine::ReadMember(item, "doc_count", r.doc_count)) return std::nullopt;
    records.push_back(r);
  }
  return records;
}

bool MiniGames::ApplyHotListDocument(std::string_view body) {
  MiniGames* m = Instance();
  if (!m) return false;
  // Parsed before anything is cleared, so that an unreadable body leaves the hot list and the
  // shelves untouched.
  auto records = ParseHotListDocument(body);
  if (!records) {
    engine::Log::Error("The hot games document could not be read; the hot list stays as it is");
    return false;
  }
  m->lstMiniGameHot.clear();
  m->ClearCategoryCaches();
  // A negative countGameTop is raised to 0 before the cast, as -1 would turn into a huge unsigned
  // count. With 25 records and a limit of 10 the first 10 in document order are taken; doc_count
  // is only logged and does not sort them.
  const std::size_t take = std::min(records->size(), static_cast<std::size_t>(std::max(m->countGameTop, 0)));
  for (std::size_t i = 0; i < take; ++i) {
    const GameRecord& r = (*records)[i];
    engine::Log::Info("Key: ", r.key, ", Document Count: ", r.doc_count);
    // The key is not checked against the known ids; one that matches no entry is skipped when the
    // shelves are built.
    m->lstMiniGameHot.push_back(static_cast<MiniGameId>(r.key));
  }
  return true;
}

namespace {

// Shared between the waiting routine and the HTTP callback. Both hold a shared pointer, so the
// callback can still write to it if the routine has already gone.
struct HotListFetch {
  bool done = false;
  engine::HttpResponse response;
};

// Sends the request; null (logged) when there is nothing to ask.
std::shared_ptr<HotListFetch> StartHotListFetch() {
  MiniGames* m = MiniGames::Instance();
  if (!m) return nullptr;
  if (m->url.empty()) {
    engine::Log::Error("Error: no address for the hot games document");
    return nullptr;
  }
  auto fetch = std::make_shared<HotListFetch>();
  engine::Http::Get(engine::Engine::Get()).Get(m->url, {}, [fetch](const engine::HttpResponse& r) {
    fetch->response = r;
    // Set last, since the routine reads the response as soon as it sees this flag.
    fetch->done = true;
  });
  return fetch;
}

// Network errors and unsuccessful statuses return before the hot list is touched; only a
// successful body is applied.
void FinishHotListFetch(const HotListFetch& fetch) {
  const engine::HttpResponse& r = fetch.response;
  if (r.networkError()) {
    // Playing offline is the player's choice, not a fault: the shelf keeps the list it has.
    if (r.error == engine::HttpError::NoConnection && engine::Http::offline()) {
      engine::Log::Info("Hot games: offline, the shelf keeps its list");
      return;
    }
    engine::Log::Error("Error: ", r.errorText.empty() ? std::string(engine::HttpErrorName(r.error)) : r.errorText);
    return;
  }
  if (!r.ok()) {
    engine::Log::Error("Error: HTTP/1.1 ", r.status);
    return;
  }
  engine::Log::Info("Received JSON: ", engine::LogExcerpt(r.body));
  MiniGames::ApplyHotListDocument(r.body);
}

}  // namespace

engine::Routine MiniGames::DownloadFileTopHotMiniGame() {
  std::shared_ptr<HotListFetch> fetch = StartHotListFetch();
  if (!fetch) co_return;
  while (!fetch->done) co_await engine::NextFrame();
  FinishHotListFetch(*fetch);
}

// ---------------------------------------------------------------- random picks

bool MiniGames::IsLocked(const MiniGameData& data) {
  // Free games are settled first, so the unlock record is consulted only for paid ones.
  return !data.isFree && !QuorTools::StaticVariables::IsPremiumGameUnlocked(data.iD);
}

// Collects the candidates in a local list and shuffles that, which leaves the catalogue order
// alone. The id's own entry is not excluded, so a locked game can be returned for itself.
MiniGames::Entry MiniGames::GetRandomMiniGameDataWithSameType(MiniGameId id) {
  Entry self = GetMiniGameData(id);
  if (!self) return nullptr;
  List pool;
  for (const Entry& e : GetAllMiniGameData()) {
    if (e && e->type == self->type && IsLocked(*e)) pool.push_back(e);
  }
  if (pool.empty()) return nullptr;
  QuorTools::Helpers::Shuffle(pool);
  return pool.front();
}

MiniGames::Entry MiniGames::GetRandomMiniGameDataWithTag() {
  List pool;
  for (const Entry& e : GetAllMiniGameData()) {
    // Relies on the numeric order of MiniGameTag: None is 0 and New is 1, so a tag added with a
    // higher number joins this pool automatically.
    if (e && e->tag > MiniGameTag::New && IsLocked(*e)) pool.push_back(e);
  }
  if (pool.empty()) return nullptr;
  QuorTools::Helpers::Shuffle(pool);
  return pool.front();
}

MiniGameId MiniGames::GetRandomSameTypeLockedMinigame(MiniGameId id) {
  Entry self = GetMiniGameData(id);
  if (!self) return MiniGameId::None;
  List pool;
  for (const Entry& e : GetAllMiniGameData()) {
    if (e && e->type == self->type && !e->isFree) pool.push_back(e);
  }
  if (pool.empty()) return MiniGameId::None;
  QuorTools::Helpers::Shuffle(pool);
  return pool.front()->iD;
}

// ---------------------------------------------------------------- registration

void MiniGames::AddMiniGameToList(const Entry& data, int index) {
  MiniGames* m = Instance();
  if (!m || !data) return;
  List& list = m->listMiniGame;
  // Compares pointers, not ids: a different object with an iD already in the list is added as a
  // second entry. An entry already held keeps its place, whatever the index.
  const bool held = std::find(list.begin(), list.end(), data) != list.end();
  if (!held) {
    if (index == -1) {
      list.push_back(data);
    } else {
      QuorTools::Helpers::InsertOrMoveToIndex(&list, data, index);
    }
  }
  Hv::Utilities::HvDebug::LogFormat("<color=green>[DA]</color> Added successfully {0} to MiniGames list with index {1}",
                                    QuorTools::EnumName(data->iD), index);
}

}  // namespace Tranquo
