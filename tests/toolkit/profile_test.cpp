// The saved profile: its stored form, loading, every property's round trip through the store,
// the unlock, favourite, blind-box and task operations, and the record texts.

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/store/settings_store.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/player_prefs.h"
#include "toolkit/records.h"
#include "toolkit/static_variables.h"
#include "toolkit/user_data.h"

namespace {

using namespace QuorTools;
using engine::LogCapture;
using toolkit_test::ToolkitTest;

// The stored text of a new profile on a strong device whose localisation reports "en", member by
// member as the profile table lists them.
const std::string kNewProfile = std::string("{") +
    R"("isSoundOn":true,)"
    R"("isMusicOn":true,)"
    R"("isVibrationOn":true,)"
    R"("currentLanguage":"en",)"
    R"("countGamePlayed":0,)"
    R"("isCheatNoAds":false,)"
    R"("isShowFps":false,)"
    R"("isShowDebug":false,)"
    R"("isShowMediationDebug":false,)"
    R"("isRated":false,)"
    R"("isShowRateAtLeastOne":false,)"
    R"("currentIndexShowRate":0,)"
    R"("popItUnlockProgressList":[],)"
    R"("currentPopItOriginalFidgetId":1,)"
    R"("currentPopItGirlFidgetId":4,)"
    R"("jigsawUnlockProgressList":[],)"
    R"("isFifteenGameTutorialShowed":false,)"
    R"("isCutTheButtonsGameTutorialShowed":false,)"
    R"("favoriteMiniGameList":[],)"
    R"("premiumGameUnlockProgressList":[],)"
    R"("unlockedPremiumGameCount":0,)"
    R"("moneyUnlockProgressList":[],)"
    R"("currentMoneyId":6,)"
    R"("colorBrushUnlockProgressList":[],)"
    R"("currentColorBrushId":0,)"
    R"("brushUnlockProgressList":[],)"
    R"("currentBrushId":0,)"
    R"("dummyWeaponUnlockProgressList":[],)"
    R"("currentDummyWeaponId":1,)"
    R"("gunUnlockProgressList":[],)"
    R"("currentGunId":1,)"
    R"("bubbleGunUnlockProgressList":[],)"
    R"("currentBubbleGunId":0,)"
    R"("walletWalletUnlockProgressList":[],)"
    R"("walletCurrentWalletId":1,)"
    R"("walletMoneyUnlockProgressList":[],)"
    R"("walletCurrentMoneyId":6,)"
    R"("gunSimulatorUnlockProgressList":[],)"
    R"("gunSimulatorCurrentId":2,)"
    R"("fanUnlockProgressList":[],)"
    R"("fanCurrentId":0,)"
    R"("numberOfPlayedGameTrampoline":0,)"
    R"("numberOfPlayedGameEggs":0,)"
    R"("bunUnlockProgressList":[],)"
    R"("currentBunType":0,)"
    R"("decorBurgerUnlockProgressList":[],)"
    R"("currentBurgerDecorType":0,)"
    R"("stickerUnlockProgresses":[],)"
    R"("currentStickerType":0,)"
    R"("currentIndexShowRateReview":0,)"
    R"("currentBoltPuzzleLevel":1,)"
    R"("highScoreTrampoline":0,)"
    R"("highScoreEggs":0,)"
    R"("highScoreCutTheButtons":0,)"
    R"("highScoreHelicopter":0,)"
    R"("highScoreTapJump":0,)"
    R"("highScoreDinoEggs":0,)"
    R"("currentCashierLevel":0,)"
    R"("animalDentistUnlockProgresses":[],)"
    R"("currentAnimalDentistId":1,)"
    R"("isSpinLuckyWheelAtLeastOne":false,)"
    R"("luckyWheelRewardProgressList":[],)"
    R"("twistedTangleLevel":1,)"
    R"("isAskForPermissionOne":false,)"
    R"("firstTimeOpenGame":"01/01/0001 00:00:00",)"
    R"("firstTimeSpinLuckyWheel":"01/01/0001 00:00:00",)"
    R"("bestScoreHelicopter":0,)"
    R"("bestScoreTapJump":0,)"
    R"("bestScoreSuika":0,)"
    R"("bestScoreMagicTouch":0,)"
    R"("bestScoreFruitCrush":0,)"
    R"("bestScoreDinoRun":0,)"
    R"("countTurnOpenBox":3,)"
    R"("timeFreeBoxInShop":"01/01/0001 00:00:00",)"
    R"("timeFreeBoxDay":"01/01/0001 00:00:00",)"
    R"("lastOnlineTime":"01/01/0001 00:00:00",)"
    R"("blindContenUnlockProgresses":[],)"
    R"("blindItemSeries0UsedList":[],"blindItemSeries1UsedList":[],"blindItemSeries2UsedList":[],)"
    R"("blindItemSeries3UsedList":[],"blindItemSeries4UsedList":[],"blindItemSeries5UsedList":[],)"
    R"("blindItemSeries6UsedList":[],"blindItemSeries7UsedList":[],"blindItemSeries8UsedList":[],)"
    R"("blindItemSeries9UsedList":[],"blindItemSeries10UsedList":[],"blindItemSeries11UsedList":[],)"
    R"("blindItemSeries12UsedList":[],"blindItemSeries13UsedList":[],"blindItemSeries14UsedList":[],)"
    R"("blindItemSeries15UsedList":[],)"
    R"("taskBlindBoxProgressList":[],)"
    R"("currentCutTheButtonsLevel":1,)"
    R"("currentGraphicPreset":2})";

// Reads the raw text straight from the store, past the in-memory record, so a comparison with it
// proves what was saved and not merely what is held in memory.
std::string Stored() { return engine::SettingsStore::Instance().GetString("PREF_USER_DATA"); }

// Puts a marker text in the store behind the profile's back, so a test can tell whether the next
// operation wrote the profile.
void MarkStore() { engine::SettingsStore::Instance().SetString("PREF_USER_DATA", "marker"); }
// Only meaningful after MarkStore, because without the marker it returns true whatever happened.
// It detects the act of saving, not a change: an operation that writes a profile equal to the one
// before still replaces the marker and counts as a write.
bool StoreWritten() { return Stored() != "marker"; }

// A fresh run: the in-memory record is dropped and read again from the store.
void Restart() {
  // Forget does not save. Changes made in memory and not yet written are lost here, so a value
  // that is still present after Restart must have come through the store.
  StaticVariables::Forget();
  StaticVariables::EnsureLoaded();
}

// Adds nothing to the shared fixture except a suite name of its own. Tests that run a table of
// cases call ResetToolkitState themselves, since the fixture's set-up runs once per test and not
// once per row.
class ProfileTest : public ToolkitTest {};

// GetData reports nothing until a profile is stored, and EnsureLoaded both makes the profile and
// saves it at once, without waiting for a setter. The comparison is exact, so member order,
// spacing and default values all count: a member added to the profile needs its text added to
// kNewProfile in the same position.
TEST_F(ProfileTest, FirstStartSavesTheNewProfileByteForByte) {
  LogCapture log;
  EXPECT_FALSE(StaticVariables::GetData().has_value());
  StaticVariables::EnsureLoaded();
  EXPECT_EQ(Stored(), kNewProfile);
  EXPECT_TRUE(log.Contains("Device Model: Test Phone, RAM: 8192"));
  ASSERT_TRUE(StaticVariables::GetData().has_value());
  // GetData yields what the store holds and UserData the record in memory. Their equality shows
  // that writing a new profile and parsing it back loses nothing.
  EXPECT_EQ(*StaticVariables::GetData(), StaticVariables::UserData());
}

// The rows bracket two memory limits. With 2048 any model here is Low, with 3500 only the named
// model is Low while the other phone gets High, and with 4096 even the named model gets High.
// Moving a limit across one of these numbers changes a row's result.
TEST_F(ProfileTest, GraphicsPresetOfANewProfileFollowsTheWeakDeviceRule) {
  struct Case {
    const char* model;
    int ram;
    GraphicPreset preset;
  };
  const Case cases[] = {
      {"Test Phone", 2048, GraphicPreset::Low},
      {"Xiaomi Redmi 9A", 3500, GraphicPreset::Low},
      {"Test Phone", 3500, GraphicPreset::High},
      {"Xiaomi Redmi 9A", 4096, GraphicPreset::High},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.ram));
    // Every row must be a first start. Without the reset the second row would load the preset
    // saved by the first one, and the new device source would not be consulted.
    toolkit_test::ResetToolkitState();
    DeviceInfo::SetPlatformSource([&] { return std::string(c.model); }, [&] { return c.ram; });
    StaticVariables::EnsureLoaded();
    EXPECT_EQ(StaticVariables::CurrentGraphicPreset(), c.preset);
    std::string expected = kNewProfile;
    std::string ending = ":";
    ending += std::to_string(static_cast<int>(c.preset));
    ending += "}";
    // The preset is the last member, so the last ":2}" is the very end of the text. Those three
    // characters are exchanged for the colon, the row's own preset number and the closing brace,
    // and everything else must stay equal to the new profile. Searching from the front would
    // depend on no earlier member ending in the same way.
    expected.replace(expected.rfind(":2}"), 3, ending);
    EXPECT_EQ(Stored(), expected);
  }
}

// Every value property: set, restart, and read back; the stored text holds the key.
TEST_F(ProfileTest, EveryPropertySurvivesARestart) {
  // The name labels a failure, set makes one change through the public setter, and check reads it
  // back after the restart. Nothing is handed from set to check, so check has to name the expected
  // value again.
  struct Case {
    const char* name;
    std::function<void()> set;
    std::function<bool()> check;
  };
// Builds a whole row from a property name, relying on the setter being called Set plus the
// getter's name. VALUE_ROW(CountGamePlayed, 7) calls SetCountGamePlayed(7) and later tests
// CountGamePlayed() == 7. The lambdas capture by copy, so a row that uses the local date carries
// its own copy of it.
#define VALUE_ROW(Name, value) \
  Case { #Name, [=] { StaticVariables::Set##Name(value); }, [=] { return StaticVariables::Name() == (value); } }
  // Month, day, hour, minute and second are all different, so a stored form that swapped two of
  // them would not read back as the same date.
  const DateTime date = *DateTime::FromParts(2024, 3, 5, 7, 8, 9);
  // Each row has to pick a value that differs from the new profile's, or the check that the stored
  // text changed would fail. The turn count, for example, starts at 3 and is set to 0 here, and
  // the switches that start as true are set to false.
  const std::vector<Case> cases = {
      VALUE_ROW(IsSoundOn, false),
      VALUE_ROW(IsMusicOn, false),
      VALUE_ROW(IsVibrationOn, false),
      VALUE_ROW(CountGamePlayed, 7),
      VALUE_ROW(IsCheatNoAd, true),
      VALUE_ROW(IsShowFps, true),
      VALUE_ROW(IsShowDebug, true),
      VALUE_ROW(IsShowMaxMediationDebug, true),
      VALUE_ROW(IsRated, true),
      VALUE_ROW(IsShowRateAtLeastOne, true),
      VALUE_ROW(CurrentIndexShowRate, 3),
      VALUE_ROW(CurrentPopItOriginalFidgetId, PopItFidgetId::ToyDinosaur),
      VALUE_ROW(CurrentPopItGirlFidgetId, PopItFidgetId::ToyHalloween5),
      VALUE_ROW(IsFifteenGameTutorialShowed, true),
      VALUE_ROW(IsCutTheButtonsGameTutorialShowed, true),
      VALUE_ROW(UnlockedPremiumGameCount, 4),
      VALUE_ROW(CurrentMoneyId, MoneyId::Japan),
      VALUE_ROW(CurrentColorId, ColorID::Magenta),
      VALUE_ROW(CurrentBrushId, BrushID::Glitter),
      VALUE_ROW(CurrentDummyWeaponId, WeaponID::Pan),
      VALUE_ROW(CurrentGunId, GunId::GoldLuckyWheel),
      VALUE_ROW(CurrentBubbleGunId, BubbleGunId::Gun3),
      VALUE_ROW(WalletCurrentWalletId, Wallet_WalletId::wallet7),
      VALUE_ROW(WalletCurrentMoneyId, Wallet_MoneyId::Brazil),
      VALUE_ROW(GunSimulatorCurrentId, GunSimulatorDataId::GunRevolver),
      VALUE_ROW(FanCurrentId, FanDataId::Tiger),
      VALUE_ROW(NumberOfPlayedGameTrampoline, 11),
      VALUE_ROW(NumberOfPlayedGameEggs, 12),
      VALUE_ROW(CurrentBunType, BunType::BunType_05),
      VALUE_ROW(CurrentDecorBurgerType, DecorBurgerType::DecorBurgerType_12),
      VALUE_ROW(CurrentStickerType, DecorStickerType::DecorStickerType_13),
      VALUE_ROW(CurrentIndexShowRateReview, 2),
      VALUE_ROW(CurrentBoltPuzzleLevel, 40),
      VALUE_ROW(HighScoreTrampoline, 13),
      VALUE_ROW(HighScoreEggs, 14),
      VALUE_ROW(HighScoreCutTheButtons, 15),
      VALUE_ROW(HighScoreHelicopter, 16),
      VALUE_ROW(HighScoreTapJump, 17),
      VALUE_ROW(HighScoreDinoEggs, 18),
      VALUE_ROW(CurrentCashierLevel, 19),
      VALUE_ROW(CurrentAnimalDentistId, AnimalDentistId::Shark),
      VALUE_ROW(IsSpinLuckyWheelAtLeastOne, true),
      VALUE_ROW(TwistedTangleLevel, 20),
      VALUE_ROW(IsAskForPermissionOne, true),
      VALUE_ROW(BestScoreHelicopter, 21),
      VALUE_ROW(BestScoreTapJump, 22),
      VALUE_ROW(BestScoreSuika, 23),
      VALUE_ROW(BestScoreMagicTouch, 24),
      VALUE_ROW(BestScoreFruitCrush, 25),
      VALUE_ROW(BestScoreDinoRun, 26),
      VALUE_ROW(CountTurnOpenBox, 0),
      VALUE_ROW(CurrentCutTheButtonsLevel, 27),
      VALUE_ROW(CurrentGraphicPreset, GraphicPreset::Low),
      // a number that names no value is kept as it is
      VALUE_ROW(CurrentDummyWeaponId, static_cast<WeaponID>(5)),
      VALUE_ROW(FirstTimeOpenGame, date),
      VALUE_ROW(FirstTimeSpinLuckyWheel, date.AddDays(1)),
      VALUE_ROW(TimeFreeBoxInShop, date.AddSeconds(61)),
      VALUE_ROW(TimeFreeBoxDay, date.Date()),
      VALUE_ROW(LastOnlineTime, DateTime::FromParts(9999, 12, 31, 23, 59, 59).value()),
      {"UnlockPopIt", [] { StaticVariables::UnlockPopIt(PopItFidgetId::toyCupcake); },
       [] { return StaticVariables::PopItProgress() == std::vector<PopItUnlockProgress>{{PopItFidgetId::toyCupcake}}; }},
      {"UnlockJigsaw", [] { StaticVariables::UnlockJigsaw(JigsawId::Jigsaw_BrainRot_3); },
       [] { return HasRecordWithId(StaticVariables::JigsawProgress(), JigsawId::Jigsaw_BrainRot_3); }},
      {"UnlockMoney", [] { StaticVariables::UnlockMoney(MoneyId::China); },
       [] { return HasRecordWithId(StaticVariables::MoneyUnlockProgressList(), MoneyId::China); }},
      {"UnlockGun", [] { StaticVariables::UnlockGun(GunId::Silver); },
       [] { return HasRecordWithId(StaticVariables::GunUnlockProgressList(), GunId::Silver); }},
      {"UnlockColor", [] { StaticVariables::UnlockColor(ColorID::Cyan); },
       [] { return HasRecordWithId(StaticVariables::ColorBrushUnlockProgressList(), ColorID::Cyan); }},
      {"UnlockBrush", [] { StaticVariables::UnlockBrush(BrushID::SmallBrush); },
       [] { return HasRecordWithId(StaticVariables::BrushUnlockProgressList(), BrushID::SmallBrush); }},
      {"UnlockWeapon", [] { StaticVariables::UnlockWeapon(WeaponID::Grenade); },
       [] { return HasRecordWithId(StaticVariables::DummyWeaponUnlockProgressList(), WeaponID::Grenade); }},
      {"WalletUnlockMoney", [] { StaticVariables::WalletUnlockMoney(Wallet_MoneyId::India); },
       [] { return HasRecordWithId(StaticVariables::WalletMoneyUnlockProgressList(), Wallet_MoneyId::India); }},
      {"WalletUnlockWallet", [] { StaticVariables::WalletUnlockWallet(Wallet_WalletId::wallet3); },
       [] { return HasRecordWithId(StaticVariables::WalletWalletUnlockProgressList(), Wallet_WalletId::wallet3); }},
      {"UnlockBubbleGun", [] { StaticVariables::UnlockBubbleGun(BubbleGunId::Gun2); },
       [] { return HasRecordWithId(StaticVariables::BubbleGunUnlockProgressList(), BubbleGunId::Gun2); }},
      {"UnlockGunSimulator", [] { StaticVariables::UnlockGunSimulator(GunSimulatorDataId::Gun_AK47); },
       [] { return HasRecordWithId(StaticVariables::GunSimulatorUnlockProgressList(), GunSimulatorDataId::Gun_AK47); }},
      {"UnlockFan", [] { StaticVariables::UnlockFan(FanDataId::PanDa); },
       [] { return HasRecordWithId(StaticVariables::FanUnlockProgressList(), FanDataId::PanDa); }},
      {"UnlockBun", [] { StaticVariables::UnlockBun(BunType::BunType_02); },
       [] { return HasRecordWithId(StaticVariables::BunUnlockProgressList(), BunType::BunType_02); }},
      {"UnlockDecorBurger", [] { StaticVariables::UnlockDecorBurger(DecorBurgerType::DecorBurgerType_07); },
       [] { return HasRecordWithId(StaticVariables::DecorBurgerUnlockProgressList(), DecorBurgerType::DecorBurgerType_07); }},
      {"UnlockSticker", [] { StaticVariables::UnlockSticker(DecorStickerType::DecorStickerType_09); },
       [] { return HasRecordWithId(StaticVariables::StickerUnlockProgresses(), DecorStickerType::DecorStickerType_09); }},
      {"UnlockAnimalDentist", [] { StaticVariables::UnlockAnimalDentist(AnimalDentistId::Dog); },
       [] { return HasRecordWithId(StaticVariables::AnimalDentistUnlockProgressList(), AnimalDentistId::Dog); }},
      {"UnlockLuckyWheelReward", [] { StaticVariables::UnlockLuckyWheelReward(LuckyWheelRewardId::Reward6); },
       [] { return HasRecordWithId(StaticVariables::LuckyWheelRewardProgressList(), LuckyWheelRewardId::Reward6); }},
      {"AddBlindContenUnlockProgressesList", [] { StaticVariables::AddBlindContenUnlockProgressesList(BlindBoxID::Series9); },
       [] { return HasRecordWithId(StaticVariables::BlindContenUnlockProgressesList(), BlindBoxID::Series9); }},
      {"UnlockPremiumMiniGame", [] { StaticVariables::UnlockPremiumMiniGame(MiniGameId::T_RexRun); },
       [] { return StaticVariables::IsPremiumGameUnlocked(MiniGameId::T_RexRun) && StaticVariables::UnlockedPremiumGameCount() == 1; }},
      {"AddGameToFavorite", [] { StaticVariables::AddGameToFavorite(MiniGameId::CoinSlide); },
       [] { return StaticVariables::FavoriteMiniGames() == std::vector<MiniGameId>{MiniGameId::CoinSlide}; }},
      {"UnlockBlindItem", [] { StaticVariables::UnlockBlindItem(BlindBoxID::Series15, 4); },
       [] { return *StaticVariables::GetBlindItemUsedList(BlindBoxID::Series15) == std::vector<int>{4}; }},
      {"SetTaskBlindBoxProgress", [] { StaticVariables::SetTaskBlindBoxProgress(TaskID::UsedDuplicateDolls, 5, 2); },
       [] { return StaticVariables::GetTaskBlindBoxProgress(TaskID::UsedDuplicateDolls) == TaskBlindBoxProgress{TaskID::UsedDuplicateDolls, 5, 2}; }},
  };
#undef VALUE_ROW
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each row a profile of its own, so a value left by an earlier row cannot make a later
    // check pass, and rows that compare a whole list or expect a count of 1 start from nothing.
    toolkit_test::ResetToolkitState();
    // No EnsureLoaded comes first: the setter or unlock is the first call after the reset, so each
    // of these operations must load or create the profile by itself before it changes it.
    c.set();
    // Shows that the operation saved on its own. The profile created on the way would equal
    // kNewProfile, so a setter that changed only the memory would be caught here, before the
    // restart.
    EXPECT_NE(Stored(), kNewProfile);
    Restart();
    EXPECT_TRUE(c.check());
  }
}

TEST_F(ProfileTest, LanguageSetterSwitchesTheLocalisation) {
  // An assertion that ends the test, because the translation checked further down needs the tables
  // to be loaded. The directory macro and the literal after it are joined into one path at compile
  // time.
  ASSERT_TRUE(engine::Localization::LoadFrom(TRANQUO_SOURCE_DIR "/data/Localization"));
  // The setter does two things, storing the language in the profile and switching the running
  // localisation. The next line checks the second effect and the restart below checks the first.
  StaticVariables::SetCurrentLanguage("fr");
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "fr");
  // A new run starts in English; reading the saved profile brings its language back.
  engine::Localization::SetLanguage("en");
  // The localisation was just set to English without going through the profile, so French can only
  // return from the stored text. Loading must therefore apply the language and not just hold it in
  // the record.
  Restart();
  EXPECT_EQ(StaticVariables::CurrentLanguage(), "fr");
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "fr");
  // Checks an actual translated text, since a language name could be switched without its table
  // being in use.
  EXPECT_EQ(engine::Localization::Translate("Settings"), "Paramètres");
  // The localisation is state outside the profile, and a new profile takes its currentLanguage
  // from it. Left in French, it would change the text that a first start stores.
  engine::Localization::SetLanguage("en");
}

// Members the profile does not know are skipped, even when they hold nested lists and objects, and
// members that are absent take a new profile's values. Neither counts as damage, so a profile
// written by an older or a newer form of the game loads without a warning or a backup.
TEST_F(ProfileTest, MissingAndUnknownMembersAreToleratedSilently) {
  engine::SettingsStore::Instance().SetString(
      "PREF_USER_DATA",
      R"({"isSoundOn":false,"someFutureSwitch":[1,2,{"x":3}],"countTurnOpenBox":9,)"
      R"("gunUnlockProgressList":[{"id":3},{"other":1}],"blindItemSeries2UsedList":[5,6],)"
      R"("taskBlindBoxProgressList":[{"levelTask":1,"id":51}]})");
  LogCapture log;
  StaticVariables::EnsureLoaded();
  UserData expected = UserData::CreateNew();
  expected.isSoundOn = false;
  expected.countTurnOpenBox = 9;
  // The second stored record has no id, and it is kept with the default id None and not dropped. A
  // list loaded from such text keeps its length.
  expected.gunUnlockProgressList = {{GunId::Gold}, {GunId::None}};
  expected.blindItemSeriesUsedLists[2] = {5, 6};
  // The text gives levelTask before id and has no progress. Members are matched by name and not by
  // position, and the absent progress becomes 0, so the result is id 51, progress 0, level 1.
  expected.taskBlindBoxProgressList = {{TaskID::OpenTotalBoxes, 0, 1}};
  EXPECT_EQ(StaticVariables::UserData(), expected);
  EXPECT_FALSE(QuorPlayerPrefs::HasKey(StaticVariables::BACKUP_KEY));
  EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 0u);
}

// A profile that parses but whose members do not fit is kept under the backup key and logged;
// the members that fit are kept, the others start from a new profile's values.
TEST_F(ProfileTest, IllFittingMembersKeepTheTextAsABackup) {
  // One character more than 1024 * 1024. The text is well-formed JSON, so the row that uses it
  // tests the treatment of an oversized value and not a parse failure.
  const std::string huge(1024 * 1024 + 1, 'x');
  // Becomes a valid list of 600001 equal numbers: 600000 from the loop and a last one that closes
  // the list without a trailing comma. Each number would be a fitting game id on its own, so only
  // the size of the list is at fault.
  std::string hugeList = "[";
  for (int i = 0; i < 600000; ++i) hugeList += "7,";
  hugeList += "7]";
  struct Case {
    const char* what;
    std::string member;  // stored after "isSoundOn":false
    // Null when the ill-fitting member simply falls back to a new profile's value. A function is
    // given where a part of the member survives.
    std::function<void(UserData&)> expect;  // the loaded profile, from a new one
  };
  // The two range rows are one step outside a 32-bit integer. Lists are judged item by item:
  // [7,"Drum",118,null] keeps 7 and 118, and the word "Drum" is not looked up as a name. Records
  // are judged field by field: a text for progress turns into 0 while the record's id and its
  // level of 2 stay.
  const std::vector<Case> cases = {
      {"text for a count", R"("countGamePlayed":"12")", nullptr},
      {"count past the integer range", R"("countGamePlayed":2147483648)", nullptr},
      {"count below the integer range", R"("highScoreEggs":-2147483649)", nullptr},
      {"fraction for a count", R"("currentCashierLevel":1.5)", nullptr},
      {"number for a switch", R"("isMusicOn":0)", nullptr},
      {"text for an enumeration", R"("currentMoneyId":"Japan")", nullptr},
      {"number for the language", R"("currentLanguage":7)", nullptr},
      {"object for a list", R"("popItUnlockProgressList":{"id":1})", nullptr},
      {"bad items in a list", R"("favoriteMiniGameList":[7,"Drum",118,null])",
       [](UserData& d) { d.favoriteMiniGameList = {MiniGameId::Piano, MiniGameId::Drum}; }},
      {"number for a record", R"("gunUnlockProgressList":[{"id":3},7])",
       [](UserData& d) { d.gunUnlockProgressList = {{GunId::Gold}}; }},
      {"text in a record", R"("taskBlindBoxProgressList":[{"id":51,"progress":"a","levelTask":2}])",
       [](UserData& d) { d.taskBlindBoxProgressList = {{TaskID::OpenTotalBoxes, 0, 2}}; }},
      {"huge text", R"("currentLanguage":")" + huge + "\"", nullptr},
      {"huge list", R"("favoriteMiniGameList":)" + hugeList, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Besides the profile this must clear the previous row's backup. A different text found under
    // the first backup key would send this row's text to a numbered key, and the check of
    // BACKUP_KEY below would fail.
    toolkit_test::ResetToolkitState();
    const std::string text = R"({"isSoundOn":false,)" + c.member + "}";
    auto& store = engine::SettingsStore::Instance();
    store.SetString("PREF_USER_DATA", text);
    LogCapture log;
    StaticVariables::EnsureLoaded();
    // Compared inside EXPECT_TRUE because EXPECT_EQ prints both operands when it fails, and in the
    // two huge rows those are more than a million characters long.
    EXPECT_TRUE(store.GetString(StaticVariables::BACKUP_KEY) == text) << "the text is not kept as it was";
    // One warning for the load, not one for each misfit: the row with both a text and a null in
    // its list still logs a single line.
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 1u);
    // Takes the member's name out of the JSON fragment. Position 0 is the opening quote and the
    // search from 1 finds the closing one, so for "countGamePlayed" the closing quote is at 16 and
    // the 15 characters from 1 are the name. For a bad field inside a record, the log is thus
    // expected to name the outer list.
    const std::string name = c.member.substr(1, c.member.find('"', 1) - 1);
    EXPECT_TRUE(log.Contains("could not be read (" + name + ")"));
    EXPECT_TRUE(log.Contains("it is kept under PREF_USER_DATA_BACKUP"));
    UserData expected = UserData::CreateNew();
    expected.isSoundOn = false;
    if (c.expect) c.expect(expected);
    EXPECT_TRUE(StaticVariables::UserData() == expected);
    // What was loaded is saved in the profile's own form, so the next start reads it cleanly.
    EXPECT_EQ(Stored(), ToJsonText(expected));
    // A second capture, so that the warning already held by the first one is not counted against
    // the restart.
    LogCapture again;
    Restart();
    EXPECT_EQ(again.CountAtLeast(engine::LogLevel::Warning), 0u);
  }
}

// The profile key holding a number (another writer's integer or float value) is not a first
// start: the value is kept under the backup key, as it was.
TEST_F(ProfileTest, ProfileKeyOfAnotherKindIsKeptAsABackup) {
  auto& store = engine::SettingsStore::Instance();
  store.SetInt("PREF_USER_DATA", 5);
  LogCapture log;
  StaticVariables::EnsureLoaded();
  // The backup is read as an integer with -1 as the fallback, so a missing backup or one turned
  // into text would not give 5. The profile key itself is then free to take the new profile as
  // text.
  EXPECT_EQ(store.GetInt(StaticVariables::BACKUP_KEY, -1), 5);
  EXPECT_TRUE(log.Contains("it is kept under PREF_USER_DATA_BACKUP"));
  EXPECT_EQ(Stored(), kNewProfile);
}

// A profile that is already there is read, not made: the device is asked (and its line logged)
// only when a profile is created, or when the stored one lacks the graphics preset.
TEST_F(ProfileTest, LoadingAStoredProfileDoesNotAskTheDevice) {
  // Counts how often the model is asked for. The memory source next to it is not counted, so one
  // creation of a profile adds exactly one.
  int asked = 0;
  DeviceInfo::SetPlatformSource(
      [&] {
        ++asked;
        return std::string("Test Phone");
      },
      [] { return 2048; });
  StaticVariables::EnsureLoaded();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(StaticVariables::CurrentGraphicPreset(), GraphicPreset::Low);
  // Three restarts in a row, because the load must stay quiet every time and not only directly
  // after the profile was made.
  for (int run = 0; run < 3; ++run) {
    LogCapture log;
    Restart();
    EXPECT_FALSE(log.Contains("Device Model"));
  }
  EXPECT_TRUE(StaticVariables::GetData().has_value());
  EXPECT_EQ(asked, 1);

  // A profile from before the preset existed gets a new profile's preset, which asks the device.
  engine::SettingsStore::Instance().SetString("PREF_USER_DATA", R"({"isSoundOn":false})");
  // The short text was put in the store while the old record was still in memory. It is read here
  // because dropping the record does not write it back over the text.
  Restart();
  // The second question comes from the absent preset alone. The stored switch is still honoured
  // below, so filling in one member does not turn the load into a first start.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(StaticVariables::CurrentGraphicPreset(), GraphicPreset::Low);
  EXPECT_FALSE(StaticVariables::IsSoundOn());
}

// A text that cannot be used as a whole leaves nothing to rescue, unlike one with single bad
// members, so the game gets an entirely new profile. A valid JSON list such as [1,2,3] falls under
// the same rule, because a profile has to be an object.
TEST_F(ProfileTest, UnreadableTextIsKeptAsABackupAndTheGameStartsFresh) {
  struct Case {
    const char* text;
    const char* backupKey;
  };
  const Case cases[] = {
      {"{\"isSoundOn\":fal", "PREF_USER_DATA_BACKUP"},
      {"[1,2,3]", "PREF_USER_DATA_BACKUP_2"},   // the first backup key is taken by then
      {"{\"isSoundOn\":fal", "PREF_USER_DATA_BACKUP"},  // the same text again: no second copy
  };
  auto& store = engine::SettingsStore::Instance();
  // The rows build on each other, so there is no reset between them and their order matters. The
  // first text takes the plain backup key, the second differs and moves on to _2, and the third
  // equals the first, so the log names the plain key again and no _3 appears.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // EnsureLoaded reads the store only when no record is in memory, so the profile from the row
    // before has to be dropped first.
    StaticVariables::Forget();
    store.SetString("PREF_USER_DATA", c.text);
    LogCapture log;
    StaticVariables::EnsureLoaded();
    EXPECT_TRUE(log.Contains(std::string("it is kept under ") + c.backupKey));
    EXPECT_EQ(store.GetString(c.backupKey), c.text);
    EXPECT_EQ(Stored(), kNewProfile);
  }
  EXPECT_FALSE(store.HasKey("PREF_USER_DATA_BACKUP_3"));
}

TEST_F(ProfileTest, EmptyTextIsAFirstStart) {
  engine::SettingsStore::Instance().SetString("PREF_USER_DATA", "");
  EXPECT_FALSE(StaticVariables::GetData().has_value());
  StaticVariables::EnsureLoaded();
  EXPECT_EQ(Stored(), kNewProfile);
  EXPECT_FALSE(QuorPlayerPrefs::HasKey(StaticVariables::BACKUP_KEY));
}

// An unlock appends a record each time and does not look for an existing one, so two calls store
// the same id twice. The size of such a list is therefore not the number of distinct items, and
// whether something is unlocked has to be asked by id.
TEST_F(ProfileTest, RepeatedUnlocksKeepEveryRecord) {
  StaticVariables::UnlockFan(FanDataId::Tiger);
  StaticVariables::UnlockFan(FanDataId::Tiger);
  StaticVariables::UnlockPopIt(PopItFidgetId::toyUnicon);
  StaticVariables::UnlockPopIt(PopItFidgetId::toyUnicon);
  EXPECT_NE(Stored().find(R"("popItUnlockProgressList":[{"id":4},{"id":4}])"), std::string::npos);
  EXPECT_NE(Stored().find(R"("fanUnlockProgressList":[{"id":2},{"id":2}])"), std::string::npos);
  Restart();
  EXPECT_EQ(StaticVariables::FanUnlockProgressList().size(), 2u);
  EXPECT_TRUE(HasRecordWithId(StaticVariables::PopItProgress(), PopItFidgetId::toyUnicon));
}

// The same game unlocked twice raises the count to 2 and adds two records, so the count is one of
// unlock calls and not of different games.
TEST_F(ProfileTest, PremiumCountRisesOnEveryUnlock) {
  StaticVariables::UnlockPremiumMiniGame(MiniGameId::Sumo);
  StaticVariables::UnlockPremiumMiniGame(MiniGameId::Sumo);
  EXPECT_EQ(StaticVariables::UnlockedPremiumGameCount(), 2);
  EXPECT_EQ(StaticVariables::PremiumGameUnlockProgressList().size(), 2u);
  EXPECT_TRUE(StaticVariables::IsPremiumGameUnlocked(MiniGameId::Sumo));
  EXPECT_FALSE(StaticVariables::IsPremiumGameUnlocked(MiniGameId::Hockey));
}

// Counters stop at the integer maximum (and task progress at either end) instead of wrapping.
TEST_F(ProfileTest, CountersSaturate) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  StaticVariables::SetUnlockedPremiumGameCount(kMax);
  // The count cannot rise any further, but the record must still be added. The list then has 1
  // entry beside a count at the maximum, so neither may be worked out from the other.
  StaticVariables::UnlockPremiumMiniGame(MiniGameId::Sumo);
  EXPECT_EQ(StaticVariables::UnlockedPremiumGameCount(), kMax);
  EXPECT_EQ(StaticVariables::PremiumGameUnlockProgressList().size(), 1u);

  // Both numbers are amounts to add, and a new record starts at 0, so the first call reaches the
  // maximum exactly. The second tries to pass it by 1 in progress and by a whole maximum in level.
  // The next pair does the same downwards, with the large and the small step exchanged between the
  // fields.
  StaticVariables::SetTaskBlindBoxProgress(TaskID::OpenXBoxes, kMax, kMax);
  StaticVariables::SetTaskBlindBoxProgress(TaskID::OpenXBoxes, 1, kMax);
  StaticVariables::SetTaskBlindBoxProgress(TaskID::CompleteCollection, kMin, -1);
  StaticVariables::SetTaskBlindBoxProgress(TaskID::CompleteCollection, -1, kMin);
  // The extreme values must also pass the loader's range check, which accepts both ends of the
  // integer range and refuses the numbers one beyond them.
  Restart();
  EXPECT_EQ(StaticVariables::GetTaskBlindBoxProgress(TaskID::OpenXBoxes).progress, kMax);
  EXPECT_EQ(StaticVariables::GetTaskBlindBoxProgress(TaskID::OpenXBoxes).levelTask, kMax);
  EXPECT_EQ(StaticVariables::GetTaskBlindBoxProgress(TaskID::CompleteCollection).progress, kMin);
  EXPECT_EQ(StaticVariables::GetTaskBlindBoxProgress(TaskID::CompleteCollection).levelTask, kMin);
  EXPECT_EQ(StaticVariables::UnlockedPremiumGameCount(), kMax);

  EXPECT_EQ(SaturatingAdd(kMax, 1), kMax);
  EXPECT_EQ(SaturatingAdd(kMax - 1, 1), kMax);
  EXPECT_EQ(SaturatingAdd(kMin, -1), kMin);
  EXPECT_EQ(SaturatingAdd(5, -7), -2);
}

TEST_F(ProfileTest, FavouritesKeepTheirOrderAndRemoveTheFirstOccurrence) {
  // Piano is added twice and both entries are kept. Removing Piano takes away only the one in
  // front, which leaves Drum and then Piano, stored as 118 and 7.
  for (MiniGameId id : {MiniGameId::Piano, MiniGameId::Drum, MiniGameId::Piano}) StaticVariables::AddGameToFavorite(id);
  StaticVariables::RemoveGameFromFavorite(MiniGameId::Piano);
  EXPECT_EQ(StaticVariables::FavoriteMiniGames(), (std::vector<MiniGameId>{MiniGameId::Drum, MiniGameId::Piano}));
  EXPECT_NE(Stored().find(R"("favoriteMiniGameList":[118,7])"), std::string::npos);
  MarkStore();
  StaticVariables::RemoveGameFromFavorite(MiniGameId::Heart);  // absent: saves all the same
  EXPECT_TRUE(StoreWritten());
  EXPECT_TRUE(StaticVariables::IsFavoriteGame(MiniGameId::Piano));
  EXPECT_FALSE(StaticVariables::IsFavoriteGame(MiniGameId::Heart));
}

TEST_F(ProfileTest, ChangesThroughLiveListsReachTheStoreWithTheNextSave) {
  StaticVariables::EnsureLoaded();
  // The getter returns the list inside the record and not a copy, so this changes the profile in
  // memory. Nothing is notified, which is why the stored text is still the new profile's on the
  // next line.
  StaticVariables::GunUnlockProgressList().push_back({GunId::Black});
  EXPECT_EQ(Stored(), kNewProfile);
  // Any setter saves the whole record, so an unrelated switch also carries the added gun into the
  // store.
  StaticVariables::SetIsRated(true);
  Restart();
  EXPECT_TRUE(HasRecordWithId(StaticVariables::GunUnlockProgressList(), GunId::Black));
}

// The steps share one list and run in order. OpenXBoxes reaches 3 and is later removed. Reading
// CompleteCollection creates it at 0 and 0, then 2 and -1 bring its progress to 1 and two steps of
// 1 bring its level to 2. Only that record is left at the end.
TEST_F(ProfileTest, TaskProgress) {
  struct Step {
    const char* what;
    std::function<void()> act;
    bool writesStore;
  };
  const Step steps[] = {
      {"three increments of one", [] { for (int i = 0; i < 3; ++i) StaticVariables::SetTaskBlindBoxProgress(TaskID::OpenXBoxes, 1, 0); }, true},
      {"reading an existing record", [] { StaticVariables::GetTaskBlindBoxProgress(TaskID::OpenXBoxes); }, false},
      {"reading a missing record creates it", [] { StaticVariables::GetTaskBlindBoxProgress(TaskID::CompleteCollection); }, true},
      {"both fields are increments", [] {
         StaticVariables::SetTaskBlindBoxProgress(TaskID::CompleteCollection, 2, 1);
         StaticVariables::SetTaskBlindBoxProgress(TaskID::CompleteCollection, -1, 1);
       }, true},
      {"removing an absent record", [] { StaticVariables::RemovelTaskBlindBoxProgress(TaskID::Play10Minutes); }, false},
      {"removing a present record", [] { StaticVariables::RemovelTaskBlindBoxProgress(TaskID::OpenXBoxes); }, true},
  };
  // The profile has to be in memory before the first marker is set. Otherwise the first step would
  // find the marker as the stored profile and treat it as unreadable text.
  StaticVariables::EnsureLoaded();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    MarkStore();
    s.act();
    EXPECT_EQ(StoreWritten(), s.writesStore);
  }
  // Works because the last step saves. After a step that writes nothing, the store would still
  // hold the marker and there would be no profile to read back.
  Restart();
  const auto& list = StaticVariables::UserData().taskBlindBoxProgressList;
  EXPECT_EQ(list, (std::list<TaskBlindBoxProgress>{{TaskID::CompleteCollection, 1, 2}}));
  EXPECT_NE(Stored().find(R"("taskBlindBoxProgressList":[{"id":50,"progress":1,"levelTask":2}])"), std::string::npos);
}

TEST_F(ProfileTest, TaskRecordStaysLiveWhileOthersComeAndGo) {
  // Callers may hold on to this reference while other tasks are added and removed. The records are
  // in a std::list, whose elements stay where they are until they are erased themselves; in a
  // vector, adding a task could move them and leave the reference dangling.
  TaskBlindBoxProgress& helicopter = StaticVariables::GetTaskBlindBoxProgress(TaskID::ScoreHelicopter);
  StaticVariables::SetTaskBlindBoxProgress(TaskID::PassBoltPuzzle, 1, 0);
  StaticVariables::GetTaskBlindBoxProgress(TaskID::GetFreeBoxes);
  StaticVariables::RemovelTaskBlindBoxProgress(TaskID::PassBoltPuzzle);
  helicopter.progress = 12;
  // Writing through the reference saves nothing, so this explicit save is what makes the 12
  // survive the restart.
  StaticVariables::SaveData();
  Restart();
  EXPECT_EQ(StaticVariables::GetTaskBlindBoxProgress(TaskID::ScoreHelicopter).progress, 12);
}

TEST_F(ProfileTest, BlindItemListsOfEverySeriesAndAnIdOutOfRange) {
  StaticVariables::EnsureLoaded();
  for (int series = 0; series < 16; ++series) {
    SCOPED_TRACE(series);
    auto id = static_cast<BlindBoxID>(series);
    std::vector<int>* list = StaticVariables::GetBlindItemUsedList(id);
    ASSERT_NE(list, nullptr);
    // Compares addresses: the pointer must lead into the live profile at the index equal to the
    // series number, so that changes made through it belong to the record that is saved.
    EXPECT_EQ(list, &StaticVariables::UserData().blindItemSeriesUsedLists[static_cast<std::size_t>(series)]);
    StaticVariables::UnlockBlindItem(id, series * 10);
    StaticVariables::UnlockBlindItem(id, series * 10);
  }
  Restart();
  for (int series = 0; series < 16; ++series) {
    std::string key = "\"blindItemSeries" + std::to_string(series) + "UsedList\":[" + std::to_string(series * 10) +
                      "," + std::to_string(series * 10) + "]";
    // For series 3 the text looked for is "blindItemSeries3UsedList":[30,30], with the item
    // present twice because repeats are kept. The whole key is matched, so series 1 cannot be
    // satisfied by the entry of series 10.
    EXPECT_NE(Stored().find(key), std::string::npos) << key;
  }
  // 16 is the first number past the last series, -1 lies below the first and 99 is far outside.
  // Looking up the list gives null, which callers must test for, while unlocking an item accepts
  // such an id, changes nothing and still saves.
  for (int outside : {16, -1, 99}) {
    SCOPED_TRACE(outside);
    auto id = static_cast<BlindBoxID>(outside);
    EXPECT_EQ(StaticVariables::GetBlindItemUsedList(id), nullptr);
    // A copy, since UserData returns the live record and a reference to it would always equal
    // itself afterwards.
    UserData before = StaticVariables::UserData();
    MarkStore();
    StaticVariables::UnlockBlindItem(id, 2);
    EXPECT_TRUE(StoreWritten());
    EXPECT_EQ(StaticVariables::UserData(), before);
  }
}

TEST_F(ProfileTest, CountTurnOpenBoxTellsTheBusBeforeItSaves) {
  StaticVariables::EnsureLoaded();
  std::vector<std::string> seenStored;
  // Notes the stored text at the moment the event arrives, which makes the order of telling and
  // saving visible.
  struct Watcher {
    std::vector<std::string>* seen;
    void On(EventName, const std::any&) { seen->push_back(Stored()); }
  } watcher{&seenStored};
  EventDispatcher::instance().AddListener(EventName::OnChanegCountBoxInBlindBox,
                                          EventHandler::Of(&watcher, &Watcher::On));
  StaticVariables::SetCountTurnOpenBox(5);
  StaticVariables::SetCountTurnOpenBox(5);  // unchanged: still told
  // Ends the test if an event is missing, because the lines below index both entries. The first
  // event still sees 3 in the store, so listeners are told before the save. The second sees the 5
  // saved by the first call. A listener that needs the new count must not take it from the store.
  ASSERT_EQ(seenStored.size(), 2u);
  EXPECT_NE(seenStored[0].find("\"countTurnOpenBox\":3,"), std::string::npos);
  EXPECT_NE(seenStored[1].find("\"countTurnOpenBox\":5,"), std::string::npos);
  EXPECT_NE(Stored().find("\"countTurnOpenBox\":5,"), std::string::npos);
}

// Listeners run before the save, so an exception from one could skip it. The setter has to save on
// that path as well and still let the exception reach its caller.
TEST_F(ProfileTest, CountTurnOpenBoxSavesEvenWhenAListenerThrows) {
  StaticVariables::EnsureLoaded();
  struct Failing {
    void On(EventName, const std::any&) { throw std::runtime_error("listener failed"); }
  } failing;
  EventDispatcher::instance().AddListener(EventName::OnChanegCountBoxInBlindBox,
                                          EventHandler::Of(&failing, &Failing::On));
  EXPECT_THROW(StaticVariables::SetCountTurnOpenBox(8), std::runtime_error);
  // Drops the record in memory, so the 8 read next can only come from the save made while the
  // exception was passing through.
  Restart();
  EXPECT_EQ(StaticVariables::CountTurnOpenBox(), 8);
}

TEST_F(ProfileTest, DatesAreTheirFieldsInInvariantText) {
  // The date is marked as local time, yet its text has the very same fields, month first, with no
  // shift and no zone. The kind is therefore not part of what is stored.
  StaticVariables::SetTimeFreeBoxDay(*DateTime::FromParts(2024, 3, 5, 7, 8, 9, DateTimeKind::Local));
  EXPECT_EQ(StaticVariables::UserData().timeFreeBoxDay, "03/05/2024 07:08:09");
  EXPECT_EQ(StaticVariables::FirstTimeOpenGame(), DateTime::MinValue());
  // Puts a text into the record that no date setter would produce. The getter must answer with the
  // minimum date and a log line instead of failing, so the earliest date can mean either never set
  // or unreadable.
  StaticVariables::UserData().lastOnlineTime = "yesterday";
  LogCapture log;
  EXPECT_EQ(StaticVariables::LastOnlineTime(), DateTime::MinValue());
  EXPECT_TRUE(log.Contains("\"yesterday\" is not a date"));
}

TEST_F(ProfileTest, UserDataReplacementSavesOnlyThroughSetUserData) {
  StaticVariables::EnsureLoaded();
  UserData changed = StaticVariables::UserData();
  changed.bestScoreSuika = 99;
  // Assigning through the reference replaces the whole record in memory but does not save it. The
  // score then goes from 99 to 100 before SetUserData, so the final check can tell the saved
  // replacement from this unsaved one.
  StaticVariables::UserData() = changed;
  EXPECT_EQ(Stored(), kNewProfile);
  changed.bestScoreSuika = 100;
  StaticVariables::SetUserData(changed);
  Restart();
  EXPECT_EQ(StaticVariables::BestScoreSuika(), 100);
}

// Uses no fixture, since turning a record into text needs neither a store nor a loaded profile. A
// value with a name gives the name, and a value without one gives its plain number, as 5 does for
// the weapon. Task records add progress and level, separated by colons. A default fan record names
// Mascot and not None, so an empty record does not always mean nothing.
TEST(RecordTextTest, NamesOrNumbers) {
  struct Case {
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {PopItUnlockProgress{PopItFidgetId::toyUnicon}.ToString(), "toyUnicon"},
      {PopItUnlockProgress{}.ToString(), "None"},
      {FanUnlockProgress{FanDataId::None}.ToString(), "None"},
      {FanUnlockProgress{}.ToString(), "Mascot"},
      {DummyWeaponUnlockProgress{static_cast<WeaponID>(5)}.ToString(), "5"},
      {BubbleGunUnlockProgress{static_cast<BubbleGunId>(3)}.ToString(), "3"},
      {GunSimulatorUnlockProgress{GunSimulatorDataId::None}.ToString(), "None"},
      {JigsawUnlockProgress{JigsawId::Jigsaw_BrainRot_10}.ToString(), "Jigsaw_BrainRot_10"},
      {PremiumGameUnlockProgress{MiniGameId::T_RexRun}.ToString(), "T_RexRun"},
      {PremiumGameUnlockProgress{static_cast<MiniGameId>(67)}.ToString(), "67"},
      {WalletWalletUnlockProgress{Wallet_WalletId::wallet1}.ToString(), "wallet1"},
      {BlindContenUnlockProgress{BlindBoxID::Series15}.ToString(), "Series15"},
      {LuckyWheelRewardProgress{LuckyWheelRewardId::Reward7}.ToString(), "Reward7"},
      {StickerUnlockProgress{DecorStickerType::DecorStickerType_13}.ToString(), "DecorStickerType_13"},
      {TaskBlindBoxProgress{TaskID::CompleteCollection, 2, 1}.ToString(), "CompleteCollection : 2 : 1"},
      {TaskBlindBoxProgress{TaskID::OpenXBoxes, 3, 0}.ToString(), "OpenXBoxes : 3 : 0"},
      {TaskBlindBoxProgress{static_cast<TaskID>(7), -4, 0}.ToString(), "7 : -4 : 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

// The store file a run leaves behind holds the profile, readable with the sqlite3 tool's query.
TEST_F(ProfileTest, FileStoreHoldsTheProfileForSqlite) {
  namespace fs = std::filesystem;
  // Kept as a std::string that can be changed, because mkdtemp overwrites the six X characters in
  // place. Afterwards the same variable holds the real directory name.
  std::string dir = (fs::temp_directory_path() / "tranquo-toolkit-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/settings.db";
  auto& store = engine::SettingsStore::Instance();
  // The file has to be open before the profile is loaded, so that the save made by the first start
  // goes into it.
  ASSERT_TRUE(store.Open(path));
  StaticVariables::EnsureLoaded();
  // Closes the store's own connection first, so the query below sees what is left on disk after a
  // run has ended.
  store.Close();

  sqlite3* db = nullptr;
  // Opened for reading only, which does not create a missing file. If the store had left none
  // behind, this line would fail instead of querying an empty database.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "select kind, value from settings where key = 'PREF_USER_DATA'", -1, &stmt,
                               nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 0);  // a string
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
  // The length comes from SQLite and not from a terminating zero, so stray bytes after the text
  // would also be noticed. The pointer belongs to the statement, so the text has to be copied and
  // compared before the statement is finalised.
  EXPECT_EQ(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))), kNewProfile);
  // The statement goes before the connection, because sqlite3_close refuses to close while a
  // statement is still open. The directory is removed last, when nothing has the file open.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  fs::remove_all(dir);
}

}  // namespace
