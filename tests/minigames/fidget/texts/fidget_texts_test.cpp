// Every text the toys show, hints, labels and buttons included, reads in the player's language:
// each scene is built and its texts are read in English and then in every other language; a text
// may stay as it is only when it is a number, a single key cap or a word every language keeps.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/locale/localization.h"
#include "engine/physics3d/physics.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/text_mesh.h"
#include "engine/store/settings_store.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/boxtissues/box_tissues_scene.h"
#include "minigames/fidget/bubblewrap/bubble_wrap_scene.h"
#include "minigames/fidget/buttonlamp/button_lamp_scene.h"
#include "minigames/fidget/clawmachine/claw_machine_scene.h"
#include "minigames/fidget/coinslide/coin_slide_scene.h"
#include "minigames/fidget/computergame/computer_game_scene.h"
#include "minigames/fidget/drum/drum_scene.h"
#include "minigames/fidget/fingerrings/finger_rings_scene.h"
#include "minigames/fidget/hairynoses/hairy_noses_scene.h"
#include "minigames/fidget/heart/heart_scene.h"
#include "minigames/fidget/keyboard/keyboard_scene.h"
#include "minigames/fidget/lawnmower/lawn_mower_scene.h"
#include "minigames/fidget/musicbox/music_box_scene.h"
#include "minigames/fidget/newton/newton_scene.h"
#include "minigames/fidget/piano/piano_scene.h"
#include "minigames/fidget/slime/slime_scene.h"
#include "minigames/fidget/snowblower/snow_blower_scene.h"
#include "minigames/fidget/sponge/sponge_scene.h"
#include "minigames/fidget/vacuumcleaner/vacuum_cleaner_scene.h"
#include "minigames/fidget/watermelonseeds/seeds_scene.h"
#include "minigames/fidget/waterring/water_ring_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

using Builder = void (*)(engine::Scene&);

// One toy under test. The name serves twice, as the key under which the scene is registered and
// loaded and as the suffix of the generated test's name, so it must be unique in the table and
// hold only letters, digits or underscores, as GoogleTest requires.
struct Game {
  const char* name;
  Builder build;
};

// Words a keyboard or a button keeps in some languages, and what is not a word at all.
bool MayStayAsIs(const std::string& text) {
  // The match is exact and case-sensitive: "OK" may stay, while "Ok" has two letters and must
  // change.
  static const std::set<std::string> kept = {"OK", "Tab", "Alt", "Ctrl", "Enter", "Shift"};
  if (kept.count(text)) return true;
  // The count works on bytes, with no UTF-8 decoding: "10" gives 0, "Q" gives 1 and an empty text
  // 0, so all three may stay, while "Go" gives 2 and must differ.
  int letters = 0;
  for (unsigned char c : text) letters += std::isalpha(c) ? 1 : 0;
  return letters <= 1;  // numbers, signs, a letter or digit key's cap
}

// A term shown as itself because no table has it: "game.name".
bool LooksLikeATerm(const std::string& text) {
  // Needs a dot with something on both sides, so "Done." and ".5" are ruled out here.
  const std::size_t dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 >= text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Everything but that first dot must be a letter. A space, digit or second dot makes it
    // ordinary text, so "3.5" and "Well done. Next" are no terms.
    if (i != dot && !std::islower(c) && !std::isupper(c)) return false;
  }
  return true;
}

// Path -> text of every interface and world text in the loaded scenes.
std::map<std::string, std::string> TextsOf(engine::Engine& e) {
  // Objects that are switched off are read too, since nothing here filters on activity. Objects
  // sharing a path share one entry, and the one visited last wins.
  std::map<std::string, std::string> out;
  std::vector<engine::GameObject*> todo;
  for (int i = 0; i < e.scenes().sceneCount(); ++i) {
    engine::Scene* scene = e.scenes().GetSceneAt(i);
    if (!scene) continue;
    for (engine::GameObject* root : scene->GetRootGameObjects()) todo.push_back(root);
  }
  while (!todo.empty()) {
    engine::GameObject* g = todo.back();
    todo.pop_back();
    if (auto* t = g->GetComponent<engine::ui::Text>()) out[g->path()] = t->text;
    // The suffix keeps both texts when one object carries an interface text and a world text.
    if (auto* m = g->GetComponent<engine::TextMesh>()) out[g->path() + " (world)"] = m->text;
    for (engine::GameObject* child : g->children()) todo.push_back(child);
  }
  return out;
}

// Shows every text a scene holds hidden for later (a panel, a button that comes at the end of a
// round), with the objects above it, so all of them are read as a player would see them.
void ShowEveryText(engine::Engine& e) {
  std::vector<engine::GameObject*> todo;
  for (int i = 0; i < e.scenes().sceneCount(); ++i) {
    if (engine::Scene* scene = e.scenes().GetSceneAt(i)) {
      for (engine::GameObject* root : scene->GetRootGameObjects()) todo.push_back(root);
    }
  }
  while (!todo.empty()) {
    engine::GameObject* g = todo.back();
    todo.pop_back();
    const bool text = g->GetComponent<engine::ui::Text>() || g->GetComponent<engine::TextMesh>();
    if (text && !g->activeInHierarchy()) {
      // Switching on the text's object alone would not do, as one inactive ancestor still hides
      // it. The climb goes up to the root; branches without a text are left as they were.
      for (engine::GameObject* up = g; up; up = up->parent()) up->SetActive(true);
    }
    for (engine::GameObject* child : g->children()) todo.push_back(child);
  }
}

class FidgetTextsTest : public ::testing::TestWithParam<Game> {
 protected:
  // Runs once for the whole suite, since the loaded tables are static and serve each toy's test.
  static void SetUpTestSuite() {
    const std::string data = std::string(TRANQUO_SOURCE_DIR) + "/data";
    engine::Assets::SetDataRoot(data);
    ASSERT_TRUE(engine::Localization::LoadFrom(data + "/Localization"));
  }
  // Clears the process-wide state that an earlier toy may have left (settings, statics, listeners,
  // hooks, random source), then creates the modules and the shell before the test body loads a
  // scene. The fixed seed makes random choices repeat from run to run.
  void SetUp() override {
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    engine::Random::SetSource(nullptr);
    engine::Random::InitState(5);
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::Physics3DWorld>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);
    engine::GameObject* shell = e.CreateObject("Shell");
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    // The test body loads its scene after this, and the sound and vibration systems have to
    // outlive that load.
    engine::DontDestroyOnLoad(shell);
    engine::Localization::SetLanguage("en");
  }
  // The language is static as well, so a test that stops early on a failed ASSERT must not hand
  // its last language to the next one. The engine member is still alive here and is destroyed only
  // afterwards.
  void TearDown() override {
    engine::Localization::SetLanguage("en");
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }
  // Fixed steps of a sixtieth of a second, independent of the real clock: three frames are 0.05 s
  // of game time.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }

  engine::Engine e;
};

TEST_P(FidgetTextsTest, EveryTextReadsInEachLanguage) {
  const Game& game = GetParam();
  e.scenes().Register(game.name, game.build);
  e.scenes().LoadScene(game.name);
  Frame(3);
  ShowEveryText(e);
  // Objects just switched on get a frame to run before their texts are taken as the English
  // baseline.
  Frame(1);
  const std::map<std::string, std::string> english = TextsOf(e);
  for (const auto& [path, text] : english) EXPECT_FALSE(LooksLikeATerm(text)) << path << ": " << text;
  for (const engine::Language& language : engine::Localization::Languages()) {
    if (language.code == "en") continue;
    // The scene is not rebuilt: the texts already on show have to follow the switch within the
    // next frame.
    engine::Localization::SetLanguage(language.code);
    Frame(1);
    const std::map<std::string, std::string> shown = TextsOf(e);
    for (const auto& [path, text] : english) {
      auto it = shown.find(path);
      // A path missing after the switch ends this toy's test, because the iterator is used below;
      // the EXPECT checks only record a failure and go on to the next text.
      ASSERT_NE(it, shown.end()) << path;
      // Judged by the English text, so a "Tab" cap is skipped in each language, whatever it reads
      // there.
      if (MayStayAsIs(text)) continue;
      EXPECT_NE(it->second, text) << language.code << " " << path;
      EXPECT_FALSE(LooksLikeATerm(it->second)) << language.code << " " << path << ": " << it->second;
    }
  }
  // Back in English every text is the English one again.
  engine::Localization::SetLanguage("en");
  Frame(1);
  // Compares whole maps, so an object that appeared, vanished or changed its text along the way
  // fails here too.
  EXPECT_EQ(TextsOf(e), english);
}

namespace ns_ = Tranquo::MiniGame;

// A new toy needs only a row here to be tested.
const Game kGames[] = {
    {"ClawMachine", ns_::ClawMachine::BuildClawMachineScene},
    {"BoxTissues", Bopple::MiniGame::BoxTissues::BuildBoxTissuesScene},
    {"HairyNoses", ns_::HairyNoses::BuildHairyNosesScene},
    {"WaterRing", ns_::Watering::BuildWaterRingScene},
    {"KeyBoard", ns_::KeyBoard::BuildKeyBoardScene},
    {"FingerRings", Bopple::MiniGame::FingerRing::BuildFingerRingsScene},
    {"CoinSlide", ns_::CoinSlide::BuildCoinSlideScene},
    {"ButtonLamp", ns_::ButtonLamp::BuildButtonLampScene},
    {"Heart", ns_::HeartGame::BuildHeartScene},
    {"SnowBlower", ns_::SnowBlower::BuildSnowBlowerScene},
    {"MusicBox", ns_::MusicBox::BuildMusicBoxScene},
    {"BubbleWrap", ns_::BubblWrap::BuildBubbleWrapScene},
    {"Slime", ns_::Slime2::BuildSlimeScene},
    {"Sponge", Tranquo::Minigame::SpongeGame::BuildSpongeScene},
    {"WatermelonSeeds", ns_::WatermelonSeeds::BuildWatermelonSeedsScene},
    {"Newton", ns_::Newton::BuildNewtonScene},
    {"Piano", ns_::Piano::BuildPianoScene},
    {"Drum", ns_::Drum::BuildDrumScene},
    {"ComputerGame", ns_::ComputerGame::BuildComputerGameScene},
    {"VacuumCleaner", ns_::VacuumCleaner::BuildVacuumCleanerScene},
    {"LawnMower", ns_::CutTheGrass::BuildLawnMowerScene},
};

// The last argument names each case after its toy instead of its index, for example
// Toys/FidgetTextsTest.EveryTextReadsInEachLanguage/Piano, so a single toy can be picked with a
// test filter.
INSTANTIATE_TEST_SUITE_P(Toys, FidgetTextsTest, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<Game>& info) { return std::string(info.param.name); });

}  // namespace
