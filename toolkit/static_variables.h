#pragma once
// The saved player profile as the game uses it: one UserData record, loaded on first use from
// the settings key "PREF_USER_DATA" (a new profile is created and saved when there is none), and
// written back whole by every setter and profile operation.
//
// Properties are pairs Name() / SetName(value). List getters hand out the live lists: a change
// made through them reaches the store with the next save of anything.
//
// A stored value that cannot be read as a profile is kept as it is under the key
// "PREF_USER_DATA_BACKUP" (or "PREF_USER_DATA_BACKUP_2", "_3" ... when that one already holds
// another text), logged, and the game starts from a new profile. A profile that reads but has
// members that do not fit (wrong type, out of range, far too large) is kept and logged the same
// way; the game goes on with the members that fit and a new profile's values for the others.
// Missing and unknown members are no fault: they are passed over without a word.
//
// Main thread only.

#include <limits>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/date_time.h"
#include "toolkit/game_ids.h"
#include "toolkit/records.h"
#include "toolkit/user_data.h"

namespace QuorTools {

#define QUORTOOLS_PROFILE_VALUE(Type, Name, field) \
  static Type Name() { return UserData().field; }  \
  static void Set##Name(Type value) {              \
    UserData().field = value;                      \
    SaveData();                                    \
  }

#define QUORTOOLS_PROFILE_LIST(Type, Name, field) \
  static std::vector<Type>& Name() { return UserData().field; }

// a + b, held at the int range's ends instead of wrapping: counters stop at the maximum.
constexpr int SaturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

class StaticVariables {
 public:
  // The settings key of the backup of an unreadable profile text.
  static constexpr const char* BACKUP_KEY = "PREF_USER_DATA_BACKUP";

  // Run-time state that is not saved.
  static inline bool isCheckedUpdate = false;     // the version check ran in this run
  static inline bool isRemindOfferLater = false;  // an offer may be reminded after the next interstitial

  // Loads (or creates and saves) the profile now; the app calls it at start-up so that the store
  // holds a profile from the first frame. Every other member loads on first use as well.
  static void EnsureLoaded();
  static bool IsLoaded();
  // Drops the in-memory record; the next use loads it again from the store (as a restart does).
  static void Forget();

  // The in-memory record (live; assigning to it replaces it without saving).
  static QuorTools::UserData& UserData();
  // Replaces the record and saves.
  static void SetUserData(const QuorTools::UserData& data);
  // The stored record, or nothing when the key is missing, empty or unreadable.
  static std::optional<QuorTools::UserData> GetData();
  // Writes the whole record to the store.
  static void SaveData();

  // ---- switches and counters
  QUORTOOLS_PROFILE_VALUE(bool, IsSoundOn, isSoundOn)
  QUORTOOLS_PROFILE_VALUE(bool, IsMusicOn, isMusicOn)
  QUORTOOLS_PROFILE_VALUE(bool, IsVibrationOn, isVibrationOn)
  static std::string CurrentLanguage() { return UserData().currentLanguage; }
  // Stores the language, switches the localisation to it, then saves.
  static void SetCurrentLanguage(const std::string& language);
  QUORTOOLS_PROFILE_VALUE(int, CountGamePlayed, countGamePlayed)
  QUORTOOLS_PROFILE_VALUE(bool, IsCheatNoAd, isCheatNoAds)
  QUORTOOLS_PROFILE_VALUE(bool, IsShowFps, isShowFps)
  QUORTOOLS_PROFILE_VALUE(bool, IsShowDebug, isShowDebug)
  QUORTOOLS_PROFILE_VALUE(bool, IsShowMaxMediationDebug, isShowMediationDebug)
  QUORTOOLS_PROFILE_VALUE(bool, IsRated, isRated)
  QUORTOOLS_PROFILE_VALUE(bool, IsShowRateAtLeastOne, isShowRateAtLeastOne)
  QUORTOOLS_PROFILE_VALUE(int, CurrentIndexShowRate, currentIndexShowRate)
  QUORTOOLS_PROFILE_VALUE(int, CurrentIndexShowRateReview, currentIndexShowRateReview)
  QUORTOOLS_PROFILE_VALUE(bool, IsSpinLuckyWheelAtLeastOne, isSpinLuckyWheelAtLeastOne)
  QUORTOOLS_PROFILE_VALUE(bool, IsAskForPermissionOne, isAskForPermissionOne)
  QUORTOOLS_PROFILE_VALUE(GraphicPreset, CurrentGraphicPreset, currentGraphicPreset)

  // ---- game values
  QUORTOOLS_PROFILE_VALUE(bool, IsFifteenGameTutorialShowed, isFifteenGameTutorialShowed)
  QUORTOOLS_PROFILE_VALUE(bool, IsCutTheButtonsGameTutorialShowed, isCutTheButtonsGameTutorialShowed)
  QUORTOOLS_PROFILE_VALUE(int, NumberOfPlayedGameTrampoline, numberOfPlayedGameTrampoline)
  QUORTOOLS_PROFILE_VALUE(int, NumberOfPlayedGameEggs, numberOfPlayedGameEggs)
  QUORTOOLS_PROFILE_VALUE(int, CurrentBoltPuzzleLevel, currentBoltPuzzleLevel)
  QUORTOOLS_PROFILE_VALUE(int, HighScoreTrampoline, highScoreTrampoline)
  QUORTOOLS_PROFILE_VALUE(int, HighScoreEggs, highScoreEggs)
  QUORTOOLS_PROFILE_VALUE(int, HighScoreCutTheButtons, highScoreCutTheButtons)
  QUORTOOLS_PROFILE_VALUE(int, HighScoreHelicopter, highScoreHelicopter)
  QUORTOOLS_PROFILE_VALUE(int, HighScoreTapJump, highScoreTapJump)
  QUORTOOLS_PROFILE_VALUE(int, HighScoreDinoEggs, highScoreDinoEggs)
  QUORTOOLS_PROFILE_VALUE(int, CurrentCashierLevel, currentCashierLevel)
  QUORTOOLS_PROFILE_VALUE(int, TwistedTangleLevel, twistedTangleLevel)
  QUORTOOLS_PROFILE_VALUE(int, BestScoreHelicopter, bestScoreHelicopter)
  QUORTOOLS_PROFILE_VALUE(int, BestScoreTapJump, bestScoreTapJump)
  QUORTOOLS_PROFILE_VALUE(int, BestScoreSuika, bestScoreSuika)
  QUORTOOLS_PROFILE_VALUE(int, BestScoreMagicTouch, bestScoreMagicTouch)
  QUORTOOLS_PROFILE_VALUE(int, BestScoreFruitCrush, bestScoreFruitCrush)
  QUORTOOLS_PROFILE_VALUE(int, BestScoreDinoRun, bestScoreDinoRun)
  QUORTOOLS_PROFILE_VALUE(int, CurrentCutTheButtonsLevel, currentCutTheButtonsLevel)

  // ---- current choices
  QUORTOOLS_PROFILE_VALUE(PopItFidgetId, CurrentPopItOriginalFidgetId, currentPopItOriginalFidgetId)
  QUORTOOLS_PROFILE_VALUE(PopItFidgetId, CurrentPopItGirlFidgetId, currentPopItGirlFidgetId)
  QUORTOOLS_PROFILE_VALUE(MoneyId, CurrentMoneyId, currentMoneyId)
  QUORTOOLS_PROFILE_VALUE(ColorID, CurrentColorId, currentColorBrushId)
  QUORTOOLS_PROFILE_VALUE(BrushID, CurrentBrushId, currentBrushId)
  QUORTOOLS_PROFILE_VALUE(WeaponID, CurrentDummyWeaponId, currentDummyWeaponId)
  QUORTOOLS_PROFILE_VALUE(GunId, CurrentGunId, currentGunId)
  QUORTOOLS_PROFILE_VALUE(BubbleGunId, CurrentBubbleGunId, currentBubbleGunId)
  QUORTOOLS_PROFILE_VALUE(Wallet_WalletId, WalletCurrentWalletId, walletCurrentWalletId)
  QUORTOOLS_PROFILE_VALUE(Wallet_MoneyId, WalletCurrentMoneyId, walletCurrentMoneyId)
  QUORTOOLS_PROFILE_VALUE(GunSimulatorDataId, GunSimulatorCurrentId, gunSimulatorCurrentId)
  QUORTOOLS_PROFILE_VALUE(FanDataId, FanCurrentId, fanCurrentId)
  QUORTOOLS_PROFILE_VALUE(BunType, CurrentBunType, currentBunType)
  QUORTOOLS_PROFILE_VALUE(DecorBurgerType, CurrentDecorBurgerType, currentBurgerDecorType)
  QUORTOOLS_PROFILE_VALUE(DecorStickerType, CurrentStickerType, currentStickerType)
  QUORTOOLS_PROFILE_VALUE(AnimalDentistId, CurrentAnimalDentistId, currentAnimalDentistId)

  // ---- unlock lists (live) and unlocks (append a record, no duplicate check, then save)
  QUORTOOLS_PROFILE_LIST(PopItUnlockProgress, PopItProgress, popItUnlockProgressList)
  QUORTOOLS_PROFILE_LIST(JigsawUnlockProgress, JigsawProgress, jigsawUnlockProgressList)
  QUORTOOLS_PROFILE_LIST(PremiumGameUnlockProgress, PremiumGameUnlockProgressList, premiumGameUnlockProgressList)
  QUORTOOLS_PROFILE_LIST(MoneyUnlockProgress, MoneyUnlockProgressList, moneyUnlockProgressList)
  QUORTOOLS_PROFILE_LIST(ColorBrushUnlockProgress, ColorBrushUnlockProgressList, colorBrushUnlockProgressList)
  QUORTOOLS_PROFILE_LIST(BrushUnlockProgress, BrushUnlockProgressList, brushUnlockProgressList)
  QUORTOOLS_PROFILE_LIST(DummyWeaponUnlockProgress, DummyWeaponUnlockProgressList, dummyWeaponUnlockProgressList)
  QUORTOOLS_PROFILE_LIST(GunUnlockProgress, GunUnlockProgressList, gunUnlockProgressList)
  QUORTOOLS_PROFILE_LIST(BubbleGunUnlockProgress, BubbleGunUnlockProgressList, bubbleGunUnlockProgressList)
  QUORTOOLS_PROFILE_LIST(WalletWalletUnlockProgress, WalletWalletUnlockProgressList, walletWalletUnlockProgressList)
  QUORTOOLS_PROFILE_LIST(WalletMoneyUnlockProgress, WalletMoneyUnlockProgressList, walletMoneyUnlockProgressList)
  QUORTOOLS_PROFILE_LIST(GunSimulatorUnlockProgress, GunSimulatorUnlockProgressList, gunSimulatorUnlockProgressList)
  QUORTOOLS_PROFILE_LIST(FanUnlockProgress, FanUnlockProgressList, fanUnlockProgressList)
  QUORTOOLS_PROFILE_LIST(BunUnlockProgress, BunUnlockProgressList, bunUnlockProgressList)
  QUORTOOLS_PROFILE_LIST(DecorBurgerUnlockProgress, DecorBurgerUnlockProgressList, decorBurgerUnlockProgressList)
  QUORTOOLS_PROFILE_LIST(StickerUnlockProgress, StickerUnlockProgresses, stickerUnlockProgresses)
  QUORTOOLS_PROFILE_LIST(AnimalDentistUnlockProgress, AnimalDentistUnlockProgressList, animalDentistUnlockProgresses)
  QUORTOOLS_PROFILE_LIST(LuckyWheelRewardProgress, LuckyWheelRewardProgressList, luckyWheelRewardProgressList)
  QUORTOOLS_PROFILE_LIST(BlindContenUnlockProgress, BlindContenUnlockProgressesList, blindContenUnlockProgresses)

  static void UnlockPopIt(PopItFidgetId id);
  static void UnlockJigsaw(JigsawId id);
  static void UnlockMoney(MoneyId id);
  static void UnlockGun(GunId id);
  static void UnlockColor(ColorID id);
  static void UnlockBrush(BrushID id);
  static void UnlockWeapon(WeaponID id);
  static void WalletUnlockMoney(Wallet_MoneyId id);
  static void WalletUnlockWallet(Wallet_WalletId id);
  static void UnlockBubbleGun(BubbleGunId id);
  static void UnlockGunSimulator(GunSimulatorDataId id);
  static void UnlockFan(FanDataId id);
  static void UnlockBun(BunType id);
  static void UnlockDecorBurger(DecorBurgerType id);
  static void UnlockSticker(DecorStickerType id);
  static void UnlockAnimalDentist(AnimalDentistId id);
  static void UnlockLuckyWheelReward(LuckyWheelRewardId id);
  static void AddBlindContenUnlockProgressesList(BlindBoxID id);

  // ---- premium games
  QUORTOOLS_PROFILE_VALUE(int, UnlockedPremiumGameCount, unlockedPremiumGameCount)
  // Appends the record and raises UnlockedPremiumGameCount by 1, also for a game that was
  // already unlocked.
  static void UnlockPremiumMiniGame(MiniGameId id);
  static bool IsPremiumGameUnlocked(MiniGameId id);

  // ---- favourites, in the order added
  static std::vector<MiniGameId>& FavoriteMiniGames() { return UserData().favoriteMiniGameList; }
  static void AddGameToFavorite(MiniGameId id);       // no duplicate check
  static void RemoveGameFromFavorite(MiniGameId id);  // the first occurrence; saves in every case
  static bool IsFavoriteGame(MiniGameId id);

  // ---- dates, kept as "MM/dd/yyyy HH:mm:ss" text (a text that does not read gives the smallest
  // date and a warning)
  static DateTime FirstTimeOpenGame();
  static void SetFirstTimeOpenGame(const DateTime& value);
  static DateTime FirstTimeSpinLuckyWheel();
  static void SetFirstTimeSpinLuckyWheel(const DateTime& value);
  static DateTime TimeFreeBoxInShop();
  static void SetTimeFreeBoxInShop(const DateTime& value);
  static DateTime TimeFreeBoxDay();
  static void SetTimeFreeBoxDay(const DateTime& value);
  static DateTime LastOnlineTime();
  static void SetLastOnlineTime(const DateTime& value);

  // ---- blind boxes
  static int CountTurnOpenBox() { return UserData().countTurnOpenBox; }
  // Stores the count, tells the bus (key 12, no payload), then saves; the save also happens
  // when a listener throws (the error then goes on to the caller).
  static void SetCountTurnOpenBox(int value);
  // The live list of doll numbers collected in series 0 to 15; null for any other id.
  static std::vector<int>* GetBlindItemUsedList(BlindBoxID id);
  // Appends the doll number to the series' list and saves (an id outside 0 to 15 only saves).
  static void UnlockBlindItem(BlindBoxID id, int index);

  // ---- task progress
  // The task's live record, created (progress 0, levelTask 0) and saved when missing. The
  // reference stays valid until that record itself is removed.
  static TaskBlindBoxProgress& GetTaskBlindBoxProgress(TaskID id);
  // Adds both increments to the task's record (created when missing), then saves.
  static void SetTaskBlindBoxProgress(TaskID id, int progress, int levelTask);
  // Removes the task's first record and saves; nothing (no save) when it has none.
  static void RemovelTaskBlindBoxProgress(TaskID id);

 private:
  static void SetDate(std::string& field, const DateTime& value);
  static DateTime ReadDate(const std::string& text);
};

#undef QUORTOOLS_PROFILE_VALUE
#undef QUORTOOLS_PROFILE_LIST

}  // namespace QuorTools
