#include "app/games.h"

#include "minigames/fidget/bubblewrap/bubble_wrap_scene.h"
#include "minigames/fidget/fingerrings/finger_rings_scene.h"
#include "minigames/fidget/keyboard/keyboard_scene.h"
#include "minigames/fidget/typewriter/typewriter_scene.h"

namespace app {

void RegisterGames() {
  Tranquo::MiniGame::BubblWrap::Register();
  Tranquo::MiniGame::Typewriter::Register();
  Tranquo::MiniGame::KeyBoard::Register();
  Bopple::MiniGame::FingerRing::Register();
}

}  // namespace app
