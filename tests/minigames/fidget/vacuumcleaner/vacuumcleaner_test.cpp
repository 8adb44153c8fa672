// The vacuum cleaner as a player meets it: the floor's limits from the camera, the dust spawned
// on it, the cleaner pushed by drags and stopped at each edge on its own axis, specks sucked by
// the mouth only, the round's end at 1470 specks with its one request, the cover bringing every
// speck back, and the pause while the settings popup is open.

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/physics3d/collider.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/vacuumcleaner/vacuum_cleaner.h"
#include "minigames/fidget/vacuumcleaner/vacuum_cleaner_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "shell/play_area.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"
#include "tests/support/fake_facade.h"

namespace {

namespace vc = Tranquo::MiniGame::VacuumCleaner;

using Tranquo::Testing::FakeFacade;

class VacuumCleanerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    Tranquo::FrameHooks::SetFacade(&facade);
    engine::Random::SetSource(nullptr);
    engine::Random::InitState(5);
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);

    engine::GameObject* shell = e.CreateObject("Shell");
    auto* loader = shell->AddComponent<Tranquo::LoadSceneManager>();
    loader->currentGameScene = QuorTools::MiniGameId::VacuumCleaner;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    engine::DontDestroyOnLoad(shell);

    e.scenes().Register(vc::kSceneName, vc::BuildVacuumCleanerScene);
    e.scenes().LoadScene(vc::kSceneName);
    Frame(50);  // the specks come 0.7 s after the start
    manager = vc::VacuumCleanerGameManager::Instance();
    dust = vc::DustManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(dust, nullptr);
    cleaner = manager->vacuumCleaner.get();
    ASSERT_NE(cleaner, nullptr);
    mouth = e.Find("Mouth")->GetComponent<engine::Collider>();
    ASSERT_NE(mouth, nullptr);
  }
  void TearDown() override {
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  // A finger down, moved by `delta` pixels in each of `steps` frames, and lifted.
  void Drag(glm::vec2 from, glm::vec2 delta, int steps) {
    engine::Input::InjectFingerDown(0, from);
    Frame();
    glm::vec2 at = from;
    for (int i = 0; i < steps; ++i) {
      at += delta;
      engine::Input::InjectFingerMove(0, at);
      Frame();
    }
    engine::Input::InjectFingerUp(0, at);
    Frame(2);
  }
  int Visible() const {
    int n = 0;
    for (const auto& d : dust->dusts) n += d && d->gameObject().activeSelf();
    return n;
  }
  engine::AudioSource* Motor() const { return vc::SoundVacuumCleaner::Instance()->audioSource.get(); }
  bool ButtonShown() const { return manager->buttonNewGame->gameObject().activeSelf(); }
  void Popup(bool open) {
    QuorTools::EventDispatcher::instance().Dispatch(QuorTools::EventName::OnSettingPopupOpened, std::any(open));
  }

  FakeFacade facade;
  engine::Engine e;
  vc::VacuumCleanerGameManager* manager = nullptr;
  vc::DustManager* dust = nullptr;
  vc::VacuumCleaner* cleaner = nullptr;
  engine::Collider* mouth = nullptr;
};

TEST_F(VacuumCleanerTest, TheFloorComesFromTheCameraAndTheDustLiesOnIt) {
  EXPECT_NEAR(manager->limitPosLeft, -5.4f, 1e-3f);
  EXPECT_NEAR(manager->limitPosRight, 5.4f, 1e-3f);
  EXPECT_NEAR(manager->limitPosTop, 9.6f, 1e-3f);
  EXPECT_NEAR(manager->limitPosBottom, -9.6f, 1e-3f);
  ASSERT_EQ(static_cast<int>(dust->dusts.size()), vc::kDustCount);
  // The cleaner stands on the floor: what lies under its mouth is sucked at once.
  int sucked = 0;
  for (const auto& d : dust->dusts) {
    const glm::vec3 p = d->posStart;
    ASSERT_GE(p.x, -5.4f - 1e-3f);
    ASSERT_LE(p.x, 5.4f + 1e-3f);
    ASSERT_GE(p.z, -6.6f - 1e-3f);
    ASSERT_LE(p.z, 7.6f + 1e-3f);
    ASSERT_FLOAT_EQ(p.y, vc::kDustY);
    if (d->isSucked) {
      ASSERT_EQ(d->transform().position(), p);
    } else {
      ++sucked;
      ASSERT_FALSE(d->gameObject().activeSelf());
    }
  }
  EXPECT_LT(sucked, 60);
  EXPECT_EQ(manager->GetAmountOfDustSucked(), sucked);
  EXPECT_EQ(Visible(), vc::kDustCount - sucked);
  EXPECT_FALSE(ButtonShown());
  EXPECT_FALSE(Motor()->mute);
}

TEST_F(VacuumCleanerTest, ADragPushesTheCleanerAHundredPixelsAUnit) {
  const glm::vec3 start = cleaner->transform().position();
  Drag({540, 900}, {10.0f, 5.0f}, 20);
  const glm::vec3 now = cleaner->transform().position();
  EXPECT_NEAR(now.x - start.x, 2.0f, 1e-3f);
  EXPECT_NEAR(now.z - start.z, 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(now.y, start.y);
  manager->NewGame();
  EXPECT_EQ(cleaner->transform().position(), start);
  EXPECT_EQ(manager->numberOfFloorsCleaned, 1);
}

TEST_F(VacuumCleanerTest, EachEdgeStopsItsOwnAxisOnly) {
  struct Case {
    const char* what;
    glm::vec3 at;      // where the cleaner stands
    glm::vec3 drag;    // pixels
    glm::vec3 expect;  // where it ends
  };
  const Case cases[] = {
      {"left edge", {-5.35f, -5, 0}, {-10, 0, 20}, {-5.35f, -5, 0.2f}},
      {"right edge", {5.35f, -5, 0}, {10, 0, -20}, {5.35f, -5, -0.2f}},
      {"top edge less four", {1, -5, 5.55f}, {30, 0, 10}, {1.3f, -5, 5.55f}},
      {"bottom edge", {1, -5, -9.55f}, {-30, 0, -10}, {0.7f, -5, -9.55f}},
      {"a corner", {5.35f, -5, 5.55f}, {10, 0, 10}, {5.35f, -5, 5.55f}},
      {"away from the edges", {0, -5, 0}, {-30, 0, 40}, {-0.3f, -5, 0.4f}},
      {"back from the left edge", {-5.35f, -5, 0}, {20, 0, 0}, {-5.15f, -5, 0}},
  };
  for (const Case& c : cases) {
    cleaner->transform().SetPosition(c.at);
    cleaner->VacummCleanerMove(c.drag);
    const glm::vec3 p = cleaner->transform().position();
    EXPECT_NEAR(p.x, c.expect.x, 1e-4f) << c.what;
    EXPECT_NEAR(p.z, c.expect.z, 1e-4f) << c.what;
    EXPECT_NEAR(cleaner->limitX, c.at.x + c.drag.x * 0.01f, 1e-4f) << c.what;
    EXPECT_NEAR(cleaner->limitZ, c.at.z + c.drag.z * 0.01f, 1e-4f) << c.what;
  }
}

TEST_F(VacuumCleanerTest, TheMouthSucksWhatItPassesAndNothingElseDoes) {
  // Park the cleaner's mouth on the first speck.
  vc::Dust* first = dust->dusts.front().get();
  const glm::vec3 head = e.Find("Mouth")->transform().position() - cleaner->transform().position();
  const glm::vec3 p = first->posStart;
  cleaner->transform().SetPosition({p.x - head.x, cleaner->transform().position().y, p.z - head.z});
  Frame(10);
  EXPECT_FALSE(first->isSucked);
  EXPECT_FALSE(first->gameObject().activeSelf());
  const int sucked = manager->GetAmountOfDustSucked();
  EXPECT_GE(sucked, 1);
  EXPECT_EQ(vc::kDustCount - Visible(), sucked);  // every sucked speck is gone, counted once
  EXPECT_GT(e.GetModule<engine::Audio>().playCount(), 0);
  EXPECT_EQ(e.GetModule<engine::Audio>().lastClipName().rfind("VacuumSuck", 0), 0u);

  // Another collider touching a speck does nothing.
  vc::Dust* other = dust->dusts.back().get();
  ASSERT_TRUE(other->isSucked);
  other->OnTriggerStay(other->GetComponent<engine::Collider>());
  other->OnTriggerStay(nullptr);
  EXPECT_TRUE(other->isSucked);
  // A speck on its way in is not counted twice.
  first->OnTriggerStay(mouth);
  EXPECT_EQ(manager->GetAmountOfDustSucked(), sucked);
}

TEST_F(VacuumCleanerTest, The1470thSpeckEndsTheRoundWithOneRequestAndTheCoverBringsAllBack) {
  // The cleaner off the dust, and the count from nothing.
  // Parked off the floor, where it sucks nothing (it no longer keeps itself on the screen).
  cleaner->GetComponent<Tranquo::KeepInPlayArea>()->SetEnabled(false);
  cleaner->transform().SetPosition({0, -5, -9.5f});
  Frame(2);
  dust->ShowDust();
  manager->ResetAmountOfDustSucked();
  Frame(2);
  ASSERT_EQ(Visible(), vc::kDustCount);
  auto& list = dust->dusts;
  for (int i = 0; i < 1469; ++i) list[static_cast<std::size_t>(i)]->OnTriggerStay(mouth);
  EXPECT_EQ(manager->GetAmountOfDustSucked(), 1469);
  EXPECT_TRUE(facade.requests.empty());
  EXPECT_FALSE(ButtonShown());

  list[1469]->OnTriggerStay(mouth);
  ASSERT_EQ(facade.requests.size(), 1u);
  const FakeFacade::Request& r = facade.requests.front();
  EXPECT_EQ(r.delay, 0.0f);
  EXPECT_EQ(r.where, "Inter_EndRoundVacuumCleaner");
  EXPECT_EQ(r.level, 119);
  EXPECT_TRUE(r.continuePopup);
  EXPECT_EQ(manager->GetAmountOfDustSucked(), 0);  // reset at once
  EXPECT_TRUE(ButtonShown());

  // Specks sucked before the ad is over count towards the next floor.
  list[1470]->OnTriggerStay(mouth);
  EXPECT_EQ(manager->GetAmountOfDustSucked(), 1);
  Frame(10);
  EXPECT_EQ(Visible(), vc::kDustCount - 1471);  // the 30 left over stay on the floor
  EXPECT_EQ(facade.requests.size(), 1u);

  // The new-game button puts the cleaner back.
  cleaner->transform().SetPosition({2, -5, 2});
  manager->buttonNewGame->ThisButton()->Press();
  EXPECT_EQ(cleaner->transform().position(), cleaner->posStart);
  EXPECT_EQ(manager->numberOfFloorsCleaned, 1);

  // The ad is over: the button goes, the cover slides in (0.5 s), every speck comes back at its
  // first place, the cover slides out (0.3 s + 0.5 s).
  engine::GameObject* cover = dust->floor.get();
  cleaner->transform().SetPosition({0, -5, -9.5f});
  r.done();
  EXPECT_FALSE(ButtonShown());
  Frame(15);
  EXPECT_LT(cover->transform().position().x, vc::kCoverRest.x);
  EXPECT_EQ(Visible(), vc::kDustCount - 1471);
  Frame(17);
  EXPECT_NEAR(cover->transform().position().x, 0.0f, 1e-3f);
  EXPECT_EQ(Visible(), vc::kDustCount);
  for (const auto& d : list) {
    ASSERT_TRUE(d->isSucked);
    ASSERT_EQ(d->transform().position(), d->posStart);
  }
  Frame(50);
  EXPECT_EQ(cover->transform().position(), vc::kCoverRest);
  EXPECT_EQ(facade.requests.size(), 1u);
}

TEST_F(VacuumCleanerTest, TheSettingsPopupStopsTheCleanerAndMutesIt) {
  struct Case {
    const char* what;
    bool soundOn;
  };
  for (const Case c : {Case{"sound off", false}, Case{"sound on", true}}) {
    QuorTools::StaticVariables::SetIsSoundOn(c.soundOn);
    Popup(true);
    EXPECT_TRUE(Motor()->mute) << c.what;
    const glm::vec3 before = cleaner->transform().position();
    Drag({540, 900}, {10.0f, 10.0f}, 10);
    EXPECT_EQ(cleaner->transform().position(), before) << c.what;

    Popup(false);
    EXPECT_EQ(Motor()->mute, !c.soundOn) << c.what;
    Drag({540, 900}, {10.0f, 10.0f}, 10);
    EXPECT_NEAR(cleaner->transform().position().x, before.x + 1.0f, 1e-3f) << c.what;
    cleaner->ResetPosition();
  }
  // A notice that is not the popup's changes nothing.
  QuorTools::EventDispatcher::instance().Dispatch(QuorTools::EventName::OnSettingPopupOpened, std::any(3));
  EXPECT_FALSE(Motor()->mute);
}

TEST_F(VacuumCleanerTest, TheBagSwingsWithSidewaysDragsAndStraightensWhenTheFingerRestsOrLifts) {
  engine::Transform& crank = e.Find("Crankshaft")->transform();
  auto yaw = [&] { return crank.localEulerAngles().y > 180.0f ? crank.localEulerAngles().y - 360.0f : crank.localEulerAngles().y; };
  engine::Input::InjectFingerDown(0, {540, 900});
  Frame();
  glm::vec2 at{540, 900};
  for (int i = 0; i < 150; ++i) {
    at.x -= 2.0f;
    engine::Input::InjectFingerMove(0, at);
    Frame();
  }
  EXPECT_NEAR(yaw(), -5.0f, 0.3f);
  Frame(150);  // held still
  EXPECT_NEAR(yaw(), 0.0f, 0.3f);
  for (int i = 0; i < 150; ++i) {
    at.x += 2.0f;
    engine::Input::InjectFingerMove(0, at);
    Frame();
  }
  EXPECT_NEAR(yaw(), 5.0f, 0.3f);
  engine::Input::InjectFingerUp(0, at);
  Frame(150);
  EXPECT_NEAR(yaw(), 0.0f, 0.3f);
}

TEST_F(VacuumCleanerTest, ASpeckOnItsWayInWhenTheFloorIsResetStaysOnTheFloor) {
  cleaner->transform().SetPosition({0, -5, -9.5f});
  Frame(2);
  vc::Dust* speck = dust->dusts[100].get();
  ASSERT_TRUE(speck->isSucked);
  speck->OnTriggerStay(mouth);  // starts its 0.05 s flight into the mouth
  Frame(1);
  dust->ShowDust();
  Frame(10);
  EXPECT_TRUE(speck->gameObject().activeSelf());
  EXPECT_TRUE(speck->isSucked);
  EXPECT_EQ(speck->transform().position(), speck->posStart);
  EXPECT_EQ(speck->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(VacuumCleanerTest, ACompletionAfterThePlayerLeftIsHarmless) {
  cleaner->transform().SetPosition({0, -5, -9.5f});
  Frame(2);
  for (int i = 0; i < 1470; ++i) dust->dusts[static_cast<std::size_t>(i)]->OnTriggerStay(mouth);
  ASSERT_EQ(facade.requests.size(), 1u);
  e.scenes().UnloadSceneAsync(vc::kSceneName);
  Frame(5);
  EXPECT_EQ(vc::DustManager::Instance(), nullptr);
  facade.requests.front().done();
  Frame(40);
}

}  // namespace
