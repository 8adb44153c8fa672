/*
 * Gives each step of the application flow a number and, through the EnumTable specialization, a
 * text name.
 */
#pragma once
// The application flow's states; the numbers are fixed.

#include "toolkit/enum_names.h"

namespace Tranquo {

enum class GameState : int {
  None = 0,
  FakeLoadingMainScene = 1,
  MainScene = 2,
  LoadingMiniGame = 3,
  PlayingMinigame = 4,
  UnloadingMiniGame = 5,
  BackToMainScene = 6,
};

}  // namespace Tranquo

namespace QuorTools {

template <>
struct EnumTable<Tranquo::GameState> {
  using E = Tranquo::GameState;
  // Pairs every enumerator with its own spelling, so a state added to the enum needs an entry here
  // too.
  static constexpr EnumEntry<E> entries[] = {
      {E::None, "None"},
      {E::FakeLoadingMainScene, "FakeLoadingMainScene"},
      {E::MainScene, "MainScene"},
      {E::LoadingMiniGame, "LoadingMiniGame"},
      {E::PlayingMinigame, "PlayingMinigame"},
      {E::UnloadingMiniGame, "UnloadingMiniGame"},
      {E::BackToMainScene, "BackToMainScene"},
  };
};

}  // namespace QuorTools
