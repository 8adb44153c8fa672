#include "app/games.h"

#include "minigames/fidget/bubblewrap/bubble_wrap_scene.h"

namespace app {

void RegisterGames() {
  Tranquo::MiniGame::BubblWrap::Register();
}

}  // namespace app
