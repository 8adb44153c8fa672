#include "app/games.h"

#include "minigames/fidget/bubblewrap/bubble_wrap_scene.h"
#include "minigames/fidget/buttonlamp/button_lamp_scene.h"
#include "minigames/fidget/newton/newton_scene.h"

namespace app {

void RegisterGames() {
  Tranquo::MiniGame::BubblWrap::Register();
  Tranquo::MiniGame::Newton::Register();
  Tranquo::MiniGame::ButtonLamp::Register();
}

}  // namespace app
