#include "app/games.h"

#include "minigames/fidget/bubblewrap/bubble_wrap_scene.h"
#include "minigames/fidget/spawngem/spawn_gem_scene.h"
#include "minigames/fidget/windowcleaner/window_cleaner_scene.h"

namespace app {

void RegisterGames() {
  Tranquo::MiniGame::BubblWrap::Register();
  Tranquo::MiniGame::SpawnGem::Register();
  Tranquo::MiniGame::WindowCleaner::Register();
}

}  // namespace app
