#include "app/games.h"

#include "minigames/fidget/bubblewrap/bubble_wrap_scene.h"
#include "minigames/fidget/popit/popit_scene.h"

namespace app {

void RegisterGames() {
  Tranquo::MiniGame::BubblWrap::Register();
  Tranquo::MiniGame::PopIt::Register();
}

}  // namespace app
