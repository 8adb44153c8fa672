#include "app/games.h"

#include "minigames/fidget/bubblewrap/bubble_wrap_scene.h"
#include "minigames/fidget/spawngem/spawn_gem_scene.h"

namespace app {

void RegisterGames() {
  Tranquo::MiniGame::BubblWrap::Register();
  Tranquo::MiniGame::SpawnGem::Register();
}

}  // namespace app
