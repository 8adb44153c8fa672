#include "app/games.h"

#include "minigames/fidget/bubblewrap/bubble_wrap_scene.h"
#include "minigames/fidget/nails/nail_scene.h"
#include "minigames/fidget/popit/popit_scene.h"

namespace app {

void RegisterGames() {
  Tranquo::MiniGame::BubblWrap::Register();
  Tranquo::MiniGame::PopIt::Register();
  Tranquo::MiniGame::NailPaint::Register();
}

}  // namespace app
