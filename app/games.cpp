#include "app/games.h"

#include "minigames/fidget/bubblewrap/bubble_wrap_scene.h"
#include "minigames/fidget/buttonlamp/button_lamp_scene.h"
#include "minigames/fidget/crocodiledentist/dentist_scene.h"
#include "minigames/fidget/fingerrings/finger_rings_scene.h"
#include "minigames/fidget/keyboard/keyboard_scene.h"
#include "minigames/fidget/lawnmower/lawn_mower_scene.h"
#include "minigames/fidget/minifan/mini_fan_scene.h"
#include "minigames/fidget/nails/nail_scene.h"
#include "minigames/fidget/newton/newton_scene.h"
#include "minigames/fidget/popit/popit_scene.h"
#include "minigames/fidget/slime/slime_scene.h"
#include "minigames/fidget/snowblower/snow_blower_scene.h"
#include "minigames/fidget/spawngem/spawn_gem_scene.h"
#include "minigames/fidget/sponge/sponge_scene.h"
#include "minigames/fidget/typewriter/typewriter_scene.h"
#include "minigames/fidget/vacuumcleaner/vacuum_cleaner_scene.h"
#include "minigames/fidget/windowcleaner/window_cleaner_scene.h"

namespace app {

void RegisterGames() {
  Tranquo::MiniGame::BubblWrap::Register();
  Bopple::MiniGame::MiniFan::Register();
  Tranquo::MiniGame::CrocodileDentist::Register();
  Tranquo::MiniGame::PopIt::Register();
  Tranquo::MiniGame::NailPaint::Register();
  Tranquo::MiniGame::VacuumCleaner::Register();
  Tranquo::MiniGame::SnowBlower::Register();
  Tranquo::MiniGame::CutTheGrass::Register();
  Tranquo::MiniGame::SpawnGem::Register();
  Tranquo::MiniGame::WindowCleaner::Register();
  Tranquo::Minigame::SpongeGame::Register();
  Tranquo::MiniGame::Typewriter::Register();
  Tranquo::MiniGame::KeyBoard::Register();
  Bopple::MiniGame::FingerRing::Register();
  Tranquo::MiniGame::Newton::Register();
  Tranquo::MiniGame::ButtonLamp::Register();
  Tranquo::MiniGame::Slime2::Register();
}

}  // namespace app
