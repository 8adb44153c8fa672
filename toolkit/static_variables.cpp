/*
 * Keeps one player profile in memory and mirrors it in the settings store. The record sits in an
 * optional that starts empty; the first access through UserData() fills it from the stored value
 * or from a new profile, and the setters then change it in place and write it back whole. A stored
 * value that does not read in full is copied to a backup key before anything overwrites it. Saving
 * goes through UserData() as well, so the loading code has to fill the optional before it saves.
 */
#include "toolkit/static_variables.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/store/settings_store.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/player_prefs.h"
#include "toolkit/strings_safe_access.h"

namespace QuorTools {
namespace {

// The single shared record; empty means not loaded yet. As a function-local static it is built on
// the first call, so it does not depend on the order in which other globals are set up.
std::optional<UserData>& Loaded() {
  static std::optional<UserData> data;
  return data;
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

// Keeps the stored profile value, as it is, under the first backup key that is free or already
// holds the same text; returns that key.
std::string BackUp() {
  const std::string profileKey = StringsSafeAccess::PREF_USER_DATA;
  // A value that is not text never counts as already backed up, so it goes to the first free key.
  const bool isText = !QuorPlayerPrefs::HoldsOtherThanText(profileKey);
  const std::string text = QuorPlayerPrefs::GetString(profileKey);
  std::string key = StaticVariables::BACKUP_KEY;
  // Example: when the plain key and "_2" both hold other texts, the loop passes them in turn and
  // stops at "_3", which is free. Stopping at a key with the same text keeps repeated failures on
  // one text from using up a new key each time.
  for (int n = 2; QuorPlayerPrefs::HasKey(key) && !(isText && QuorPlayerPrefs::GetString(key, "\x01") == text);
       ++n) {
    key = std::string(StaticVariables::BACKUP_KEY) + "_" + std::to_string(n);
  }
  engine::SettingsStore::Instance().CopyKey(profileKey, key);
  return key;
}

// Each case of the switch ends with Loaded() filled: either from `data` inside the switch, or by
// the new profile after it.
void Load() {
  // A stored profile is read over the fixed defaults: a new profile (which asks the device) is
  // made only when there is none to read.
  UserData data;
  std::vector<std::string> unfit;
  switch (QuorPlayerPrefs::ReadObjectValue(StringsSafeAccess::PREF_USER_DATA, data, &unfit)) {
    case RecordRead::Read:
      // Nothing is written back here; the store already holds this record.
      Loaded() = std::move(data);
      return;
    case RecordRead::PartlyRead: {
      // The backup has to come before SaveData, which overwrites the profile key and with it the
      // members that did not fit.
      std::string key = BackUp();
      engine::Log::Warning("StaticVariables: members of the saved profile could not be read (", Join(unfit),
                           "); it is kept under ", key, " and those members start from a new profile's values");
      // Filled before SaveData: saving calls UserData(), which would enter Load again, without
      // end, if the optional were still empty.
      Loaded() = std::move(data);
      StaticVariables::SaveData();
      return;
    }
    case RecordRead::Unreadable: {
      std::string key = BackUp();
      engine::Log::Warning("StaticVariables: the saved profile could not be read; it is kept under ", key,
                           " and the game starts from a new profile");
      break;
    }
    case RecordRead::Absent:
      break;
  }
  Loaded() = UserData::CreateNew();
  StaticVariables::SaveData();
}

// Callers take `list` from UserData(), so the profile is loaded by the time this runs. The save
// writes the whole record, so earlier changes made through the live lists go out with it.
template <class List, class Id>
void Append(List& list, Id id) {
  list.push_back({id});
  StaticVariables::SaveData();
}

}  // namespace

void StaticVariables::EnsureLoaded() {
  // Later calls end here, so the language below is applied once per load and not on each access.
  if (Loaded()) return;
  Load();
  // The saved language is the one the texts show from the start (the one in force already needs
  // no tables read).
  const std::string& saved = Loaded()->currentLanguage;
  // An empty saved language leaves the one in force.
  if (!saved.empty() && saved != engine::Localization::CurrentLanguage()) engine::Localization::SetLanguage(saved);
}

bool StaticVariables::IsLoaded() { return Loaded().has_value(); }

// Nothing is saved first: changes made only through the live lists are lost. References obtained
// from UserData() or a list getter dangle afterwards.
void StaticVariables::Forget() { Loaded().reset(); }

UserData& StaticVariables::UserData() {
  EnsureLoaded();
  return *Loaded();
}

// Needs no earlier load. On an empty optional the record is put in directly, so the stored profile
// is overwritten unread and the localisation is not switched to its language.
void StaticVariables::SetUserData(const QuorTools::UserData& data) {
  Loaded() = data;
  SaveData();
}

// Reads the store and not Loaded(), so changes that have not been saved yet do not show in the
// result.
std::optional<UserData> StaticVariables::GetData() {
  return QuorPlayerPrefs::GetObjectValue<QuorTools::UserData>(StringsSafeAccess::PREF_USER_DATA);
}

// With nothing loaded this first loads the profile through UserData() and then writes it.
void StaticVariables::SaveData() {
  QuorPlayerPrefs::SetObjectValue(StringsSafeAccess::PREF_USER_DATA, UserData(), false);
}

void StaticVariables::SetCurrentLanguage(const std::string& language) {
  UserData().currentLanguage = language;
  engine::Localization::SetLanguage(language);
  SaveData();
}

// In this group UserData() runs before Append gets its list, so a first unlock loads the stored
// profile and adds to it.
void StaticVariables::UnlockPopIt(PopItFidgetId id) { Append(UserData().popItUnlockProgressList, id); }
void StaticVariables::UnlockJigsaw(JigsawId id) { Append(UserData().jigsawUnlockProgressList, id); }
void StaticVariables::UnlockMoney(MoneyId id) { Append(UserData().moneyUnlockProgressList, id); }
void StaticVariables::UnlockGun(GunId id) { Append(UserData().gunUnlockProgressList, id); }
void StaticVariables::UnlockColor(ColorID id) { Append(UserData().colorBrushUnlockProgressList, id); }
void StaticVariables::UnlockBrush(BrushID id) { Append(UserData().brushUnlockProgressList, id); }
void StaticVariables::UnlockWeapon(WeaponID id) { Append(UserData().dummyWeaponUnlockProgressList, id); }
void StaticVariables::WalletUnlockMoney(Wallet_MoneyId id) { Append(UserData().walletMoneyUnlockProgressList, id); }
void StaticVariables::WalletUnlockWallet(Wallet_WalletId id) {
  Append(UserData().walletWalletUnlockProgressList, id);
}
void StaticVariables::UnlockBubbleGun(BubbleGunId id) { Append(UserData().bubbleGunUnlockProgressList, id); }
void StaticVariables::UnlockGunSimulator(GunSimulatorDataId id) {
  Append(UserData().gunSimulatorUnlockProgressList, id);
}
void StaticVariables::UnlockFan(FanDataId id) { Append(UserData().fanUnlockProgressList, id); }
void StaticVariables::UnlockBun(BunType id) { Append(UserData().bunUnlockProgressList, id); }
void StaticVariables::UnlockDecorBurger(DecorBurgerType id) { Append(UserData().decorBurgerUnlockProgressList, id); }
void StaticVariables::UnlockSticker(DecorStickerType id) { Append(UserData().stickerUnlockProgresses, id); }
void StaticVariables::UnlockAnimalDentist(AnimalDentistId id) {
  Append(UserData().animalDentistUnlockProgresses, id);
}
void StaticVariables::UnlockLuckyWheelReward(LuckyWheelRewardId id) {
  Append(UserData().luckyWheelRewardProgressList, id);
}
void StaticVariables::AddBlindContenUnlockProgressesList(BlindBoxID id) {
  Append(UserData().blindContenUnlockProgresses, id);
}

void StaticVariables::UnlockPremiumMiniGame(MiniGameId id) {
  UserData().premiumGameUnlockProgressList.push_back({id});
  // This setter saves too, so the record is appended first and both changes are in the same write.
  // At the int maximum the count stays where it is.
  SetUnlockedPremiumGameCount(SaturatingAdd(UnlockedPremiumGameCount(), 1));
  SaveData();
}

// Looks at the unlock records; the counter plays no part.
bool StaticVariables::IsPremiumGameUnlocked(MiniGameId id) {
  return HasRecordWithId(UserData().premiumGameUnlockProgressList, id);
}

void StaticVariables::AddGameToFavorite(MiniGameId id) {
  UserData().favoriteMiniGameList.push_back(id);
  SaveData();
}

void StaticVariables::RemoveGameFromFavorite(MiniGameId id) {
  auto& list = UserData().favoriteMiniGameList;
  auto it = std::find(list.begin(), list.end(), id);
  // Only one entry goes: after removing A from A, B, A the list is B, A, and A still counts as a
  // favourite.
  if (it != list.end()) list.erase(it);
  SaveData();
}

bool StaticVariables::IsFavoriteGame(MiniGameId id) {
  const auto& list = UserData().favoriteMiniGameList;
  return std::find(list.begin(), list.end(), id) != list.end();
}

DateTime StaticVariables::ReadDate(const std::string& text) {
  if (auto date = DateTime::ParseInvariant(text)) return *date;
  // The stored text is left alone, so each read warns again until a setter replaces it.
  engine::Log::Warning("StaticVariables: \"", text, "\" is not a date; reading it as ", QuorTools::UserData::DefaultDate);
  return DateTime::MinValue();
}

// `field` is a reference into the live record, which is why changing it and then saving the whole
// record is enough.
void StaticVariables::SetDate(std::string& field, const DateTime& value) {
  field = value.ToInvariantString();
  SaveData();
}

DateTime StaticVariables::FirstTimeOpenGame() { return ReadDate(UserData().firstTimeOpenGame); }
void StaticVariables::SetFirstTimeOpenGame(const DateTime& v) { SetDate(UserData().firstTimeOpenGame, v); }
DateTime StaticVariables::FirstTimeSpinLuckyWheel() { return ReadDate(UserData().firstTimeSpinLuckyWheel); }
void StaticVariables::SetFirstTimeSpinLuckyWheel(const DateTime& v) { SetDate(UserData().firstTimeSpinLuckyWheel, v); }
DateTime StaticVariables::TimeFreeBoxInShop() { return ReadDate(UserData().timeFreeBoxInShop); }
void StaticVariables::SetTimeFreeBoxInShop(const DateTime& v) { SetDate(UserData().timeFreeBoxInShop, v); }
DateTime StaticVariables::TimeFreeBoxDay() { return ReadDate(UserData().timeFreeBoxDay); }
void StaticVariables::SetTimeFreeBoxDay(const DateTime& v) { SetDate(UserData().timeFreeBoxDay, v); }
DateTime StaticVariables::LastOnlineTime() { return ReadDate(UserData().lastOnlineTime); }
void StaticVariables::SetLastOnlineTime(const DateTime& v) { SetDate(UserData().lastOnlineTime, v); }

void StaticVariables::SetCountTurnOpenBox(int value) {
  // Set before the dispatch, so a listener that asks for the count gets the new one; saving
  // afterwards also stores what listeners changed in the profile.
  UserData().countTurnOpenBox = value;
  try {
    EventDispatcher::instance().Dispatch(EventName::OnChanegCountBoxInBlindBox);
  } catch (...) {
    SaveData();
    throw;
  }
  SaveData();
}

std::vector<int>* StaticVariables::GetBlindItemUsedList(BlindBoxID id) {
  int n = static_cast<int>(id);
  // Checked as a signed int, before the cast to an unsigned index, so that negative ids are
  // caught. A refused id does not load the profile.
  if (n < 0 || n >= QuorTools::UserData::BlindBoxSeriesCount) return nullptr;
  return &UserData().blindItemSeriesUsedLists[static_cast<std::size_t>(n)];
}

void StaticVariables::UnlockBlindItem(BlindBoxID id, int index) {
  if (std::vector<int>* list = GetBlindItemUsedList(id)) list->push_back(index);
  SaveData();
}

TaskBlindBoxProgress& StaticVariables::GetTaskBlindBoxProgress(TaskID id) {
  auto& list = UserData().taskBlindBoxProgressList;
  for (TaskBlindBoxProgress& r : list) {
    if (r.id == id) return r;
  }
  // The promise that the reference stays valid rests on a container that does not move its
  // elements when it grows; a vector would break it.
  list.push_back({id, 0, 0});
  SaveData();
  return list.back();
}

void StaticVariables::SetTaskBlindBoxProgress(TaskID id, int progress, int levelTask) {
  auto& list = UserData().taskBlindBoxProgressList;
  auto it = std::find_if(list.begin(), list.end(), [id](const TaskBlindBoxProgress& r) { return r.id == id; });
  if (it == list.end()) {
    list.push_back({id, 0, 0});
    it = std::prev(list.end());
  }
  // Despite the name the values are added: a record at progress 3 given 2 ends at 5. Negative
  // values lower it.
  it->progress = SaturatingAdd(it->progress, progress);
  it->levelTask = SaturatingAdd(it->levelTask, levelTask);
  SaveData();
}

void StaticVariables::RemovelTaskBlindBoxProgress(TaskID id) {
  auto& list = UserData().taskBlindBoxProgressList;
  auto it = std::find_if(list.begin(), list.end(), [id](const TaskBlindBoxProgress& r) { return r.id == id; });
  if (it == list.end()) return;
  list.erase(it);
  SaveData();
}

}  // namespace QuorTools
