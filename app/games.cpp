#include "app/games.h"

#include "minigames/fidget/bubblewrap/bubble_wrap_scene.h"
#include "minigames/fidget/sponge/sponge_scene.h"
#include "minigames/fidget/spawngem/spawn_gem_scene.h"
#include "minigames/fidget/windowcleaner/window_cleaner_scene.h"

namespace app {

void RegisterGames() {
  Tranquo::MiniGame::BubblWrap::Register();
  Tranquo::MiniGame::SpawnGem::Register();
  Tranquo::MiniGame::WindowCleaner::Register();
  Tranquo::Minigame::SpongeGame::Register();
}

}  // namespace app
