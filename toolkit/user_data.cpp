/*
 * Turns UserData into JSON text and back. VisitFields is the one list of stored members, and both
 * directions walk it with their own callback. Writing sends each field through ToStored into an
 * ordered object. Reading parses the text, checks the size of each member it finds, reads it into
 * a copy through FromStored and commits what fits, collecting the keys of members that did not.
 * Language and graphics preset are filled from the running game and device when the text gives no
 * usable value.
 */
#include "toolkit/user_data.h"

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/assets/json_io.h"
#include "engine/locale/localization.h"
#include "toolkit/device_info.h"

namespace QuorTools {
namespace {

using engine::Json;
using engine::OrderedJson;

// The position is the series index, so the order must match blindItemSeriesUsedLists. A larger
// BlindBoxSeriesCount would still compile but leave null keys at the end; add a key here together
// with each new series.
constexpr std::array<const char*, UserData::BlindBoxSeriesCount> kBlindSeriesKeys = {
    "blindItemSeries0UsedList",  "blindItemSeries1UsedList",  "blindItemSeries2UsedList",
    "blindItemSeries3UsedList",  "blindItemSeries4UsedList",  "blindItemSeries5UsedList",
    "blindItemSeries6UsedList",  "blindItemSeries7UsedList",  "blindItemSeries8UsedList",
    "blindItemSeries9UsedList",  "blindItemSeries10UsedList", "blindItemSeries11UsedList",
    "blindItemSeries12UsedList", "blindItemSeries13UsedList", "blindItemSeries14UsedList",
    "blindItemSeries15UsedList",
};

// Calls v(key, field) for every stored field, in the stored order.
template <class D, class V>
void VisitFields(D& d, V&& v) {
  // D is const UserData when writing and plain UserData when reading, so one line here covers both
  // saving and loading a field. The key is the stored name: after a rename, values saved under the
  // old key count as missing.
  v("isSoundOn", d.isSoundOn);
  v("isMusicOn", d.isMusicOn);
  v("isVibrationOn", d.isVibrationOn);
  v("currentLanguage", d.currentLanguage);
  v("countGamePlayed", d.countGamePlayed);
  v("isCheatNoAds", d.isCheatNoAds);
  v("isShowFps", d.isShowFps);
  v("isShowDebug", d.isShowDebug);
  v("isShowMediationDebug", d.isShowMediationDebug);
  v("isRated", d.isRated);
  v("isShowRateAtLeastOne", d.isShowRateAtLeastOne);
  v("currentIndexShowRate", d.currentIndexShowRate);
  v("popItUnlockProgressList", d.popItUnlockProgressList);
  v("currentPopItOriginalFidgetId", d.currentPopItOriginalFidgetId);
  v("currentPopItGirlFidgetId", d.currentPopItGirlFidgetId);
  v("jigsawUnlockProgressList", d.jigsawUnlockProgressList);
  v("isFifteenGameTutorialShowed", d.isFifteenGameTutorialShowed);
  v("isCutTheButtonsGameTutorialShowed", d.isCutTheButtonsGameTutorialShowed);
  v("favoriteMiniGameList", d.favoriteMiniGameList);
  v("premiumGameUnlockProgressList", d.premiumGameUnlockProgressList);
  v("unlockedPremiumGameCount", d.unlockedPremiumGameCount);
  v("moneyUnlockProgressList", d.moneyUnlockProgressList);
  v("currentMoneyId", d.currentMoneyId);
  v("colorBrushUnlockProgressList", d.colorBrushUnlockProgressList);
  v("currentColorBrushId", d.currentColorBrushId);
  v("brushUnlockProgressList", d.brushUnlockProgressList);
  v("currentBrushId", d.currentBrushId);
  v("dummyWeaponUnlockProgressList", d.dummyWeaponUnlockProgressList);
  v("currentDummyWeaponId", d.currentDummyWeaponId);
  v("gunUnlockProgressList", d.gunUnlockProgressList);
  v("currentGunId", d.currentGunId);
  v("bubbleGunUnlockProgressList", d.bubbleGunUnlockProgressList);
  v("currentBubbleGunId", d.currentBubbleGunId);
  v("walletWalletUnlockProgressList", d.walletWalletUnlockProgressList);
  v("walletCurrentWalletId", d.walletCurrentWalletId);
  v("walletMoneyUnlockProgressList", d.walletMoneyUnlockProgressList);
  v("walletCurrentMoneyId", d.walletCurrentMoneyId);
  v("gunSimulatorUnlockProgressList", d.gunSimulatorUnlockProgressList);
  v("gunSimulatorCurrentId", d.gunSimulatorCurrentId);
  v("fanUnlockProgressList", d.fanUnlockProgressList);
  v("fanCurrentId", d.fanCurrentId);
  v("numberOfPlayedGameTrampoline", d.numberOfPlayedGameTrampoline);
  v("numberOfPlayedGameEggs", d.numberOfPlayedGameEggs);
  v("bunUnlockProgressList", d.bunUnlockProgressList);
  v("currentBunType", d.currentBunType);
  v("decorBurgerUnlockProgressList", d.decorBurgerUnlockProgressList);
  v("currentBurgerDecorType", d.currentBurgerDecorType);
  v("stickerUnlockProgresses", d.stickerUnlockProgresses);
  v("currentStickerType", d.currentStickerType);
  v("currentIndexShowRateReview", d.currentIndexShowRateReview);
  v("currentBoltPuzzleLevel", d.currentBoltPuzzleLevel);
  v("highScoreTrampoline", d.highScoreTrampoline);
  v("highScoreEggs", d.highScoreEggs);
  v("highScoreCutTheButtons", d.highScoreCutTheButtons);
  v("highScoreHelicopter", d.highScoreHelicopter);
  v("highScoreTapJump", d.highScoreTapJump);
  v("highScoreDinoEggs", d.highScoreDinoEggs);
  v("currentCashierLevel", d.currentCashierLevel);
  v("animalDentistUnlockProgresses", d.animalDentistUnlockProgresses);
  v("currentAnimalDentistId", d.currentAnimalDentistId);
  v("isSpinLuckyWheelAtLeastOne", d.isSpinLuckyWheelAtLeastOne);
  v("luckyWheelRewardProgressList", d.luckyWheelRewardProgressList);
  v("twistedTangleLevel", d.twistedTangleLevel);
  v("isAskForPermissionOne", d.isAskForPermissionOne);
  v("firstTimeOpenGame", d.firstTimeOpenGame);
  v("firstTimeSpinLuckyWheel", d.firstTimeSpinLuckyWheel);
  v("bestScoreHelicopter", d.bestScoreHelicopter);
  v("bestScoreTapJump", d.bestScoreTapJump);
  v("bestScoreSuika", d.bestScoreSuika);
  v("bestScoreMagicTouch", d.bestScoreMagicTouch);
  v("bestScoreFruitCrush", d.bestScoreFruitCrush);
  v("bestScoreDinoRun", d.bestScoreDinoRun);
  v("countTurnOpenBox", d.countTurnOpenBox);
  v("timeFreeBoxInShop", d.timeFreeBoxInShop);
  v("timeFreeBoxDay", d.timeFreeBoxDay);
  v("lastOnlineTime", d.lastOnlineTime);
  v("blindContenUnlockProgresses", d.blindContenUnlockProgresses);
  // The series lists sit in one array in memory but are stored as separate members: index 3 is
  // written as "blindItemSeries3UsedList".
  for (int i = 0; i < UserData::BlindBoxSeriesCount; ++i) {
    v(kBlindSeriesKeys[static_cast<std::size_t>(i)], d.blindItemSeriesUsedLists[static_cast<std::size_t>(i)]);
  }
  v("taskBlindBoxProgressList", d.taskBlindBoxProgressList);
  v("currentCutTheButtonsLevel", d.currentCutTheButtonsLevel);
  v("currentGraphicPreset", d.currentGraphicPreset);
}

// Only std::vector and std::list count as lists. This decides both how a field is converted and
// whether a partly fitting value is kept.
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};
template <class T>
struct IsList<std::list<T>> : std::true_type {};

template <class T>
concept UnlockRecord = requires(T r) {
  typename T::Id;
  r.id;
};

// ---- writing

template <class T>
OrderedJson ToStored(const T& value) {
  // Enumerations are stored by number, so renumbering existing enumerators changes the meaning of
  // data already saved.
  if constexpr (std::is_enum_v<T>) {
    return static_cast<int>(value);
  } else if constexpr (std::is_same_v<T, TaskBlindBoxProgress>) {
    OrderedJson j = OrderedJson::object();
    j["id"] = static_cast<int>(value.id);
    j["progress"] = value.progress;
    j["levelTask"] = value.levelTask;
    return j;
  } else if constexpr (UnlockRecord<T>) {
    OrderedJson j = OrderedJson::object();
    j["id"] = static_cast<int>(value.id);
    return j;
  } else if constexpr (IsList<T>::value) {
    OrderedJson a = OrderedJson::array();
    for (const auto& item : value) a.push_back(ToStored(item));
    return a;
  } else {
    return value;  // bool, int, string
  }
}

// ---- reading
//
// A member that is missing leaves the field as it was. One that is there but does not fit (wrong
// type, out of range) leaves it as it was too and sets `unfit`; a list keeps the items that fit.

// A stored member whose text would be larger than this is no real value: it counts as not fitting.
constexpr std::size_t kMaxMemberBytes = 1024 * 1024;

// Adds the rough size of j's text to total; true as soon as total passes the limit.
bool Measure(const Json& j, std::size_t& total) {
  // The total is shared by the whole recursion, so the walk stops early once the limit is passed.
  // Quotes, commas and colons are counted roughly and escapes not at all: ["ab",7] counts 2 + 4 +
  // 1 + 4 + 1 = 12.
  switch (j.type()) {
    case Json::value_t::string:
      total += j.get_ref<const std::string&>().size() + 2;
      break;
    case Json::value_t::array:
      total += 2;
      for (const Json& item : j) {
        if (Measure(item, total)) return true;
        total += 1;
      }
      break;
    case Json::value_t::object:
      total += 2;
      for (const auto& [key, value] : j.items()) {
        total += key.size() + 4;
        if (Measure(value, total)) return true;
      }
      break;
    default:
      total += 4;
      break;
  }
  return total > kMaxMemberBytes;
}

bool TooLarge(const Json& j) {
  // Starts from zero for each member, so the limit applies to a single member and not to the whole
  // text.
  std::size_t total = 0;
  return Measure(j, total);
}

// Declared ahead because ReadInto and FromStored call each other.
template <class T>
bool FromStored(const Json& j, T& out, bool& unfit);

// Reads object[key] into out; a member that is there but does not fit sets unfit.
template <class T>
void ReadInto(const Json& object, const char* key, T& out, bool& unfit) {
  auto it = object.find(key);
  if (it == object.end()) return;
  // A false result means nothing usable was read, while unfit also reports trouble deeper inside.
  // Turning the first into the second lets a record go on with its other members when one does not
  // fit.
  if (!FromStored(*it, out, unfit)) unfit = true;
}

template <class T>
bool FromStored(const Json& j, T& out, bool& unfit) {
  if constexpr (std::is_enum_v<T>) {
    // Goes through the int branch and so shares its type and range checks; out is untouched when
    // they fail.
    int number = 0;
    if (!FromStored(j, number, unfit)) return false;
    out = static_cast<T>(number);
    return true;
  } else if constexpr (std::is_same_v<T, TaskBlindBoxProgress>) {
    if (!j.is_object()) return false;
    TaskBlindBoxProgress r;
    ReadInto(j, "id", r.id, unfit);
    ReadInto(j, "progress", r.progress, unfit);
    ReadInto(j, "levelTask", r.levelTask, unfit);
    out = r;
    return true;
  } else if constexpr (UnlockRecord<T>) {
    if (!j.is_object()) return false;
    T r{};
    ReadInto(j, "id", r.id, unfit);
    out = r;
    return true;
  } else if constexpr (IsList<T>::value) {
    if (!j.is_array()) return false;
    // Built aside and then swapped in whole: stored items replace the field's items instead of
    // joining them, and an empty array empties the list.
    T list;
    for (const Json& item : j) {
      typename T::value_type value{};
      if (FromStored(item, value, unfit)) {
        list.push_back(value);
      } else {
        unfit = true;
      }
    }
    out = std::move(list);
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    // Strict on purpose of type: the number 1 or the text "true" does not count as a boolean.
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
  } else if constexpr (std::is_same_v<T, int>) {
    // The parser holds non-negative whole numbers as unsigned, so these are checked first and in
    // their own type. Read as a signed 64-bit number, 18446744073709551615 would turn into -1 and
    // pass the range check; here it is refused, as is 3000000000 with a 32-bit int.
    if (j.is_number_unsigned()) {
      auto n = j.get<std::uint64_t>();
      if (!std::in_range<int>(n)) return false;
      out = static_cast<int>(n);
      return true;
    }
    // Negative numbers from parsed text arrive here. Fractional forms are refused, even 3.0.
    if (!j.is_number_integer()) return false;
    auto n = j.get<std::int64_t>();
    if (!std::in_range<int>(n)) return false;
    out = static_cast<int>(n);
    return true;
  } else {
    // A field type that no branch handles stops the build here.
    static_assert(std::is_same_v<T, std::string>);
    if (!j.is_string()) return false;
    out = j.get_ref<const std::string&>();
    return true;
  }
}

GraphicPreset NewProfileGraphicPreset() {
  return DeviceInfo::IsWeakDevice() ? GraphicPreset::Low : GraphicPreset::High;
}

}  // namespace

UserData UserData::CreateNew() {
  // Everything but the two members below starts from the defaults in UserData.
  UserData d;
  d.currentLanguage = engine::Localization::CurrentLanguage();
  d.currentGraphicPreset = NewProfileGraphicPreset();
  return d;
}

std::string ToJsonText(const UserData& data) {
  OrderedJson j = OrderedJson::object();
  // The ordered object keeps insertion order, so the text lists members in the order of
  // VisitFields.
  VisitFields(data, [&](const char* key, const auto& field) { j[key] = ToStored(field); });
  return engine::WriteJson(j);
}

// Does not reset out: members missing from the text keep what the caller passed in, except
// language and graphics preset, which are replaced whenever they are not read. Returns false, with
// out and unfit untouched, when the text does not parse or is not an object. Keys are appended to
// unfit, which is not cleared first.
bool FromJsonText(std::string_view text, UserData& out, std::vector<std::string>& unfit) {
  std::optional<Json> parsed = engine::ParseJson(text);
  if (!parsed || !parsed->is_object()) return false;
  bool languageRead = false;
  bool presetRead = false;
  VisitFields(out, [&](const char* key, auto& field) {
    auto it = parsed->find(key);
    if (it == parsed->end()) return;
    bool bad = TooLarge(*it);
    if (!bad) {
      // Reads into a copy so that a failed or partial read cannot disturb the field.
      auto value = field;
      bool inner = false;
      const bool read = FromStored(*it, value, inner);
      // For a list of numbers stored as [1,"x",3], read is true and inner is true: the field
      // becomes 1, 3 and its key is still reported. If the member is no array at all, the copy is
      // unchanged and moving it back alters nothing.
      bad = !read || inner;
      // A list keeps the items that fit; any other member keeps its value when it does not fit.
      if (!bad || IsList<std::decay_t<decltype(field)>>::value) field = std::move(value);
    }
    if (bad) {
      unfit.emplace_back(key);
    } else if (std::string_view(key) == "currentLanguage") {
      languageRead = true;
    } else if (std::string_view(key) == "currentGraphicPreset") {
      presetRead = true;
    }
  });
  // The two members whose new-profile value is not fixed are asked for only when the text does
  // not give them (the graphics preset asks the device).
  if (!languageRead) out.currentLanguage = engine::Localization::CurrentLanguage();
  if (!presetRead) out.currentGraphicPreset = NewProfileGraphicPreset();
  return true;
}

bool FromJsonText(std::string_view text, UserData& out) {
  // The names are dropped, so true means only that the text was a JSON object, not that every
  // member fitted.
  std::vector<std::string> unfit;
  return FromJsonText(text, out, unfit);
}

}  // namespace QuorTools
