#pragma once
// The saved player profile: one record, stored as one JSON text under "PREF_USER_DATA".
//
// The stored text is one JSON object without white space, members in the order of the fields
// below: bools as true/false, ints and every enumeration as the decimal number, strings and
// dates as JSON strings (dates in the form "MM/dd/yyyy HH:mm:ss"), unlock records as {"id":n},
// task records as {"id":n,"progress":n,"levelTask":n}, lists as arrays in list order.
// Reading matches keys by name and ignores unknown keys. A field whose key is missing keeps the
// value it had, except the language and the graphics preset, which take a new profile's value
// (asked for only then): reading over a plain UserData{} gives a new profile's defaults for what
// the text lacks, without asking the device when the text is complete. A member that is there
// but does not fit (wrong type, a number out of range or with a fraction, or a text far larger
// than any real value, over 1 MB) is reported and read as if missing; a list keeps the items
// that fit.

#include <array>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/game_ids.h"
#include "toolkit/records.h"

namespace QuorTools {

struct UserData {
  static constexpr int BlindBoxSeriesCount = 16;
  static constexpr const char* DefaultDate = "01/01/0001 00:00:00";

  bool isSoundOn = true;
  bool isMusicOn = true;
  bool isVibrationOn = true;
  std::string currentLanguage;  // CreateNew: the localisation's current language
  int countGamePlayed = 0;
  bool isCheatNoAds = false;
  bool isShowFps = false;
  bool isShowDebug = false;
  bool isShowMediationDebug = false;
  bool isRated = false;
  bool isShowRateAtLeastOne = false;
  int currentIndexShowRate = 0;
  std::vector<PopItUnlockProgress> popItUnlockProgressList;
  PopItFidgetId currentPopItOriginalFidgetId = PopItFidgetId::toyRoundYellow;
  PopItFidgetId currentPopItGirlFidgetId = PopItFidgetId::toyUnicon;
  std::vector<JigsawUnlockProgress> jigsawUnlockProgressList;
  bool isFifteenGameTutorialShowed = false;
  bool isCutTheButtonsGameTutorialShowed = false;
  std::vector<MiniGameId> favoriteMiniGameList;
  std::vector<PremiumGameUnlockProgress> premiumGameUnlockProgressList;
  int unlockedPremiumGameCount = 0;
  std::vector<MoneyUnlockProgress> moneyUnlockProgressList;
  MoneyId currentMoneyId = MoneyId::US;
  std::vector<ColorBrushUnlockProgress> colorBrushUnlockProgressList;
  ColorID currentColorBrushId = ColorID::Red;
  std::vector<BrushUnlockProgress> brushUnlockProgressList;
  BrushID currentBrushId = BrushID::LargeBrush;
  std::vector<DummyWeaponUnlockProgress> dummyWeaponUnlockProgressList;
  WeaponID currentDummyWeaponId = WeaponID::BoxingGloves;
  std::vector<GunUnlockProgress> gunUnlockProgressList;
  GunId currentGunId = GunId::Default;
  std::vector<BubbleGunUnlockProgress> bubbleGunUnlockProgressList;
  BubbleGunId currentBubbleGunId = BubbleGunId::Gun1;
  std::vector<WalletWalletUnlockProgress> walletWalletUnlockProgressList;
  Wallet_WalletId walletCurrentWalletId = Wallet_WalletId::Default;
  std::vector<WalletMoneyUnlockProgress> walletMoneyUnlockProgressList;
  Wallet_MoneyId walletCurrentMoneyId = Wallet_MoneyId::US;
  std::vector<GunSimulatorUnlockProgress> gunSimulatorUnlockProgressList;
  GunSimulatorDataId gunSimulatorCurrentId = GunSimulatorDataId::Gun_1911;
  std::vector<FanUnlockProgress> fanUnlockProgressList;
  FanDataId fanCurrentId = FanDataId::Mascot;
  int numberOfPlayedGameTrampoline = 0;
  int numberOfPlayedGameEggs = 0;
  std::vector<BunUnlockProgress> bunUnlockProgressList;
  BunType currentBunType = BunType::BunType_00;
  std::vector<DecorBurgerUnlockProgress> decorBurgerUnlockProgressList;
  DecorBurgerType currentBurgerDecorType = DecorBurgerType::DecorBurgerType_00;
  std::vector<StickerUnlockProgress> stickerUnlockProgresses;
  DecorStickerType currentStickerType = DecorStickerType::DecorStickerType_00;
  int currentIndexShowRateReview = 0;
  int currentBoltPuzzleLevel = 1;
  int highScoreTrampoline = 0;
  int highScoreEggs = 0;
  int highScoreCutTheButtons = 0;
  int highScoreHelicopter = 0;
  int highScoreTapJump = 0;
  int highScoreDinoEggs = 0;
  int currentCashierLevel = 0;
  std::vector<AnimalDentistUnlockProgress> animalDentistUnlockProgresses;
  AnimalDentistId currentAnimalDentistId = AnimalDentistId::Crocodile;
  bool isSpinLuckyWheelAtLeastOne = false;
  std::vector<LuckyWheelRewardProgress> luckyWheelRewardProgressList;
  int twistedTangleLevel = 1;
  bool isAskForPermissionOne = false;
  std::string firstTimeOpenGame = DefaultDate;
  std::string firstTimeSpinLuckyWheel = DefaultDate;
  int bestScoreHelicopter = 0;
  int bestScoreTapJump = 0;
  int bestScoreSuika = 0;
  int bestScoreMagicTouch = 0;
  int bestScoreFruitCrush = 0;
  int bestScoreDinoRun = 0;
  int countTurnOpenBox = 3;
  std::string timeFreeBoxInShop = DefaultDate;
  std::string timeFreeBoxDay = DefaultDate;
  std::string lastOnlineTime = DefaultDate;
  std::vector<BlindContenUnlockProgress> blindContenUnlockProgresses;
  // Stored as "blindItemSeries0UsedList" ... "blindItemSeries15UsedList": the doll numbers
  // already collected in each series.
  std::array<std::vector<int>, BlindBoxSeriesCount> blindItemSeriesUsedLists;
  // A list whose records stay where they are while other records come and go, so the record
  // StaticVariables::GetTaskBlindBoxProgress hands out stays valid until it is itself removed.
  std::list<TaskBlindBoxProgress> taskBlindBoxProgressList;
  int currentCutTheButtonsLevel = 1;
  GraphicPreset currentGraphicPreset = GraphicPreset::High;  // CreateNew: Low on a weak device

  // A new profile: the fixed defaults above, the localisation's current language, and the
  // graphics preset Low on a weak device (which asks the device and writes its log line).
  static UserData CreateNew();

  friend bool operator==(const UserData&, const UserData&) = default;
};

std::string ToJsonText(const UserData& data);
// False (and `out` unchanged) when the text is not a JSON object. The names of the members that
// did not fit go to `unfit`.
bool FromJsonText(std::string_view text, UserData& out, std::vector<std::string>& unfit);
bool FromJsonText(std::string_view text, UserData& out);

}  // namespace QuorTools
