#include "app/games.h"

#include "minigames/fidget/boxtissues/box_tissues_scene.h"
#include "minigames/fidget/bubblewrap/bubble_wrap_scene.h"
#include "minigames/fidget/hairynoses/hairy_noses_scene.h"
#include "minigames/fidget/heart/heart_scene.h"
#include "minigames/fidget/hypnotable/hypnotable_scene.h"

namespace app {

void RegisterGames() {
  Tranquo::MiniGame::BubblWrap::Register();
  Tranquo::MiniGame::HairyNoses::Register();
  Bopple::MiniGame::BoxTissues::Register();
  Bopple::MiniGame::Hypnotable::Register();
  Tranquo::MiniGame::HeartGame::Register();
}

}  // namespace app
