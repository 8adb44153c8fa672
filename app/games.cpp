#include "app/games.h"

#include "minigames/fidget/bubblewrap/bubble_wrap_scene.h"
#include "minigames/fidget/coinslide/coin_slide_scene.h"
#include "minigames/fidget/drum/drum_scene.h"
#include "minigames/fidget/musicbox/music_box_scene.h"
#include "minigames/fidget/piano/piano_scene.h"

namespace app {

void RegisterGames() {
  Tranquo::MiniGame::BubblWrap::Register();
  Tranquo::MiniGame::CoinSlide::Register();
  Tranquo::MiniGame::Drum::Register();
  Tranquo::MiniGame::MusicBox::Register();
  Tranquo::MiniGame::Piano::Register();
}

}  // namespace app
