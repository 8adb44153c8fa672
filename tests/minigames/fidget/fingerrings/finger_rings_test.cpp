// The finger rings as a player meets them: the dial under one finger (through the real input
// path), the settings popup freezing and muting it, the exit and hand sensors counting a ring
// once however long it stays, and the round end with its one interstitial and the reset.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/fingerrings/finger_rings.h"
#include "minigames/fidget/fingerrings/finger_rings_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"
#include "tests/support/fake_facade.h"

namespace {

namespace fr = Bopple::MiniGame::FingerRing;
using fr::GameManager;
using fr::Ring;

using Tranquo::Testing::FakeFacade;

class FingerRingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    Tranquo::FrameHooks::SetFacade(&facade);
    engine::Random::SetSource(nullptr);
    engine::Random::InitState(7);
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::Physics3DWorld>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);

    engine::GameObject* shell = e.CreateObject("Shell");
    auto* loader = shell->AddComponent<Tranquo::LoadSceneManager>();
    loader->currentGameScene = QuorTools::MiniGameId::FingerRings;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    engine::DontDestroyOnLoad(shell);

    e.scenes().Register(fr::kSceneName, fr::BuildFingerRingsScene);
    e.scenes().LoadScene(fr::kSceneName);
    Frame(2);
    game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(static_cast<int>(game->rings.size()), fr::kRingCount);
    dial = engine::GameObject::Find("FingerRingController")->GetComponent<fr::FingerRingController>();
    ASSERT_NE(dial, nullptr);
  }
  void TearDown() override {
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  engine::Transform& Frame3D() { return game->puzzle->transform(); }
  // How far the frame has turned about world Z from its start turn, in degrees.
  float TurnedDegrees() {
    const glm::quat start = engine::EulerToQuat(fr::Puzzle::kStartRotation);
    const glm::quat rel = Frame3D().rotation() * glm::conjugate(start);
    const glm::vec3 x = rel * glm::vec3(1, 0, 0);
    return std::atan2(x.y, x.x) * 57.29578f;
  }
  glm::vec2 ScreenOfCentre() {
    glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(Frame3D().position());
    return {p.x, p.y};
  }
  // Turns the dial a quarter turn counter-clockwise with finger 0, in small moves.
  void QuarterTurn(float radius = 300.0f) {
    const glm::vec2 c = ScreenOfCentre();
    engine::Input::InjectFingerDown(0, c + glm::vec2(radius, 0.0f));
    Frame();
    for (int i = 1; i <= 9; ++i) {
      const float a = 10.0f * static_cast<float>(i) / 57.29578f;
      engine::Input::InjectFingerMove(0, c + radius * glm::vec2(std::cos(a), std::sin(a)));
      Frame();
    }
    engine::Input::InjectFingerUp(0, c + glm::vec2(0.0f, radius));
    Frame();
  }
  // Holds a ring still at a world point (out of the physics' hands) for some frames.
  static void HoldAt(Ring* r, const glm::vec3& at) {
    r->_rb->SetUseGravity(false);
    r->_rb->SetIsKinematic(true);
    r->transform().SetPosition(at);
  }
  static glm::vec3 ExitPoint() { return engine::GameObject::Find("Exit")->transform().position(); }
  static glm::vec3 HandPoint() { return engine::GameObject::Find("Catch")->transform().position(); }
  std::string ScoreText() { return fr::PopUpGame::Instance()->TxtScore()->text; }
  int Sounds() { return e.GetModule<engine::Audio>().playCount(); }

  FakeFacade facade;
  engine::Engine e;
  GameManager* game = nullptr;
  fr::FingerRingController* dial = nullptr;
};

TEST_F(FingerRingsTest, StayingInASensorCountsOnce) {
  Ring* ring = game->rings[0].get();
  // The exit: many steps inside, one ring out, the ring handed to the container.
  HoldAt(ring, ExitPoint());
  Frame(60);
  EXPECT_TRUE(ring->_isExit);
  EXPECT_EQ(game->numberOfRingOut, 1);
  EXPECT_EQ(ring->transform().parent(), &game->ContainerRing->transform());
  EXPECT_EQ(game->Score(), 0);
  EXPECT_EQ(ScoreText(), "0");
  // The hand: many steps inside, one point and one chime.
  const int before = Sounds();
  HoldAt(ring, HandPoint());
  Frame(60);
  EXPECT_TRUE(ring->_isPlusScore);
  EXPECT_EQ(game->Score(), 1);
  EXPECT_EQ(ScoreText(), "1");
  EXPECT_EQ(Sounds() - before, 1);
  EXPECT_EQ(game->numberOfRingOut, 1);
  EXPECT_TRUE(facade.requests.empty());
}

TEST_F(FingerRingsTest, TheLastRingOutEndsTheRoundOnceAndTheResetPutsEveryRingBack) {
  // Two rings reach the hand, two leave the frame and miss it: the round ends all the same.
  for (int i = 0; i < fr::kRingCount; ++i) {
    Ring* r = game->rings[static_cast<std::size_t>(i)].get();
    HoldAt(r, ExitPoint());
    Frame(5);
    HoldAt(r, i < 2 ? HandPoint() : glm::vec3(3.0f * static_cast<float>(i), -8.0f, 3.0f));
    Frame(5);
  }
  ASSERT_EQ(facade.requests.size(), 1u);
  EXPECT_EQ(facade.requests[0].where, "Inter_Reach3NumOfPlays");
  EXPECT_EQ(facade.requests[0].level, static_cast<int>(QuorTools::MiniGameId::FingerRings));
  EXPECT_FLOAT_EQ(facade.requests[0].delay, 0.0f);
  EXPECT_TRUE(facade.requests[0].continuePopup);
  EXPECT_EQ(game->Score(), 2);
  Frame(120);
  EXPECT_EQ(facade.requests.size(), 1u);

  // The frame turned meanwhile; the reset puts it back after 1 s and the rings 0.2 s later.
  Frame3D().SetRotation(glm::angleAxis(1.0f, glm::vec3(0, 0, 1)) * Frame3D().rotation());
  facade.requests[0].done();
  Frame(50);
  EXPECT_GT(std::abs(TurnedDegrees()), 1.0f);
  Frame(15);
  EXPECT_NEAR(TurnedDegrees(), 0.0f, 0.01f);
  Frame(15);
  for (auto& w : game->rings) {
    Ring* r = w.get();
    EXPECT_FALSE(r->_isExit);
    EXPECT_FALSE(r->_isPlusScore);
    EXPECT_EQ(r->transform().parent(), &Frame3D());
    EXPECT_NEAR(glm::length(r->transform().localPosition() - r->_posStart), 0.0f, 1e-3f) << r->name();
    EXPECT_TRUE(r->_rb->isKinematic());
  }
  Frame(35);
  for (auto& w : game->rings) {
    EXPECT_FALSE(w->_rb->isKinematic());
    EXPECT_TRUE(w->_rb->useGravity());
  }
  // The score is kept into the next round; the next full round asks again.
  EXPECT_EQ(ScoreText(), "2");
  for (auto& w : game->rings) {
    HoldAt(w.get(), ExitPoint());
    Frame(5);
    HoldAt(w.get(), glm::vec3(0.0f, -8.0f, 3.0f));
    Frame(2);
  }
  EXPECT_EQ(game->numberOfRingOut, 2 * fr::kRingCount);
  EXPECT_EQ(facade.requests.size(), 2u);
}

TEST_F(FingerRingsTest, OneFingerTurnsTheDialByItsAngleAndHidesTheHint) {
  engine::GameObject* hint = engine::GameObject::Find("Tutorial");
  ASSERT_NE(hint, nullptr);
  auto* source = dial->AudioSource.get();
  const glm::vec2 c = ScreenOfCentre();
  engine::Input::InjectFingerDown(0, c + glm::vec2(300.0f, 0.0f));
  Frame();
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_NEAR(TurnedDegrees(), 0.0f, 1e-3f);
  engine::Input::InjectFingerMove(0, c + glm::vec2(0.0f, 300.0f));
  Frame();
  EXPECT_NEAR(TurnedDegrees(), 90.0f, 0.5f);
  EXPECT_FLOAT_EQ(source->volume, 1.0f);
  Frame();  // the finger stays still: the sound stops
  EXPECT_FLOAT_EQ(source->volume, 0.0f);
  engine::Input::InjectFingerMove(0, c + glm::vec2(-300.0f, 0.0f));
  Frame();
  EXPECT_NEAR(TurnedDegrees(), 180.0f, 0.5f);
  engine::Input::InjectFingerUp(0, c + glm::vec2(-300.0f, 0.0f));
  Frame(2);
  EXPECT_FLOAT_EQ(source->volume, 0.0f);
}

TEST_F(FingerRingsTest, TheSettingsPopupFreezesAndMutesTheDialUntilItCloses) {
  auto* source = dial->AudioSource.get();
  EXPECT_FALSE(source->mute);
  auto& bus = QuorTools::EventDispatcher::instance();
  bus.Dispatch(QuorTools::EventName::OnSettingPopupOpened, std::any(true));
  EXPECT_TRUE(source->mute);
  QuarterTurn();
  EXPECT_NEAR(TurnedDegrees(), 0.0f, 1e-3f);
  bus.Dispatch(QuorTools::EventName::OnSettingPopupOpened, std::any(false));
  EXPECT_FALSE(source->mute);
  QuarterTurn();
  EXPECT_NEAR(TurnedDegrees(), 90.0f, 1.0f);
  // With the sound switched off in the popup, the loop stays muted after it closes.
  bus.Dispatch(QuorTools::EventName::OnSettingPopupOpened, std::any(true));
  QuorTools::StaticVariables::SetIsSoundOn(false);
  bus.Dispatch(QuorTools::EventName::OnSettingPopupOpened, std::any(false));
  EXPECT_TRUE(source->mute);
}

}  // namespace
