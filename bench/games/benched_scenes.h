#pragma once
// The scenes bench_games times, one line a game. A game registered in app/games.cpp joins here
// too: `bench_games --check-list` (a ctest) fails while the two lists differ, so no game goes
// untimed and no line outlives its game.

namespace bench {

inline constexpr const char* kBenchedScenes[] = {
    "BubbleWrapScene",
    "PopItOriginalScene",
    "PopItGirlScene",
    "Slime2Scene",
    "NailsScene",
    "ClawMachineScene",
    "CrocodileDentistScene",
    "SpawnGemScene",
    "LampButtonScene",
    "WindowCleanerScene",
    "VacuumCleanerScene",
    "SnowBlowerScene",
    "LawnMowerScene",
    "SpongeScene",
    "HairyNosesScene",
    "BoxTissuesScene",
    "MiniFanScene",
    "HypnotableScene",
    "TypeWriterScene",
    "KeyBoardsScene",
    "HeartScene",
    "FingerRingsScene",
    "CoinSlideScene",
    "NewTonScene",
    "PianoScene",
    "DrumScene",
    "MusicBoxScene",
    "WaterRingScene",
    "ComputerGameScene",
    "WatermelonSeedsScene",
};

}  // namespace bench
