#pragma once
// The small records the saved profile keeps in lists: one unlock record type per unlockable
// family, each holding one id (in the profile's JSON the object {"id": number}), and the
// progress of a blind-box task ({"id", "progress", "levelTask"}, in that order).
//
// Appending never checks for duplicates; an item counts as unlocked when any record of its
// family's list has its id, so a repeated unlock behaves like one.

#include <string>

#include "toolkit/enum_names.h"
#include "toolkit/game_ids.h"

namespace QuorTools {

// The record's text is the name of its id, or the id's number when the value has no name.
#define QUORTOOLS_UNLOCK_RECORD(Name, IdType)                                        \
  struct Name {                                                                      \
    using Id = IdType;                                                               \
    IdType id{};                                                                     \
    std::string ToString() const { return EnumName(id); }                            \
    friend bool operator==(const Name&, const Name&) = default;                      \
  }

QUORTOOLS_UNLOCK_RECORD(PopItUnlockProgress, PopItFidgetId);
QUORTOOLS_UNLOCK_RECORD(JigsawUnlockProgress, JigsawId);
QUORTOOLS_UNLOCK_RECORD(PremiumGameUnlockProgress, MiniGameId);
QUORTOOLS_UNLOCK_RECORD(MoneyUnlockProgress, MoneyId);
QUORTOOLS_UNLOCK_RECORD(ColorBrushUnlockProgress, ColorID);
QUORTOOLS_UNLOCK_RECORD(BrushUnlockProgress, BrushID);
QUORTOOLS_UNLOCK_RECORD(DummyWeaponUnlockProgress, WeaponID);
QUORTOOLS_UNLOCK_RECORD(WalletMoneyUnlockProgress, Wallet_MoneyId);
QUORTOOLS_UNLOCK_RECORD(WalletWalletUnlockProgress, Wallet_WalletId);
QUORTOOLS_UNLOCK_RECORD(GunSimulatorUnlockProgress, GunSimulatorDataId);
QUORTOOLS_UNLOCK_RECORD(BubbleGunUnlockProgress, BubbleGunId);
QUORTOOLS_UNLOCK_RECORD(FanUnlockProgress, FanDataId);
QUORTOOLS_UNLOCK_RECORD(GunUnlockProgress, GunId);
QUORTOOLS_UNLOCK_RECORD(AnimalDentistUnlockProgress, AnimalDentistId);
QUORTOOLS_UNLOCK_RECORD(LuckyWheelRewardProgress, LuckyWheelRewardId);
QUORTOOLS_UNLOCK_RECORD(BlindContenUnlockProgress, BlindBoxID);
QUORTOOLS_UNLOCK_RECORD(BunUnlockProgress, BunType);
QUORTOOLS_UNLOCK_RECORD(DecorBurgerUnlockProgress, DecorBurgerType);
QUORTOOLS_UNLOCK_RECORD(StickerUnlockProgress, DecorStickerType);

#undef QUORTOOLS_UNLOCK_RECORD

// Progress of one daily task or achievement. levelTask: for a daily task 0 while unclaimed and
// above 0 once claimed; for an achievement the number of levels already claimed.
struct TaskBlindBoxProgress {
  TaskID id{};
  int progress = 0;
  int levelTask = 0;
  // "OpenXBoxes : 3 : 0"
  std::string ToString() const {
    return EnumName(id) + " : " + std::to_string(progress) + " : " + std::to_string(levelTask);
  }
  friend bool operator==(const TaskBlindBoxProgress&, const TaskBlindBoxProgress&) = default;
};

// Whether any record of the list has the id.
template <class List, class Id>
bool HasRecordWithId(const List& list, Id id) {
  for (const auto& record : list) {
    if (record.id == id) return true;
  }
  return false;
}

}  // namespace QuorTools
