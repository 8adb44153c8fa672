// Every constant of the strings table, by name and value, byte for byte.

#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "toolkit/strings_safe_access.h"

namespace {

using QuorTools::StringsSafeAccess;

// Compares constants of the strings table with literal copies of their text. The ROW macro turns
// one constant into a Row with its spelled name, its current value and the expected text; the test
// gathers the rows in an array, checks their number, then walks them to compare the texts and
// refuse a repeated name. Changing the text of a listed constant therefore means changing its row
// as well, or the test fails with that constant's name in the message.
struct Row {
  // Comes from the preprocessor's spelling of the constant, so it can't drift from the constant
  // that value was read from. It labels failures and is the key for the duplicate check.
  const char* name;
  const char* value;
  // A separate literal, not derived from the constant or its name. If it were built from
  // StringsSafeAccess, the comparison would hold for whatever the table contains.
  const char* expected;
};

// #constant makes a string of the argument and StringsSafeAccess::constant reads the member, so
// both come from one token: ROW(TAG_TRAP, "Trap") becomes Row{"TAG_TRAP",
// StringsSafeAccess::TAG_TRAP, "Trap"}. A constant that is renamed or removed from the table stops
// the build here instead of failing at run time.
#define ROW(constant, text) Row{#constant, StringsSafeAccess::constant, text}

TEST(StringsSafeAccessTest, EveryConstant) {
  // The text can't be worked out from the name, so each row spells it in full. Prefix case varies:
  // INTER_REPLAY is "INTER_Replay" but INTER_GAME_OVER is "Inter_GameOver". Other texts drop the
  // prefix, as TAG_BRICK with "Brick" and MATERIAL_COLOR with "_Color". Edit a row only together
  // with its constant, letter for letter. The array has no written size, so the compiler counts
  // the rows.
  const Row rows[] = {
      ROW(PREF_USER_DATA, "PREF_USER_DATA"),
      ROW(INTER_BACK_HOME, "Inter_BackHome"),
      ROW(INTER_RELOAD_GAME, "Inter_ReloadGame"),
      ROW(INTER_START_MINIGAME, "Inter_StartMiniGame"),
      ROW(REWARD_, "REWARD_"),
      ROW(REWARD_CLICK_SUGGEST_TAPMATCH, "REWARD_ClickSuggestTapMatch"),
      ROW(REWARD_UNLOCK_, "REWARD_UNLOCK_"),
      ROW(MAIN_HOME_POPUP, "Main_Home_Popup"),
      ROW(INTER_END_ROUD_FIFTEENGAME, "Inter_EndRoundFifteenGame"),
      ROW(INTER_END_ROUD_JIGSAW, "Inter_EndRoundJigsaw"),
      ROW(INTER_END_ROUD_MEMORY, "Inter_EndRoundMemory"),
      ROW(INTER_END_ROUD_SHAPESLOT, "Inter_EndRoundShapeSlot"),
      ROW(INTER_POPIT_FIVE_FLIPS, "Inter_PopIt5Flips"),
      ROW(INTER_BREAKING_BALL_FIVE_RESET, "Inter_BreakingBallFiveReset"),
      ROW(INTER_HAMMER_FIFTY_HIT, "Inter_HammerFiftyHit"),
      ROW(INTER_ZIPPER_TWENTY_PULL, "Inter_ZipperTwentyPull"),
      ROW(INTER_END_ROUD_HANOITOWER, "Inter_EndRoundHanoiTower"),
      ROW(INTER_REACH_KILL_SNOWMAN, "Inter_ReachKillSnowMan"),
      ROW(INTER_FINISH_BAKECOOKIE, "Inter_FinishBakeCookie"),
      ROW(INTER_REACH_BOWLING_SCORE, "Inter_ReachBowlingScore"),
      ROW(INTER_BOPPLE_FIVE_FLIPS, "Inter_Bopple5Flips"),
      ROW(INTER_REACH_KINETIC_SAND_SCORE, "Inter_ReachKineticSandScore"),
      ROW(INTER_REACH_BUBBLE_WRAP_SCORE, "Inter_ReachBubbleWrapScore"),
      ROW(INTER_REACH_CUT_VEGETABLE_SCORE, "Inter_ReachCutVegetableScore"),
      ROW(INTER_REACH_CUT_SOAP_SCORE, "Inter_ReachCutSoapScore"),
      ROW(INTER_REACH_SPAWN_GEM_SCORE, "Inter_ReachSpawnGemScore"),
      ROW(INTER_REACH_BUTTON2_SCORE, "Inter_ReachButton2Score"),
      ROW(INTER_REACH_MONEY_GUN_SCORE, "Inter_ReachMoneyGunScore"),
      ROW(INTER_REACH_CHOP_CANDY_SCORE, "Inter_ReachChopCandyScore"),
      ROW(INTER_REACH_STONE_SKIPPING_SCORE, "Inter_ReachStoneSkippingScore"),
      ROW(INTER_REACH_SOCCER_2_SCORE, "Inter_ReachSoccer2Score"),
      ROW(INTER_REACH_TICTACTOE_ROUND, "Inter_ReachTicTacToeRound"),
      ROW(INTER_WIN_0HH1, "Inter_Win0hh1"),
      ROW(INTER_WIN_ArrangePencil, "Inter_WinArrangePencil"),
      ROW(INTER_REACH_TAP_BUBBLE_SCORE, "Inter_ReachTapBubbleScore"),
      ROW(INTER_REACH_SHAKE_BALL_TIME, "Inter_ReachShakeBallScore"),
      ROW(INTER_REACH_WHACK_MOLE_SCORE, "Inter_ReachWhackMoleScore"),
      ROW(INTER_REACH_CROCODILE_ROUND, "Inter_ReachCrocodileRound"),
      ROW(INTER_PRESSED_BUTTON_REPLAY_SOSCHESS, "Inter_PressedButtonReplaySOSChess"),
      ROW(INTER_PRESSED_BUTTON_REPLAY_ANIMALSCHESS, "Inter_PressedButtonReplayAnimalsChess"),
      ROW(INTER_SNAKE_AND_LADDER_END_ROUND, "Inter_SnakeAndLadderEndRound"),
      ROW(INTER_BOLT_PUZZLE_WIN_GAME, "Inter_BoltPuzzleWinGame"),
      ROW(INTER_REACH_PINGPONG_SCORE, "Inter_ReachPingPongScore"),
      ROW(INTER_REACH_PINBALL_SCORE, "Inter_ReachPinBallScore"),
      ROW(INTER_WIN_RUBICK, "Inter_WinRubick"),
      ROW(INTER_RESET_2048, "Inter_Reset2048"),
      ROW(INTER_RESET_0HH1, "Inter_Reset0HH1"),
      ROW(INTER_RESET_SQUIDGGAME, "Inter_Reset0HH1"),
      ROW(INTER_REACH2000POINT_2048, "Inter_ReachScore2048"),
      ROW(INTER_END_ROUND_WATERMELONSEEDS, "Inter_EndRoundWatermelonSeeds"),
      ROW(INTER_WIN_BILLIARD, "Inter_WinBilliard"),
      ROW(INTER_END_ROUND_PIRATE, "Inter_EndRoundPirate"),
      ROW(INTER_END_ROUND_COLORWHEEL, "Inter_EndRoundColorWheel"),
      ROW(INTER_NEXT_LEVEL_TAPMATCH, "Inter_NextLevelTapMatch"),
      ROW(INTER_REACH_20_ARROWS_ARCHERY, "Inter_ReachArrowScore"),
      ROW(INTER_REACH_DINOEGGS_SCORE, "Inter_ReachDinoEggsScore"),
      ROW(INTER_REACH_CRACKSCREEN_ROUND, "Inter_ReachCrackScreen_Round"),
      ROW(INTER_REACH_5_VEGETABLE, "Inter_ReachVegetableScore"),
      ROW(INTER_REACH_SNAKEGAME_ROUND, "Inter_ReachSnakeGameRound"),
      ROW(INTER_REACH_PRESSSAND_ROUND, "Inter_ReachPressSandRound"),
      ROW(INTER_REACH_TIME_LITMIT, "Inter_ReachTimeLimit"),
      ROW(INTER_END_ROUND_WOODBLOCK, "Inter_EndRoundWoodBlock"),
      ROW(INTER_REACH_PENCILSHARPENER_ROUND, "Inter_ReachPencilShaerpenerRound"),
      ROW(INTER_END_ROUND_COLORWAR, "Inter_EndRoundColorWar"),
      ROW(INTER_RESET_COLORWAR, "Inter_ResetColorWar"),
      ROW(INTER_END_ROUND_DOTSANDBOXES, "Inter_EndRoundDotAndBoxes"),
      ROW(INTER_END_ROUND_DOTSANDBOXES_RESETSOON, "Inter_EndRoundDotAndBoxes_ResetSoon"),
      ROW(INTER_END_ROUND_BUILDWALL, "Inter_EndRoundBuildWall"),
      ROW(INTER_END_ROUND_WHACKTHEDUMMY, "Inter_EndRoundWhackTheDummy"),
      ROW(INTER_REACH_TICTACTOE2_ROUND, "Inter_ReachTicTacToe2Round"),
      ROW(INTER_PRESSED_BUTTON_RESET_TICTACTOE2, "Inter_PressedButtonResetTictactoe2"),
      ROW(INTER_REACH_MEMORYSOUNDGAME_ROUND, "Inter_ReachMemorySoundRound"),
      ROW(INTER_END_ROUND_TRAMPOLINE, "Inter_EndRoundTrampoline"),
      ROW(INTER_END_ROUND_SQUIDGAME, "Inter_EndRoundSquidGame"),
      ROW(INTER_END_GAME_ANIMALS_CHESS, "Inter_EndGameAnimalChess"),
      ROW(INTER_END_GAME_SOS_CHESS, "Inter_EndGameSosChess"),
      ROW(INTER_END_ROUND_DESTROYGLASS, "Inter_EndRoundDestroyGlass"),
      ROW(INTER_END_ROUND_CUPBALL, "Inter_EndRoundCupBall"),
      ROW(INTER_END_ROUND_HEARTLETTER, "Inter_EndRoundHeartLetter"),
      ROW(INTER_END_ROUND_BEAT14, "Inter_EndRoundBeat14"),
      ROW(INTER_END_ROUND_BEAT14_PASS3000, "Inter_EndRoundBeat14_Pass3000"),
      ROW(INTER_END_ROUND_LAWNMOWER, "Inter_EndRoundLawnMower"),
      ROW(INTER_REACH_3_NUMBEROFPLAYS, "Inter_Reach3NumOfPlays"),
      ROW(INTER_END_ROUND_SNOWBLOWER, "Inter_EndRoundSlowblower"),
      ROW(INTER_REPLAY_ROUND_SNOWBLOWER, "Inter_ReplayRoundSlowblower"),
      ROW(INTER_END_ROUND_VACUUMCLEANER, "Inter_EndRoundVacuumCleaner"),
      ROW(INTER_REPLAY_ROUND_VACUUMCLEANER, "Inter_ReplayRoundVacuumCleaner"),
      ROW(REWARD_BEAT14_BOMB, "Reward_Beat14Bomb"),
      ROW(REWARD_BEAT14_UNDO, "Reward_Beat14Undo"),
      ROW(INTER_REACH_COLORCONNECTGAME_ROUND, "Inter_ReachColorConnectEndRound"),
      ROW(INTER_END_ROUND_DESTROYRUBY, "Inter_EndRoundDestroyRuby"),
      ROW(INTER_END_ROUND_DICEBATTLE, "Inter_EndRoundDiceBattle"),
      ROW(INTER_END_ROUND_DICEBATTLE_RESETSOON, "Inter_EndRoundDiceBattle_ResetSoon"),
      ROW(INTER_FINISH_LEVEL_WORDS_SEARCH, "Inter_FinishLevelWordSearch"),
      ROW(INTER_REACH_10_CAKESORT, "Inter_Reach10CakeSort"),
      ROW(INTER_REACH_20_MONEY, "Inter_Reach20Money"),
      ROW(INTER_PLAY_2_LEVELCASHIER, "INTER_Play2Levelcashier"),
      ROW(REWARD_CLICK_SUGGEST_WORDSEARCH, "Reward_SuggestWordSearch"),
      ROW(REWARD_COLORCONNECTGAME_HINT, "Reward_ColorConnectHint"),
      ROW(INTER_SOCCER1_REACH_SCORE, "Inter_Soccer1ReachScore"),
      ROW(INTER_BEAN_REACH_SCORE, "Inter_BeanReachScore"),
      ROW(INTER_HEART_FINISH, "Inter_HeartFinish"),
      ROW(INTER_DART_REACH_SCORE, "Inter_DartReachScore"),
      ROW(INTER_PIGGYBANK_REACH_SCORE, "Inter_PiggyBankReachScore"),
      ROW(INTER_RESET_BOLT_PUZZLE, "Inter_ResetBoltPuzzle"),
      ROW(INTER_COMPLETE_BENTO, "Inter_CompleteBento"),
      ROW(INTER_COMPLETE_CHRISTMAS_TREE, "Inter_CompleteChristmasTree"),
      ROW(INTER_REACH_DICE_TURN, "Inter_ReachDiceTurn"),
      ROW(INTER_FINISH_SCREW_GAME, "Inter_FinishScrewGame"),
      ROW(INTER_FINISH_HAMMER_GAME, "Inter_FinishHammerGame"),
      ROW(INTER_REACH_GYRO_SCORE, "Inter_ReachGyroScore"),
      ROW(INTER_REACH_BASKETBALL_SCORE, "Inter_ReachBasketballScore"),
      ROW(INTER_REACH_GOLF_SCORE, "Inter_ReachGolfScore"),
      ROW(INTER_REACH_COMPUTER_SCORE, "Inter_ReachComputerScore"),
      ROW(INTER_REACH_ARRANGEPENCIL_ROUND, "Inter_ReachArrangePencilRound"),
      ROW(INTER_RESET_UNBLOCKME, "Inter_ResetUnblockMe"),
      ROW(INTER_FINISH_UNBLOCKME, "Inter_FinishUnblockMe"),
      ROW(INTER_RESET_CUTTHEBUTTONS, "Inter_ResetCutTheButtons"),
      ROW(INTER_FINISH_CUTTHEBUTTONS, "Inter_FinishCutTheButtons"),
      ROW(INTER_LOSE_GAME_FAVO, "Inter_LoseGameFavo"),
      ROW(MATERIAL_EMMISSION, "_Emission"),
      ROW(MATERIAL_COLOR, "_Color"),
      ROW(MATERIAL_MSAO, "_MSAO"),
      ROW(MATERIAL_SMOOTHNESS, "_Smoothness"),
      ROW(MATERIAL_BASE_COLOR, "_BaseColor"),
      ROW(TAG_PLANE, "Plane"),
      ROW(TAG_GOLFBALL, "GolfBall"),
      ROW(Tag_HIDEBLOCK, "HiddenBlock"),
      ROW(TAG_BRICK, "Brick"),
      ROW(Tag_Slot, "Slot"),
      ROW(TAG_TRAP, "Trap"),
      ROW(INTER_END_ROUND_TWENTY_3000, "Inter_EndRoundTwenty_3000"),
      ROW(INTER_END_ROUND_TWENTY, "Inter_EndRoundTwenty"),
      ROW(INTER_END_ROUD_TWISTED_TANGLE, "Inter_EndRoundTwistedTangle"),
      ROW(INTER_RESET_TWISTED_TANGLE, "Inter_ResetTwistedTangle"),
      ROW(INTER_REACH_SPONGEGAME_ROUND, "Inter_ReachSpongeGameRound"),
      ROW(INTER_REACH_WINDOWCLEANER_ROUND, "Inter_ReachWindowCleanerRound"),
      ROW(INTER_END_GAME_1PLAYER, "Inter_EndGame1Player"),
      ROW(INTER_WIN_GAME_MODE_BOT, "Inter_WinGameModeBot"),
      ROW(INTER_WIN_GAME_MODE_2PLAYER, "Inter_WinGameMode2Player"),
      ROW(REWARD_NEXT_LEVEL, "REWARD_NextLevel"),
      ROW(INTER_REPLAY, "INTER_Replay"),
      ROW(INTER_BURGER_DECOR, "Inter_BurgerDecor"),
      ROW(INTER_GAME_OVER, "Inter_GameOver"),
      ROW(INTER_NEXT_LEVEL, "Inter_NextLevel"),
  };
  // The loop sees only the rows, so this count is what notices a deleted one: with one row fewer
  // the size is 144 and the check fails. A new constant needs a row of its own and this number
  // raised by one.
  EXPECT_EQ(std::size(rows), 145u);
  // Holds std::string and not const char*, because a set of pointers would order them by address
  // and could miss two equal names. Names are collected and not values, since two constants may
  // share one text.
  std::set<std::string> names;
  for (const Row& r : rows) {
    // Adds the constant's name to a failure of either check below; without it a text mismatch
    // would not say which row it came from. It ends with the iteration, so names do not pile up.
    SCOPED_TRACE(r.name);
    // Compares characters, where EXPECT_EQ on two const char* would compare addresses. Case
    // counts, so "Inter_Win0hh1" would not match "Inter_Win0HH1". A null value is reported as a
    // mismatch with the literal and not dereferenced.
    EXPECT_STREQ(r.value, r.expected);
    // insert returns a pair whose second is false when the name is already there. Together with
    // the count above this means 145 different constants: pasting one row over another would leave
    // the size at 145 but fail here.
    EXPECT_TRUE(names.insert(r.name).second);
  }
  // Two names carry the same text, "Inter_Reset0HH1". Each row already checks its side against its
  // own literal; this line states the equality itself, so editing one constant and its row alone
  // still fails.
  EXPECT_STREQ(StringsSafeAccess::INTER_RESET_0HH1, StringsSafeAccess::INTER_RESET_SQUIDGGAME);
}

}  // namespace
