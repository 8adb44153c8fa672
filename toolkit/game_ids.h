/*
 * Gives each id a fixed integer and a fixed text. The first half declares enums stored as int; the
 * second half specialises EnumTable once per enum, pairing each enumerator with its name, on top
 * of the EnumTable and EnumEntry templates expected from enum_names.h. The two halves are written
 * out by hand, so a new id needs both an enumerator and a table entry. Numbers and texts are
 * separate contracts: renumbering changes what a saved profile means, while editing a string
 * changes the text that goes out.
 */
#pragma once
// The item and game ids that the saved profile stores, with their name tables. The numbers are
// what the profile saves; the names are wire text (ad placements, record texts).

#include "toolkit/enum_names.h"

namespace QuorTools {

// Every mini-game. The numbers are saved in the profile, sent to the logger and used as
// keys of the remote hot list, so they are fixed (and not contiguous).
enum class MiniGameId : int {
  // The numbers run without a gap from 0 to 66, then from 116 to 125, then 144 and 145. A loop
  // from 0 to the largest value would therefore pass through numbers that belong to no game; walk
  // the table's entries instead.
  None = 0, Bento = 1, Jigsaw = 2, LampButton = 3, FifteenPuzzle = 4, Heart = 5, ComputerGame = 6,
  Piano = 7, SnowMan = 8, KineticSand = 9, PopItGirl = 10, BubbleWrap = 11, CutSoap = 12,
  SpawnGem = 13, MoneyGun = 14, Slime2 = 15, ChopCandy = 16, TicTacToe = 17,
  CrocodileDentist = 18, TypeWriter = 19, Rubik = 20, WaterRing = 21, BuildWall = 22,
  BreakGlass = 23, BlockPuzzle = 24, PopItOriginal = 25, BoltPuzzle = 26, TwistedTangle = 27,
  PenaltyKick = 28, PullTheRope = 29, TaxiRace = 30, RockPaperScissors = 31, MathQuiz = 32,
  Sumo = 33, Hockey = 34, BoneWar = 35, Trampoline = 36, Helicopter = 37, TapJump = 38, Eggs = 39,
  Sponge = 40, Nails = 41, KeyBoards = 42, WindowCleaner = 43, CutTheButtons = 44, BubbleGun = 45,
  FingerRings = 46, Wallet = 47, HairyNoses = 48, DinoEggs = 49, BlindBox = 50, GunSimulator = 51,
  Hypnotable = 52, CrackScreen = 53, BoxTissues = 54, WhackTheDummy = 55, ClawMachine = 56,
  Cashier = 57, BookSort = 58, WatermelonSeeds = 59, BallonPump = 60, HitTheNails = 61,
  KillTheCockroaches = 62, Suika = 63, FindTheNumber = 64, DuckHunt = 65, PopitMusic = 66,
  // The jump from 66 to 116 is part of the stored format. Closing it would make a saved 116 stop
  // meaning CoinSlide, so new games should take unused numbers and leave these alone.
  CoinSlide = 116, NewTon = 117, Drum = 118, VacuumCleaner = 119, LawnMower = 120,
  SnowBlower = 121, MusicBox = 122, BurgerDecor = 123, MagicTouch = 124, FruitCrush = 125,
  T_RexRun = 144, MiniFan = 145,
};

// Graphics quality; the number is also the engine's quality level.
enum class GraphicPreset : int {
  // Because the value doubles as the engine's level, reordering these would change the rendering
  // setting as well as the saved choice.
  None = 0, Low = 1, High = 2,
};

// The pop-it toys (the mixed case belongs to the names).
enum class PopItFidgetId : int {
  // Numbered families follow a fixed offset: ToyCharacterN is N + 14 (ToyCharacter13 is 27),
  // ToyRobotN is N + 27, ToyGirlN is N + 30 and ToyHalloweenN is N + 60. The plain shapes are
  // split: one colour each of round, octagon and heart sits at 1 to 3, and their other four
  // colours start at 37. Arithmetic on shape and colour therefore does not work across the whole
  // enum.
  None = 0, toyRoundYellow = 1, toyOctagonGreen = 2, toyHeartPurple = 3, toyUnicon = 4,
  toyMascot = 5, toyCupcake = 6, toyPine = 7, toyPine2 = 8, toyHeart2 = 9, toyOctagon2 = 10,
  toyRound2 = 11, ToySanta = 12, ToyTree = 13, ToyLeaf = 14, ToyCharacter1 = 15,
  ToyCharacter2 = 16, ToyCharacter3 = 17, ToyCharacter4 = 18, ToyCharacter5 = 19,
  ToyCharacter6 = 20, ToyCharacter7 = 21, ToyCharacter8 = 22, ToyCharacter9 = 23,
  ToyCharacter10 = 24, ToyCharacter11 = 25, ToyCharacter12 = 26, ToyCharacter13 = 27,
  ToyRobot1 = 28, ToyRobot2 = 29, ToyRobot3 = 30, ToyGirl1 = 31, ToyGirl2 = 32, ToyGirl3 = 33,
  ToyGirl4 = 34, ToyGirl5 = 35, ToyGirl6 = 36, toyRoundGreen = 37, toyRoundPurple = 38,
  toyRoundPink = 39, toyRoundBlue = 40, toyOctagonYellow = 41, toyOctagonPurple = 42,
  toyOctagonPink = 43, ToyOctagonBlue = 44, toyHeartYellow = 45, toyHeartGreen = 46,
  toyHeartPink = 47, ToyHeartBlue = 48, toySquareYellow = 49, toySquareGreen = 50,
  toySquarePurple = 51, ToySquarePink = 52, ToySquareBlue = 53, toyTriangleYellow = 54,
  toyTriangleGreen = 55, toyTrianglePurple = 56, toyTrianglePink = 57, ToyTriangleBlue = 58,
  ToyDinosaur = 59, ToyBunny = 60, ToyHalloween1 = 61, ToyHalloween2 = 62, ToyHalloween3 = 63,
  ToyHalloween4 = 64, ToyHalloween5 = 65,
};

// The animals of the dentist toy.
enum class AnimalDentistId : int {
  // Here None is 0, so a zero-initialised field means no animal.
  None = 0, Crocodile = 1, Dog = 2, Shark = 3,
};

// The nail-painting brushes.
enum class BrushID : int {
  // None is 3, not 0. A field that is merely zero-initialised means LargeBrush, so code that wants
  // no brush has to assign None explicitly.
  LargeBrush = 0, SmallBrush = 1, Glitter = 2, None = 3,
};

// The nail colours.
enum class ColorID : int {
  // As with the brushes, zero is a real choice: it means Red, and no colour is 15. A further
  // colour would have to be numbered after None, since moving None would turn a saved 15 into a
  // colour.
  Red = 0, Orange = 1, Yellow = 2, LightGreen = 3, Green = 4, DarkGreen = 5, Cyan = 6,
  LightBlue = 7, Blue = 8, DarkBlue = 9, Purple = 10, Pink = 11, LightPink = 12, Magenta = 13,
  Black = 14, None = 15,
};

// The mini fans.
enum class FanDataId : int {
  // None is 999, well away from the fans, which leaves room to add fans from 3 upwards without
  // touching it. Zero means Mascot, so a cleared integer is not the same as no fan.
  None = 999, Mascot = 0, PanDa = 1, Tiger = 2,
};

// The prizes of the lucky wheel.
enum class LuckyWheelRewardId : int {
  // Reward numbers match their names, with 0 kept for no prize, so turning a zero-based wheel slot
  // into a prize means adding 1: slot 0 is Reward1.
  None = 0, Reward1 = 1, Reward2 = 2, Reward3 = 3, Reward4 = 4, Reward5 = 5, Reward6 = 6,
  Reward7 = 7,
};

// The jigsaw pictures.
enum class JigsawId : int {
  // The numbered pictures follow the six named ones, so Jigsaw_BrainRot_N has the value N + 6:
  // picture 1 is 7 and picture 10 is 16.
  None = 0, JigsawBird = 1, JigsawCat = 2, JigsawDog = 3, JigsawHouse = 4, JigsawSky = 5,
  JigsawFruit = 6, Jigsaw_BrainRot_1 = 7, Jigsaw_BrainRot_2 = 8, Jigsaw_BrainRot_3 = 9,
  Jigsaw_BrainRot_4 = 10, Jigsaw_BrainRot_5 = 11, Jigsaw_BrainRot_6 = 12, Jigsaw_BrainRot_7 = 13,
  Jigsaw_BrainRot_8 = 14, Jigsaw_BrainRot_9 = 15, Jigsaw_BrainRot_10 = 16,
};

// The jigsaw game's state; sent as the payload of event keys 3 and 4.
enum class MiniGameJigsawState : int {
  // These values leave the enum as event payloads, so a listener that compares plain integers
  // depends on this numbering as much as the jigsaw game does.
  None = 0, Start = 1, Wait = 2, Shuffle = 3, Play = 4, Finish = 5,
};

// The money gun's banknotes.
enum class MoneyId : int {
  // Equal numbers do not make this interchangeable with Wallet_MoneyId. Both are scoped enums, so
  // the compiler rejects passing one for the other without a cast.
  None = 0, Brazil = 1, Vietnam = 2, Japan = 3, India = 4, Greece = 5, US = 6, China = 7,
};

// The wallet's banknotes (the same names and values as MoneyId).
enum class Wallet_MoneyId : int {
  // This is a type of its own, so it also needs its own name table below. A banknote added to
  // MoneyId does not appear here unless it is added by hand.
  None = 0, Brazil = 1, Vietnam = 2, Japan = 3, India = 4, Greece = 5, US = 6, China = 7,
};

// The money gun's skins.
enum class GunId : int {
  // The digits in the names are not the values: Gradient01 is 4 and Gradient04 is 7, an offset of
  // 3. Gold and GoldLuckyWheel are separate skins with separate numbers, 3 and 9.
  None = 0, Default = 1, Black = 2, Gold = 3, Gradient01 = 4, Gradient02 = 5, Gradient03 = 6,
  Gradient04 = 7, Silver = 8, GoldLuckyWheel = 9,
};

// The wallets.
enum class Wallet_WalletId : int {
  // The number in a wallet's name is one less than its value, because Default takes 1: wallet1 is
  // 2 and wallet7 is 8. Converting between name and value by hand must allow for that.
  None = 0, Default = 1, wallet1 = 2, wallet2 = 3, wallet3 = 4, wallet4 = 5, wallet5 = 6,
  wallet6 = 7, wallet7 = 8,
};

// Burger buns.
enum class BunType : int {
  // There is no None here. Zero is the first bun, so an unset choice cannot be told apart from
  // BunType_00 by its value alone.
  BunType_00 = 0, BunType_01 = 1, BunType_02 = 2, BunType_03 = 3, BunType_04 = 4, BunType_05 = 5,
};

// Burger toppings.
enum class DecorBurgerType : int {
  // Suffix and value agree, from 00 to 12, and zero is again a real topping, not an empty choice.
  DecorBurgerType_00 = 0, DecorBurgerType_01 = 1, DecorBurgerType_02 = 2, DecorBurgerType_03 = 3,
  DecorBurgerType_04 = 4, DecorBurgerType_05 = 5, DecorBurgerType_06 = 6, DecorBurgerType_07 = 7,
  DecorBurgerType_08 = 8, DecorBurgerType_09 = 9, DecorBurgerType_10 = 10,
  DecorBurgerType_11 = 11, DecorBurgerType_12 = 12,
};

// Burger stickers.
enum class DecorStickerType : int {
  // Stickers run from 0 to 13, one further than the toppings, so a bound taken from one enum does
  // not fit the other.
  DecorStickerType_00 = 0, DecorStickerType_01 = 1, DecorStickerType_02 = 2,
  DecorStickerType_03 = 3, DecorStickerType_04 = 4, DecorStickerType_05 = 5,
  DecorStickerType_06 = 6, DecorStickerType_07 = 7, DecorStickerType_08 = 8,
  DecorStickerType_09 = 9, DecorStickerType_10 = 10, DecorStickerType_11 = 11,
  DecorStickerType_12 = 12, DecorStickerType_13 = 13,
};

// The dummy game's weapons. The number 5 is stored by some profiles but no weapon uses it,
// and it has no name.
enum class WeaponID : int {
  // An enum with int as its underlying type can hold numbers that have no enumerator. A stored 5
  // can thus be cast to WeaponID and kept, but it equals none of these names, so a switch over the
  // weapons needs a path for it.
  None = 0, BoxingGloves = 1, Gun = 2, Grenade = 3, Pan = 4,
};

// The bubble guns.
enum class BubbleGunId : int {
  // Values start at 0 while names start at 1, so Gun1 is 0 and Gun3 is 2. Zero is a usable gun,
  // and 999 stands for no gun.
  Gun1 = 0, Gun2 = 1, Gun3 = 2, None = 999,
};

// The simulated guns.
enum class GunSimulatorDataId : int {
  // Zero is GunDE, so a zeroed field selects a gun. None has to be set as 999, as in BubbleGunId.
  GunDE = 0, Gun_AK47 = 1, Gun_1911 = 2, GunRevolver = 3, None = 999,
};

// The symbols of the balloon-drawing game; sent as the payload of event key 13.
enum class BalloonType : int {
  // Values jump from 3 to 10. The single-letter symbols hold 11 to 15 in the order listed, which
  // is not alphabetical, so a letter cannot be turned into its value by arithmetic: A is 11 but O
  // is 12.
  None = 0, Curves = 1, WP = 2, WWW = 3, Loop = 10, A = 11, O = 12, I = 13, V = 14, Z = 15,
};

// The blind-box series.
enum class BlindBoxID : int {
  // Values equal the series numbers and start at 0, with no enumerator for no series. Code that
  // needs an empty state must keep it outside this enum.
  Series0 = 0, Series1 = 1, Series2 = 2, Series3 = 3, Series4 = 4, Series5 = 5, Series6 = 6,
  Series7 = 7, Series8 = 8, Series9 = 9, Series10 = 10, Series11 = 11, Series12 = 12,
  Series13 = 13, Series14 = 14, Series15 = 15,
};

// The daily tasks (0 to 5) and the achievements (50 to 54).
enum class TaskID : int {
  // Two blocks share one enum, which leaves 6 to 49 free between the daily tasks and the
  // achievements. CompleteAllDailyTask (5) and CompleteAllDailyTasks (53) differ by one letter but
  // lie in different blocks, so take care which one is meant.
  PlayTictactoeCpu = 0, OpenXBoxes = 1, PassBoltPuzzle = 2, ScoreHelicopter = 3,
  Play10Minutes = 4, CompleteAllDailyTask = 5, CompleteCollection = 50, OpenTotalBoxes = 51,
  GetFreeBoxes = 52, CompleteAllDailyTasks = 53, UsedDuplicateDolls = 54,
};

// This and the tables below are full specialisations, chosen by enum type at compile time. Each
// has to be visible before code uses EnumTable for that enum, which is why they sit in the same
// header as the enums.
template <>
struct EnumTable<MiniGameId> {
  using E = MiniGameId;
  // Position and number part ways at the gaps: the entries for 0 to 66 fill positions 0 to 66,
  // CoinSlide (116) is at position 67 and T_RexRun (144) at 77. A lookup has to compare the stored
  // enumerator, not index by number.
  static constexpr EnumEntry<E> entries[] = {
    {E::None, "None"}, {E::Bento, "Bento"}, {E::Jigsaw, "Jigsaw"}, {E::LampButton, "LampButton"},
    {E::FifteenPuzzle, "FifteenPuzzle"}, {E::Heart, "Heart"}, {E::ComputerGame, "ComputerGame"},
    {E::Piano, "Piano"}, {E::SnowMan, "SnowMan"}, {E::KineticSand, "KineticSand"},
    {E::PopItGirl, "PopItGirl"}, {E::BubbleWrap, "BubbleWrap"}, {E::CutSoap, "CutSoap"},
    {E::SpawnGem, "SpawnGem"}, {E::MoneyGun, "MoneyGun"}, {E::Slime2, "Slime2"},
    {E::ChopCandy, "ChopCandy"}, {E::TicTacToe, "TicTacToe"},
    {E::CrocodileDentist, "CrocodileDentist"}, {E::TypeWriter, "TypeWriter"}, {E::Rubik, "Rubik"},
    {E::WaterRing, "WaterRing"}, {E::BuildWall, "BuildWall"}, {E::BreakGlass, "BreakGlass"},
    {E::BlockPuzzle, "BlockPuzzle"}, {E::PopItOriginal, "PopItOriginal"},
    {E::BoltPuzzle, "BoltPuzzle"}, {E::TwistedTangle, "TwistedTangle"},
    {E::PenaltyKick, "PenaltyKick"}, {E::PullTheRope, "PullTheRope"}, {E::TaxiRace, "TaxiRace"},
    {E::RockPaperScissors, "RockPaperScissors"}, {E::MathQuiz, "MathQuiz"}, {E::Sumo, "Sumo"},
    {E::Hockey, "Hockey"}, {E::BoneWar, "BoneWar"}, {E::Trampoline, "Trampoline"},
    {E::Helicopter, "Helicopter"}, {E::TapJump, "TapJump"}, {E::Eggs, "Eggs"},
    {E::Sponge, "Sponge"}, {E::Nails, "Nails"}, {E::KeyBoards, "KeyBoards"},
    {E::WindowCleaner, "WindowCleaner"}, {E::CutTheButtons, "CutTheButtons"},
    {E::BubbleGun, "BubbleGun"}, {E::FingerRings, "FingerRings"}, {E::Wallet, "Wallet"},
    {E::HairyNoses, "HairyNoses"}, {E::DinoEggs, "DinoEggs"}, {E::BlindBox, "BlindBox"},
    {E::GunSimulator, "GunSimulator"}, {E::Hypnotable, "Hypnotable"},
    {E::CrackScreen, "CrackScreen"}, {E::BoxTissues, "BoxTissues"},
    {E::WhackTheDummy, "WhackTheDummy"}, {E::ClawMachine, "ClawMachine"}, {E::Cashier, "Cashier"},
    {E::BookSort, "BookSort"}, {E::WatermelonSeeds, "WatermelonSeeds"},
    {E::BallonPump, "BallonPump"}, {E::HitTheNails, "HitTheNails"},
    {E::KillTheCockroaches, "KillTheCockroaches"}, {E::Suika, "Suika"},
    {E::FindTheNumber, "FindTheNumber"}, {E::DuckHunt, "DuckHunt"}, {E::PopitMusic, "PopitMusic"},
    {E::CoinSlide, "CoinSlide"}, {E::NewTon, "NewTon"}, {E::Drum, "Drum"},
    {E::VacuumCleaner, "VacuumCleaner"}, {E::LawnMower, "LawnMower"},
    {E::SnowBlower, "SnowBlower"}, {E::MusicBox, "MusicBox"}, {E::BurgerDecor, "BurgerDecor"},
    {E::MagicTouch, "MagicTouch"}, {E::FruitCrush, "FruitCrush"}, {E::T_RexRun, "T_RexRun"},
    {E::MiniFan, "MiniFan"},
  };
};

template <>
struct EnumTable<GraphicPreset> {
  using E = GraphicPreset;
  // The array takes its length from its initialisers, so adding an entry needs no separate count
  // to be updated.
  static constexpr EnumEntry<E> entries[] = {
    {E::None, "None"}, {E::Low, "Low"}, {E::High, "High"},
  };
};

template <>
struct EnumTable<PopItFidgetId> {
  using E = PopItFidgetId;
  // The texts repeat the enumerators letter for letter, including the change between toy and Toy:
  // it is toyRoundBlue but ToyHeartBlue. Building a name from a shape and a colour would miss some
  // of them, so take the text from here.
  static constexpr EnumEntry<E> entries[] = {
    {E::None, "None"}, {E::toyRoundYellow, "toyRoundYellow"},
    {E::toyOctagonGreen, "toyOctagonGreen"}, {E::toyHeartPurple, "toyHeartPurple"},
    {E::toyUnicon, "toyUnicon"}, {E::toyMascot, "toyMascot"}, {E::toyCupcake, "toyCupcake"},
    {E::toyPine, "toyPine"}, {E::toyPine2, "toyPine2"}, {E::toyHeart2, "toyHeart2"},
    {E::toyOctagon2, "toyOctagon2"}, {E::toyRound2, "toyRound2"}, {E::ToySanta, "ToySanta"},
    {E::ToyTree, "ToyTree"}, {E::ToyLeaf, "ToyLeaf"}, {E::ToyCharacter1, "ToyCharacter1"},
    {E::ToyCharacter2, "ToyCharacter2"}, {E::ToyCharacter3, "ToyCharacter3"},
    {E::ToyCharacter4, "ToyCharacter4"}, {E::ToyCharacter5, "ToyCharacter5"},
    {E::ToyCharacter6, "ToyCharacter6"}, {E::ToyCharacter7, "ToyCharacter7"},
    {E::ToyCharacter8, "ToyCharacter8"}, {E::ToyCharacter9, "ToyCharacter9"},
    {E::ToyCharacter10, "ToyCharacter10"}, {E::ToyCharacter11, "ToyCharacter11"},
    {E::ToyCharacter12, "ToyCharacter12"}, {E::ToyCharacter13, "ToyCharacter13"},
    {E::ToyRobot1, "ToyRobot1"}, {E::ToyRobot2, "ToyRobot2"}, {E::ToyRobot3, "ToyRobot3"},
    {E::ToyGirl1, "ToyGirl1"}, {E::ToyGirl2, "ToyGirl2"}, {E::ToyGirl3, "ToyGirl3"},
    {E::ToyGirl4, "ToyGirl4"}, {E::ToyGirl5, "ToyGirl5"}, {E::ToyGirl6, "ToyGirl6"},
    {E::toyRoundGreen, "toyRoundGreen"}, {E::toyRoundPurple, "toyRoundPurple"},
    {E::toyRoundPink, "toyRoundPink"}, {E::toyRoundBlue, "toyRoundBlue"},
    {E::toyOctagonYellow, "toyOctagonYellow"}, {E::toyOctagonPurple, "toyOctagonPurple"},
    {E::toyOctagonPink, "toyOctagonPink"}, {E::ToyOctagonBlue, "ToyOctagonBlue"},
    {E::toyHeartYellow, "toyHeartYellow"}, {E::toyHeartGreen, "toyHeartGreen"},
    {E::toyHeartPink, "toyHeartPink"}, {E::ToyHeartBlue, "ToyHeartBlue"},
    {E::toySquareYellow, "toySquareYellow"}, {E::toySquareGreen, "toySquareGreen"},
    {E::toySquarePurple, "toySquarePurple"}, {E::ToySquarePink, "ToySquarePink"},
    {E::ToySquareBlue, "ToySquareBlue"}, {E::toyTriangleYellow, "toyTriangleYellow"},
    {E::toyTriangleGreen, "toyTriangleGreen"}, {E::toyTrianglePurple, "toyTrianglePurple"},
    {E::toyTrianglePink, "toyTrianglePink"}, {E::ToyTriangleBlue, "ToyTriangleBlue"},
    {E::ToyDinosaur, "ToyDinosaur"}, {E::ToyBunny, "ToyBunny"},
    {E::ToyHalloween1, "ToyHalloween1"}, {E::ToyHalloween2, "ToyHalloween2"},
    {E::ToyHalloween3, "ToyHalloween3"}, {E::ToyHalloween4, "ToyHalloween4"},
    {E::ToyHalloween5, "ToyHalloween5"},
  };
};

template <>
struct EnumTable<AnimalDentistId> {
  using E = AnimalDentistId;
  // The text is a separate literal, so renaming an enumerator does not change it. This lets the
  // code name change while the outgoing text stays put.
  static constexpr EnumEntry<E> entries[] = {
    {E::None, "None"}, {E::Crocodile, "Crocodile"}, {E::Dog, "Dog"}, {E::Shark, "Shark"},
  };
};

template <>
struct EnumTable<BrushID> {
  using E = BrushID;
  // The text None occurs in many tables with different numbers: 3 here, 15 for colours, 999 for
  // fans. A name can be turned back into a number only when its enum is known.
  static constexpr EnumEntry<E> entries[] = {
    {E::LargeBrush, "LargeBrush"}, {E::SmallBrush, "SmallBrush"}, {E::Glitter, "Glitter"},
    {E::None, "None"},
  };
};

template <>
struct EnumTable<ColorID> {
  using E = ColorID;
  // Entry order follows the numbers here, with None last at position 15, matching its value.
  static constexpr EnumEntry<E> entries[] = {
    {E::Red, "Red"}, {E::Orange, "Orange"}, {E::Yellow, "Yellow"}, {E::LightGreen, "LightGreen"},
    {E::Green, "Green"}, {E::DarkGreen, "DarkGreen"}, {E::Cyan, "Cyan"},
    {E::LightBlue, "LightBlue"}, {E::Blue, "Blue"}, {E::DarkBlue, "DarkBlue"},
    {E::Purple, "Purple"}, {E::Pink, "Pink"}, {E::LightPink, "LightPink"},
    {E::Magenta, "Magenta"}, {E::Black, "Black"}, {E::None, "None"},
  };
};

template <>
struct EnumTable<FanDataId> {
  using E = FanDataId;
  // None comes first although its value is 999, so positions are shifted against the numbers:
  // Mascot is 0 but stands at position 1, and Tiger is 2 but stands at position 3.
  static constexpr EnumEntry<E> entries[] = {
    {E::None, "None"}, {E::Mascot, "Mascot"}, {E::PanDa, "PanDa"}, {E::Tiger, "Tiger"},
  };
};

template <>
struct EnumTable<LuckyWheelRewardId> {
  using E = LuckyWheelRewardId;
  static constexpr EnumEntry<E> entries[] = {
    {E::None, "None"}, {E::Reward1, "Reward1"}, {E::Reward2, "Reward2"}, {E::Reward3, "Reward3"},
    {E::Reward4, "Reward4"}, {E::Reward5, "Reward5"}, {E::Reward6, "Reward6"},
    {E::Reward7, "Reward7"},
  };
};

template <>
struct EnumTable<JigsawId> {
  using E = JigsawId;
  // The underscores belong to the text. Jigsaw_BrainRot_1 is also the beginning of
  // Jigsaw_BrainRot_10, so matching by prefix would confuse the two.
  static constexpr EnumEntry<E> entries[] = {
    {E::None, "None"}, {E::JigsawBird, "JigsawBird"}, {E::JigsawCat, "JigsawCat"},
    {E::JigsawDog, "JigsawDog"}, {E::JigsawHouse, "JigsawHouse"}, {E::JigsawSky, "JigsawSky"},
    {E::JigsawFruit, "JigsawFruit"}, {E::Jigsaw_BrainRot_1, "Jigsaw_BrainRot_1"},
    {E::Jigsaw_BrainRot_2, "Jigsaw_BrainRot_2"}, {E::Jigsaw_BrainRot_3, "Jigsaw_BrainRot_3"},
    {E::Jigsaw_BrainRot_4, "Jigsaw_BrainRot_4"}, {E::Jigsaw_BrainRot_5, "Jigsaw_BrainRot_5"},
    {E::Jigsaw_BrainRot_6, "Jigsaw_BrainRot_6"}, {E::Jigsaw_BrainRot_7, "Jigsaw_BrainRot_7"},
    {E::Jigsaw_BrainRot_8, "Jigsaw_BrainRot_8"}, {E::Jigsaw_BrainRot_9, "Jigsaw_BrainRot_9"},
    {E::Jigsaw_BrainRot_10, "Jigsaw_BrainRot_10"},
  };
};

template <>
struct EnumTable<MiniGameJigsawState> {
  using E = MiniGameJigsawState;
  // These names serve text output; the event payload for this state is described by the enum's
  // values.
  static constexpr EnumEntry<E> entries[] = {
    {E::None, "None"}, {E::Start, "Start"}, {E::Wait, "Wait"}, {E::Shuffle, "Shuffle"},
    {E::Play, "Play"}, {E::Finish, "Finish"},
  };
};

template <>
struct EnumTable<MoneyId> {
  using E = MoneyId;
  // Country names are plain ids here, kept the same whatever language the player sees.
  static constexpr EnumEntry<E> entries[] = {
    {E::None, "None"}, {E::Brazil, "Brazil"}, {E::Vietnam, "Vietnam"}, {E::Japan, "Japan"},
    {E::India, "India"}, {E::Greece, "Greece"}, {E::US, "US"}, {E::China, "China"},
  };
};

template <>
struct EnumTable<Wallet_MoneyId> {
  using E = Wallet_MoneyId;
  // The texts equal those of MoneyId, so a bare word such as Japan does not tell which of the two
  // games it came from.
  static constexpr EnumEntry<E> entries[] = {
    {E::None, "None"}, {E::Brazil, "Brazil"}, {E::Vietnam, "Vietnam"}, {E::Japan, "Japan"},
    {E::India, "India"}, {E::Greece, "Greece"}, {E::US, "US"}, {E::China, "China"},
  };
};

template <>
struct EnumTable<GunId> {
  using E = GunId;
  // Gradient texts keep their leading zero: Gradient01, not Gradient1.
  static constexpr EnumEntry<E> entries[] = {
    {E::None, "None"}, {E::Default, "Default"}, {E::Black, "Black"}, {E::Gold, "Gold"},
    {E::Gradient01, "Gradient01"}, {E::Gradient02, "Gradient02"}, {E::Gradient03, "Gradient03"},
    {E::Gradient04, "Gradient04"}, {E::Silver, "Silver"}, {E::GoldLuckyWheel, "GoldLuckyWheel"},
  };
};

template <>
struct EnumTable<Wallet_WalletId> {
  using E = Wallet_WalletId;
  // Default begins with a capital and the numbered wallets with a small letter, and the texts keep
  // that difference.
  static constexpr EnumEntry<E> entries[] = {
    {E::None, "None"}, {E::Default, "Default"}, {E::wallet1, "wallet1"}, {E::wallet2, "wallet2"},
    {E::wallet3, "wallet3"}, {E::wallet4, "wallet4"}, {E::wallet5, "wallet5"},
    {E::wallet6, "wallet6"}, {E::wallet7, "wallet7"},
  };
};

template <>
struct EnumTable<BunType> {
  using E = BunType;
  static constexpr EnumEntry<E> entries[] = {
    {E::BunType_00, "BunType_00"}, {E::BunType_01, "BunType_01"}, {E::BunType_02, "BunType_02"},
    {E::BunType_03, "BunType_03"}, {E::BunType_04, "BunType_04"}, {E::BunType_05, "BunType_05"},
  };
};

template <>
struct EnumTable<DecorBurgerType> {
  using E = DecorBurgerType;
  // Two-digit suffixes make alphabetical order agree with numeric order, so 02 sorts before 10.
  static constexpr EnumEntry<E> entries[] = {
    {E::DecorBurgerType_00, "DecorBurgerType_00"}, {E::DecorBurgerType_01, "DecorBurgerType_01"},
    {E::DecorBurgerType_02, "DecorBurgerType_02"}, {E::DecorBurgerType_03, "DecorBurgerType_03"},
    {E::DecorBurgerType_04, "DecorBurgerType_04"}, {E::DecorBurgerType_05, "DecorBurgerType_05"},
    {E::DecorBurgerType_06, "DecorBurgerType_06"}, {E::DecorBurgerType_07, "DecorBurgerType_07"},
    {E::DecorBurgerType_08, "DecorBurgerType_08"}, {E::DecorBurgerType_09, "DecorBurgerType_09"},
    {E::DecorBurgerType_10, "DecorBurgerType_10"}, {E::DecorBurgerType_11, "DecorBurgerType_11"},
    {E::DecorBurgerType_12, "DecorBurgerType_12"},
  };
};

template <>
struct EnumTable<DecorStickerType> {
  using E = DecorStickerType;
  // Texts carry the full type name as a prefix, so a sticker and a topping with the same number
  // stay distinct, as in DecorStickerType_03 and DecorBurgerType_03.
  static constexpr EnumEntry<E> entries[] = {
    {E::DecorStickerType_00, "DecorStickerType_00"},
    {E::DecorStickerType_01, "DecorStickerType_01"},
    {E::DecorStickerType_02, "DecorStickerType_02"},
    {E::DecorStickerType_03, "DecorStickerType_03"},
    {E::DecorStickerType_04, "DecorStickerType_04"},
    {E::DecorStickerType_05, "DecorStickerType_05"},
    {E::DecorStickerType_06, "DecorStickerType_06"},
    {E::DecorStickerType_07, "DecorStickerType_07"},
    {E::DecorStickerType_08, "DecorStickerType_08"},
    {E::DecorStickerType_09, "DecorStickerType_09"},
    {E::DecorStickerType_10, "DecorStickerType_10"},
    {E::DecorStickerType_11, "DecorStickerType_11"},
    {E::DecorStickerType_12, "DecorStickerType_12"},
    {E::DecorStickerType_13, "DecorStickerType_13"},
  };
};

template <>
struct EnumTable<WeaponID> {
  using E = WeaponID;
  // Position equals value for these five entries. The stored number 5 finds no match, so code that
  // asks for its name has to cope with there being none.
  static constexpr EnumEntry<E> entries[] = {
    {E::None, "None"}, {E::BoxingGloves, "BoxingGloves"}, {E::Gun, "Gun"},
    {E::Grenade, "Grenade"}, {E::Pan, "Pan"},
  };
};

template <>
struct EnumTable<BubbleGunId> {
  using E = BubbleGunId;
  // None sits at position 3 but has the value 999, so using the value as an index would run far
  // past the end of the array.
  static constexpr EnumEntry<E> entries[] = {
    {E::Gun1, "Gun1"}, {E::Gun2, "Gun2"}, {E::Gun3, "Gun3"}, {E::None, "None"},
  };
};

template <>
struct EnumTable<GunSimulatorDataId> {
  using E = GunSimulatorDataId;
  static constexpr EnumEntry<E> entries[] = {
    {E::GunDE, "GunDE"}, {E::Gun_AK47, "Gun_AK47"}, {E::Gun_1911, "Gun_1911"},
    {E::GunRevolver, "GunRevolver"}, {E::None, "None"},
  };
};

template <>
struct EnumTable<BalloonType> {
  using E = BalloonType;
  static constexpr EnumEntry<E> entries[] = {
    {E::None, "None"}, {E::Curves, "Curves"}, {E::WP, "WP"}, {E::WWW, "WWW"}, {E::Loop, "Loop"},
    {E::A, "A"}, {E::O, "O"}, {E::I, "I"}, {E::V, "V"}, {E::Z, "Z"},
  };
};

template <>
struct EnumTable<BlindBoxID> {
  using E = BlindBoxID;
  // Comparing texts by prefix is unsuitable here, since Series1 also begins Series10 to Series15.
  static constexpr EnumEntry<E> entries[] = {
    {E::Series0, "Series0"}, {E::Series1, "Series1"}, {E::Series2, "Series2"},
    {E::Series3, "Series3"}, {E::Series4, "Series4"}, {E::Series5, "Series5"},
    {E::Series6, "Series6"}, {E::Series7, "Series7"}, {E::Series8, "Series8"},
    {E::Series9, "Series9"}, {E::Series10, "Series10"}, {E::Series11, "Series11"},
    {E::Series12, "Series12"}, {E::Series13, "Series13"}, {E::Series14, "Series14"},
    {E::Series15, "Series15"},
  };
};

template <>
struct EnumTable<TaskID> {
  using E = TaskID;
  // The achievements follow straight after the daily tasks, so CompleteCollection (50) is at
  // position 6. The two similar names for completing daily tasks are told apart only by the final
  // s, so texts must be compared whole.
  static constexpr EnumEntry<E> entries[] = {
    {E::PlayTictactoeCpu, "PlayTictactoeCpu"}, {E::OpenXBoxes, "OpenXBoxes"},
    {E::PassBoltPuzzle, "PassBoltPuzzle"}, {E::ScoreHelicopter, "ScoreHelicopter"},
    {E::Play10Minutes, "Play10Minutes"}, {E::CompleteAllDailyTask, "CompleteAllDailyTask"},
    {E::CompleteCollection, "CompleteCollection"}, {E::OpenTotalBoxes, "OpenTotalBoxes"},
    {E::GetFreeBoxes, "GetFreeBoxes"}, {E::CompleteAllDailyTasks, "CompleteAllDailyTasks"},
    {E::UsedDuplicateDolls, "UsedDuplicateDolls"},
  };
};

}  // namespace QuorTools
