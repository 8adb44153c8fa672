// The drum kit as a player meets it: fingers landing on the instruments through the real input
// (several in one frame), each instrument's clip and punch, the camera shake that always comes
// back to rest, and the sparks bursting where the finger landed.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/drum/camera_manager.h"
#include "minigames/fidget/drum/collision_tool.h"
#include "minigames/fidget/drum/drum_scene.h"
#include "minigames/fidget/drum/touchable.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

namespace dk = Tranquo::MiniGame::Drum;
using dk::CollisionTool;

// Each test gets its own engine with the drum scene already loaded, and works by injecting
// fingers, ticking frames and then reading hits, plays and transforms. The checks use absolute
// counts, so nothing may play or be hit during SetUp.
class DrumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store, the static variables, the listeners and the frame hooks are shared across the
    // process, so whatever an earlier test left there is cleared before any object is built.
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    engine::Random::SetSource(nullptr);
    // A fixed seed makes random draws repeat from run to run.
    engine::Random::InitState(3);
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);
    engine::GameObject* shell = e.CreateObject("Shell");
    shell->AddComponent<Tranquo::LoadSceneManager>()->currentGameScene = QuorTools::MiniGameId::Drum;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    // Without this, LoadScene below would destroy the shell along with the old scene.
    engine::DontDestroyOnLoad(shell);

    e.scenes().Register(dk::kSceneName, dk::BuildDrumScene);
    e.scenes().LoadScene(dk::kSceneName);
    Frame(2);
    camera = e.Find("DrumCamera")->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    // Read before any touch, while no shake has moved the camera; ScreenOf and the shake checks
    // depend on it.
    rest = camera->transform().position();
  }
  // Runs while the engine member is still alive, so no hook or listener outlasts the objects
  // behind it.
  void TearDown() override {
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  CollisionTool* Tool(const std::string& name) { return e.Find(name)->GetComponent<CollisionTool>(); }
  // Where an instrument's centre shows, measured with the camera at rest.
  glm::vec2 ScreenOf(const std::string& name) {
    // The screen centre is (540, 960) and a world unit spans 100 pixels, so an instrument 1.5
    // units right of and 2 below the camera's rest maps to (690, 760). Using rest instead of the
    // live position keeps a running shake from shifting the aim.
    const glm::vec3 p = e.Find(name)->transform().position();
    return {540.0f + 100.0f * (p.x - rest.x), 960.0f + 100.0f * (p.y - rest.y)};
  }
  int Sounds() { return e.GetModule<engine::Audio>().playCount(); }
  // Summing over the whole kit exposes a hit on an instrument that no finger aimed at.
  int TotalHits() {
    int n = 0;
    for (const dk::InstrumentLayout& s : dk::kInstruments) n += Tool(s.name)->hits();
    return n;
  }

  engine::Engine e;
  engine::Camera* camera = nullptr;
  glm::vec3 rest{0.0f};
};

TEST_F(DrumTest, FiveFingersLandingTogetherPlayFiveInstrumentsInOneFrame) {
  const std::vector<std::string> five = {"Crash", "Snare", "TomMid", "FloorTom", "Kick"};
  // All five landings are queued before the single tick, so one frame has to handle every one of
  // them.
  for (int f = 0; f < 5; ++f) engine::Input::InjectFingerDown(f + 1, ScreenOf(five[static_cast<std::size_t>(f)]));
  Frame();
  EXPECT_EQ(Sounds(), 5);
  std::set<std::string> clips;
  for (const std::string& name : five) {
    EXPECT_EQ(Tool(name)->hits(), 1) << name;
    // A set drops duplicates, so two instruments sharing a clip name would leave fewer than five
    // entries.
    clips.insert(Tool(name)->clipCollision->name());
  }
  EXPECT_EQ(clips.size(), 5u);  // five different instruments' sounds
  EXPECT_EQ(TotalHits(), 5);
  // The fingers stay down: nothing more plays.
  Frame(30);
  for (int f = 0; f < 5; ++f) engine::Input::InjectFingerUp(f + 1, ScreenOf(five[static_cast<std::size_t>(f)]));
  Frame(30);
  EXPECT_EQ(Sounds(), 5);
  EXPECT_EQ(TotalHits(), 5);
}

TEST_F(DrumTest, AFingerRestingOrSlidingOnADrumPlaysItOnce) {
  const glm::vec2 at = ScreenOf("TomHigh");
  engine::Input::InjectFingerDown(0, at);
  Frame(10);
  // The slide moves 3 pixels a frame up to 60, which is 0.6 world units from the landing point.
  for (int i = 1; i <= 20; ++i) {
    engine::Input::InjectFingerMove(0, at + glm::vec2(3.0f * static_cast<float>(i), 0.0f));
    Frame();
  }
  engine::Input::InjectFingerUp(0, at);
  Frame(5);
  EXPECT_EQ(Tool("TomHigh")->hits(), 1);
  EXPECT_EQ(Sounds(), 1);
  // A second landing is a second hit.
  engine::Input::InjectFingerDown(0, at);
  Frame(2);
  engine::Input::InjectFingerUp(0, at);
  Frame(2);
  EXPECT_EQ(Tool("TomHigh")->hits(), 2);
  EXPECT_EQ(Sounds(), 2);
}

TEST_F(DrumTest, DrumsSwellAndCymbalsTipThenComeBackToRest) {
  for (const dk::InstrumentLayout& kind : dk::kInstruments) {
    engine::Transform& t = e.Find(kind.name)->transform();
    // Taken afresh for each instrument, since the kit's resting scales and turns may differ.
    const glm::vec3 scale0 = t.localScale();
    const glm::vec3 euler0 = t.eulerAngles();
    CollisionTool* tool = Tool(kind.name);
    EXPECT_EQ(tool->isScale, !kind.cymbal) << kind.name;
    EXPECT_EQ(tool->isRotaion, kind.cymbal) << kind.name;
    engine::Input::InjectFingerDown(0, ScreenOf(kind.name));
    Frame(3);  // the punch's way out lasts 0.05-0.06 s
    // remainder folds the difference into -180 to 180: a turn from 0 to 355 reads as -5, whose
    // size passes the 4 degree limit. A forward z under 0.97 means a tilt of more than about 14
    // degrees.
    if (kind.cymbal) {
      EXPECT_GT(std::abs(std::remainder(t.eulerAngles().z - euler0.z, 360.0f)), 4.0f) << kind.name;
      // A turn about the view axis alone shows nothing on a round plate: the plate tips, its face
      // turning away from the camera.
      EXPECT_LT(t.forward().z, 0.97f) << kind.name;
    } else {
      EXPECT_GT(glm::length(t.localScale() - scale0), 0.03f) << kind.name;
    }
    engine::Input::InjectFingerUp(0, ScreenOf(kind.name));
    // A third of a second lets the punch finish before the next instrument is touched.
    Frame(20);
    EXPECT_NEAR(glm::length(t.localScale() - scale0), 0.0f, 1e-4f) << kind.name;
    EXPECT_NEAR(std::remainder(t.eulerAngles().z - euler0.z, 360.0f), 0.0f, 1e-3f) << kind.name;
    EXPECT_EQ(tool->hits(), 1) << kind.name;
  }
  // Hits are checked right after each instrument's own touch; this total also catches a later
  // touch that sounds an earlier instrument again.
  EXPECT_EQ(Sounds(), dk::kInstrumentCount);
}

TEST_F(DrumTest, OverlappingShakesLeaveTheCameraWhereItStarted) {
  auto* shaker = e.Find("DrumManager")->GetComponent<dk::CameraManager>();
  EXPECT_EQ(shaker->posStart, rest);
  engine::Transform& kit = e.Find("Kit")->transform();
  const glm::vec3 kitRest = kit.position();
  engine::Input::InjectFingerDown(0, ScreenOf("Kick"));
  Frame(4);
  EXPECT_GT(glm::length(camera->transform().position() - rest), 1e-4f);  // shaking
  EXPECT_EQ(kit.position(), kitRest);  // the kit stays put, so the shake shows
  // This lands while the first shake is still running. A shake that took the displaced position as
  // its rest would leave the camera off its start.
  engine::Input::InjectFingerDown(1, ScreenOf("Ride"));  // a second shake on top of the first
  Frame(4);
  engine::Input::InjectFingerUp(0, ScreenOf("Kick"));
  engine::Input::InjectFingerUp(1, ScreenOf("Ride"));
  Frame(30);
  // The comparison is exact, so even a tiny leftover offset fails.
  EXPECT_EQ(camera->transform().position(), rest);
  EXPECT_EQ(Sounds(), 2);
}

TEST_F(DrumTest, SparksBurstWhereTheFingerLands) {
  // The offset is 0.4 units right and 0.3 down, both beyond the 0.2 tolerance below, so sparks
  // placed at the drum's centre would fail.
  const glm::vec2 at = ScreenOf("Snare") + glm::vec2(40.0f, -30.0f);
  engine::Input::InjectFingerDown(0, at);
  Frame(2);
  engine::ParticleSystem* fx = Tool("Snare")->effect.get();
  ASSERT_NE(fx, nullptr);
  EXPECT_GT(fx->particleCount(), 0);
  const glm::vec3 p = fx->transform().position();
  EXPECT_NEAR(p.x, rest.x + (at.x - 540.0f) / 100.0f, 0.2f);
  EXPECT_NEAR(p.y, rest.y + (at.y - 960.0f) / 100.0f, 0.2f);
  EXPECT_NEAR(p.z, -1.0f, 1e-4f);  // on the kit's plane, in front of the drums
  auto* touchable = e.Find("DrumManager")->GetComponent<dk::Touchable>();
  EXPECT_EQ(touchable->collisionTool.get(), Tool("Snare"));
  // Only the snare's sparks fly.
  for (const dk::InstrumentLayout& kind : dk::kInstruments) {
    if (std::string(kind.name) != "Snare") {
      EXPECT_EQ(Tool(kind.name)->effect->particleCount(), 0) << kind.name;
    }
  }
}

TEST_F(DrumTest, ATouchOffTheInstrumentsPlaysNothing) {
  // The rest height cancels out: this point lies at world height 6 + 9 = 15, straight above the
  // camera. The second finger lands near the bottom left corner.
  engine::Input::InjectFingerDown(0, {540.0f, 960.0f + 100.0f * (6.0f - rest.y) + 900.0f});
  engine::Input::InjectFingerDown(1, {30.0f, 40.0f});
  Frame(3);
  EXPECT_EQ(Sounds(), 0);
  EXPECT_EQ(TotalHits(), 0);
  // A missed touch must not start a shake either.
  EXPECT_EQ(camera->transform().position(), rest);
}

}  // namespace
