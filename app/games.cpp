/*
 * Calls the Register function of 29 mini-games, one after another, and does nothing else. The
 * games are named by direct calls, so one that loses its Register stops the build instead of
 * silently going missing at run time. No result comes back, so this code cannot tell whether a
 * registration worked. In main the call comes after the services are installed and before the home
 * scenes are registered.
 */
#include "app/games.h"

#include "minigames/fidget/boxtissues/box_tissues_scene.h"
#include "minigames/fidget/bubblewrap/bubble_wrap_scene.h"
#include "minigames/fidget/buttonlamp/button_lamp_scene.h"
#include "minigames/fidget/clawmachine/claw_machine_scene.h"
#include "minigames/fidget/coinslide/coin_slide_scene.h"
#include "minigames/fidget/computergame/computer_game_scene.h"
#include "minigames/fidget/crocodiledentist/dentist_scene.h"
#include "minigames/fidget/drum/drum_scene.h"
#include "minigames/fidget/fingerrings/finger_rings_scene.h"
#include "minigames/fidget/hairynoses/hairy_noses_scene.h"
#include "minigames/fidget/heart/heart_scene.h"
#include "minigames/fidget/hypnotable/hypnotable_scene.h"
#include "minigames/fidget/keyboard/keyboard_scene.h"
#include "minigames/fidget/lawnmower/lawn_mower_scene.h"
#include "minigames/fidget/minifan/mini_fan_scene.h"
#include "minigames/fidget/musicbox/music_box_scene.h"
#include "minigames/fidget/nails/nail_scene.h"
#include "minigames/fidget/newton/newton_scene.h"
#include "minigames/fidget/piano/piano_scene.h"
#include "minigames/fidget/popit/popit_scene.h"
#include "minigames/fidget/slime/slime_scene.h"
#include "minigames/fidget/snowblower/snow_blower_scene.h"
#include "minigames/fidget/spawngem/spawn_gem_scene.h"
#include "minigames/fidget/sponge/sponge_scene.h"
#include "minigames/fidget/typewriter/typewriter_scene.h"
#include "minigames/fidget/vacuumcleaner/vacuum_cleaner_scene.h"
#include "minigames/fidget/watermelonseeds/seeds_scene.h"
#include "minigames/fidget/waterring/water_ring_scene.h"
#include "minigames/fidget/windowcleaner/window_cleaner_scene.h"

namespace app {

// Adding a game takes two edits, its scene header above and its call below; the header alone
// registers nothing here.
void RegisterGames() {
  Tranquo::MiniGame::BubblWrap::Register();
  // The enclosing namespace is not the same for all games: this one and three others sit under
  // Bopple, so take the qualified name from the scene's header instead of copying a neighbouring
  // line.
  Bopple::MiniGame::MiniFan::Register();
  Tranquo::MiniGame::CrocodileDentist::Register();
  Tranquo::MiniGame::PopIt::Register();
  Tranquo::MiniGame::NailPaint::Register();
  Tranquo::MiniGame::VacuumCleaner::Register();
  Tranquo::MiniGame::SnowBlower::Register();
  Tranquo::MiniGame::CutTheGrass::Register();
  Tranquo::MiniGame::SpawnGem::Register();
  Tranquo::MiniGame::WindowCleaner::Register();
  // Minigame is spelled with a small g here, unlike in the other calls; C++ names are
  // case-sensitive, so MiniGame would name a different namespace.
  Tranquo::Minigame::SpongeGame::Register();
  Tranquo::MiniGame::Typewriter::Register();
  Tranquo::MiniGame::KeyBoard::Register();
  Bopple::MiniGame::FingerRing::Register();
  Tranquo::MiniGame::Newton::Register();
  Tranquo::MiniGame::ButtonLamp::Register();
  Tranquo::MiniGame::HairyNoses::Register();
  Bopple::MiniGame::BoxTissues::Register();
  Bopple::MiniGame::Hypnotable::Register();
  Tranquo::MiniGame::HeartGame::Register();
  Tranquo::MiniGame::CoinSlide::Register();
  Tranquo::MiniGame::Drum::Register();
  Tranquo::MiniGame::MusicBox::Register();
  Tranquo::MiniGame::Piano::Register();
  Tranquo::MiniGame::Watering::Register();
  Tranquo::MiniGame::ClawMachine::Register();
  Tranquo::MiniGame::WatermelonSeeds::Register();
  Tranquo::MiniGame::ComputerGame::Register();
  Tranquo::MiniGame::Slime2::Register();
}

}  // namespace app
