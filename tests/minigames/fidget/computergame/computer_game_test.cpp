// The desk computer as a player meets it: pushing the mouse through the real input path moves
// the cursor (pinned at the screen's edges), the cursor turns into a hand over the target only,
// and every click on the target bursts it, moves it, counts and asks for one interstitial, while
// clicks elsewhere only click.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/automation/automation.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "minigames/fidget/computergame/computer_game.h"
#include "minigames/fidget/computergame/computer_game_scene.h"
#include "shell/frame_hooks.h"
#include "shell/home/audio_systems.h"
#include "shell/load_scene_manager.h"
#include "tests/support/fake_facade.h"
#include "toolkit/event_dispatcher.h"
#include "toolkit/static_variables.h"

namespace {

namespace cg = Tranquo::MiniGame::ComputerGame;

using Tranquo::Testing::FakeFacade;

// Each test gets its own engine running the real scene, so clicks and drags pass through input,
// physics and scripts as they do in play. The manager, cursor, target and mouse pointers are
// borrowed from the loaded scene and filled in by SetUp; the tests steer through them and read the
// results back.
class ComputerGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These stores and dispatchers are process-wide and outlive a fixture, so they are emptied
    // before the scene is built; otherwise one test's settings or listeners would leak into the
    // next.
    engine::SettingsStore::Instance().DeleteAll();
    QuorTools::StaticVariables::Forget();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    Tranquo::FrameHooks::ResetAll();
    Tranquo::FrameHooks::SetFacade(&facade);
    engine::Random::SetSource(nullptr);
    // A fixed seed makes whatever the scene draws from engine::Random repeat from run to run.
    engine::Random::InitState(5);
    engine::Screen::SetLogicalSize(1080, 1920);
    e.GetModule<engine::Input>();
    e.GetModule<engine::EventSystem>();
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::ui::UISystem>().SetScreenSize(1080, 1920);

    engine::GameObject* shell = e.CreateObject("Shell");
    auto* loader = shell->AddComponent<Tranquo::LoadSceneManager>();
    loader->currentGameScene = QuorTools::MiniGameId::ComputerGame;
    auto* share = shell->AddComponent<engine::AudioSource>();
    share->playOnAwake = false;
    shell->AddComponent<Tranquo::SoundSystem>()->shareAudioSource = share;
    shell->AddComponent<Tranquo::VibrationSystem>();
    // The shell has to be marked before LoadScene below, so that its loader, sound and vibration
    // components survive the scene change.
    engine::DontDestroyOnLoad(shell);

    e.scenes().Register(cg::kSceneName, cg::BuildComputerGameScene);
    e.scenes().LoadScene(cg::kSceneName);
    Frame(3);
    manager = cg::ComputerGameManager::Instance();
    ASSERT_NE(manager, nullptr);
    cursor = manager->cursor.get();
    target = manager->target.get();
    mouse = e.Find("Mouse")->GetComponent<cg::Mouse>();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use these pointers
    // without checking them.
    ASSERT_TRUE(cursor && target && mouse);
  }
  void TearDown() override {
    // The hooks were handed the address of the fixture's own facade, so they are reset while that
    // member still exists.
    Tranquo::FrameHooks::ResetAll();
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  glm::vec2 ScreenOf(glm::vec3 world) {
    glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // The callback only queues steps; Run then plays them to the end and returns 0 on success. The
  // ASSERT leaves just this helper, so a failed script marks the test as failed but the caller
  // carries on.
  void Play(const std::function<void(engine::Automation&)>& queue) {
    auto& bot = engine::Automation::Attach(e);
    queue(bot);
    ASSERT_EQ(bot.Run(), 0) << bot.error();
  }
  void ClickButton() {
    // The screen point is worked out anew for each click, because the button may have moved since
    // the last one.
    const glm::vec2 at = ScreenOf(e.Find("MouseButton")->transform().position());
    Play([&](engine::Automation& bot) { bot.Tap(at).Wait(0.1f); });
  }
  // Puts the cursor right on the target, as steering it there would.
  void CursorOnTarget() {
    // SetLocalPosition works in the parent's space, so the target's world position is converted
    // first. The cursor keeps its own depth, and the closing frame lets isOverTarget catch up.
    glm::vec3 local = cursor->transform().parent()->InverseTransformPoint(target->GetPosition());
    local.z = cursor->transform().localPosition().z;
    cursor->transform().SetLocalPosition(local);
    Frame();
  }
  // This is a running total, so a test takes a reading beforehand and compares the difference.
  int Sounds() { return e.GetModule<engine::Audio>().playCount(); }

  // Declared ahead of the engine: members are destroyed in reverse order, so the facade outlives
  // everything in the scene that might call it.
  FakeFacade facade;
  engine::Engine e;
  cg::ComputerGameManager* manager = nullptr;
  cg::Cursor* cursor = nullptr;
  cg::Target* target = nullptr;
  cg::Mouse* mouse = nullptr;
};

TEST_F(ComputerGameTest, CursorFollowsTheMouseAndStaysPinnedAtTheScreenEdges) {
  struct Case {
    glm::vec3 start;  // the cursor's local position
    glm::vec3 move;   // the mouse's movement on the desk
    glm::vec3 end;
  };
  // Expected ends are built from the live fields, so retuning does not break the table as long as
  // one unit of movement (s) stays within bx and by, and a hundred units exceed both.
  const float s = cursor->mouseSensitive, bx = cursor->boundX, by = cursor->boundY;
  const Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {s, 0, 0}},                  // sideways stays sideways
      {{0, 0, 0}, {0, 0, 1}, {0, s, 0}},                  // away from the player goes up
      {{0, 0, 0}, {0, 0.1f, 0}, {0, 0, 0.1f * s}},        // a lift moves it off the glass, unclamped
      {{0, 0, 0}, {100, 0, -100}, {bx, -by, 0}},          // a long push pins it in a corner
      {{bx, 0, 0}, {0.5f, 0, 0}, {bx, 0, 0}},             // pushing on at the edge keeps it there
      {{bx, by, 0}, {-1, 0, -1}, {bx - s, by - s, 0}},    // and it comes back at once
      {{-bx, -by, 0}, {-3, 0, -3}, {-bx, -by, 0}},
  };
  for (const Case& c : cases) {
    cursor->transform().SetLocalPosition(c.start);
    cursor->ChangePosition(c.move);
    const glm::vec3 p = cursor->transform().localPosition();
    EXPECT_NEAR(p.x, c.end.x, 1e-4f);
    EXPECT_NEAR(p.y, c.end.y, 1e-4f);
    EXPECT_NEAR(p.z, c.end.z, 1e-4f);
  }
}

TEST_F(ComputerGameTest, OnlyTheTargetTurnsTheCursorIntoAHand) {
  // The cases set local positions, so the target is brought into the space of the cursor's parent.
  const glm::vec3 onTarget = cursor->transform().parent()->InverseTransformPoint(target->GetPosition());
  const glm::vec3 score = e.Find("ScoreText")->transform().localPosition();
  struct Case {
    const char* where;
    glm::vec3 local;
    bool over;
  };
  // The rim cases sit 5% inside and 5% outside this radius. The bare-screen case takes the side
  // opposite the target, at least 2.5 away sideways, so it holds wherever the target starts.
  const float r = cursor->reach;
  const Case cases[] = {
      {"on the target", {onTarget.x, onTarget.y, -0.05f}, true},
      {"at the target's rim", {onTarget.x + r * 0.95f, onTarget.y, -0.05f}, true},
      {"just past it", {onTarget.x + r * 1.05f, onTarget.y, -0.05f}, false},
      {"on the score", {score.x, score.y, -0.05f}, false},
      {"on the bare screen", {onTarget.x > 0 ? -2.5f : 2.5f, -1.5f, -0.05f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    cursor->transform().SetLocalPosition(c.local);
    // The hover state is refreshed by the frame update, not by moving the transform.
    Frame();
    EXPECT_EQ(cursor->isOverTarget, c.over);
    EXPECT_EQ(cursor->CursorMeshRenderer->sprite, c.over ? cursor->handMaterial : cursor->arrowMaterial);
  }
}

TEST_F(ComputerGameTest, EveryHitAsksForOneInterstitialAndMissesOnlyClick) {
  EXPECT_EQ(manager->scoreTextMesh->text, "0");
  // Off the target: the button clicks down and up, scores nothing.
  cursor->transform().SetLocalPosition({-3.0f, -1.9f, -0.05f});
  Frame();
  ASSERT_FALSE(cursor->isOverTarget);
  int sounds = Sounds();
  ClickButton();
  // One sound for the press and one for the release; the clip name below shows that the release
  // came last.
  EXPECT_EQ(Sounds(), sounds + 2);
  EXPECT_EQ(e.GetModule<engine::Audio>().lastClipName(), "MouseClickUp");
  EXPECT_EQ(manager->score, 0);
  EXPECT_TRUE(facade.requests.empty());

  for (int hit = 1; hit <= 3; ++hit) {
    SCOPED_TRACE("hit " + std::to_string(hit));
    // The previous hit moved the target, so the cursor has to be put back on it each round.
    CursorOnTarget();
    ASSERT_TRUE(cursor->isOverTarget);
    const glm::vec3 was = target->GetPosition();
    ClickButton();
    EXPECT_EQ(manager->score, hit);
    EXPECT_EQ(manager->scoreTextMesh->text, std::to_string(hit));
    // Fatal on purpose: back() below must not run on an empty list.
    ASSERT_EQ(static_cast<int>(facade.requests.size()), hit);
    const FakeFacade::Request& r = facade.requests.back();
    EXPECT_EQ(r.delay, 0.0f);
    EXPECT_EQ(r.where, "Inter_ReachComputerScore");
    EXPECT_EQ(r.level, 6);
    EXPECT_TRUE(r.continuePopup);
    EXPECT_FALSE(r.done);
    EXPECT_NE(target->GetPosition(), was);
    // The target jumped away: clicking again where it was is a miss.
    if (!cursor->isOverTarget) {
      // Reached only if the jump took the target out of the cursor's reach; a short jump can leave
      // it still underneath, and then a second click would rightly score.
      ClickButton();
      EXPECT_EQ(manager->score, hit);
      EXPECT_EQ(static_cast<int>(facade.requests.size()), hit);
    }
  }
  EXPECT_NE(e.Find("TargetBurst"), nullptr);  // the last burst is still playing
}

TEST_F(ComputerGameTest, PushingTheMouseMovesTheCursorByItsTravel) {
  const glm::vec3 mouseStart = mouse->transform().position();
  const glm::vec3 cursorStart = cursor->transform().localPosition();
  const glm::vec2 grab = ScreenOf(mouseStart + glm::vec3(0.0f, 0.0f, -0.5f));
  // The wait after the drag lets the release be handled and the mouse come to rest before its
  // travel is measured.
  Play([&](engine::Automation& bot) { bot.Drag(grab, grab + glm::vec2(150.0f, 120.0f), 0.6f).Wait(0.8f); });
  const glm::vec3 travel = mouse->transform().position() - mouseStart;
  // These lower bounds keep the comparison below from passing with both mouse and cursor standing
  // still.
  EXPECT_GT(travel.x, 0.4f);
  EXPECT_GT(travel.z, 0.3f);
  EXPECT_FALSE(mouse->isHolding);
  const glm::vec3 moved = cursor->transform().localPosition() - cursorStart;
  // The ratio holds only while the cursor stays clear of the screen's edges, where its position is
  // clamped.
  EXPECT_NEAR(moved.x, travel.x * cursor->mouseSensitive, 0.02f);
  EXPECT_NEAR(moved.y, travel.z * cursor->mouseSensitive, 0.02f);
}

// The desk is the plane y = 0. From (0, 4, -4) along (0, -0.8, 0.6) the ray needs 5 units to come
// down by 4, and moves 3 in z, giving (0, 0, -1). Pointing upward the distance would be negative,
// which counts as a miss.
TEST_F(ComputerGameTest, AFingerRayThatMissesTheDeskPlaneFindsNoPoint) {
  struct Case {
    glm::vec3 origin, direction;
    bool hits;
    glm::vec3 point;
  };
  const Case cases[] = {
      {{1, 5, -2}, {0, -1, 0}, true, {1, 0, -2}},
      {{0, 4, -4}, {0, -0.8f, 0.6f}, true, {0, 0, -1}},
      {{0, 4, -4}, {0, 0.6f, 0.8f}, false, {}},  // looking up, the plane is behind the ray
      {{0, 4, -4}, {0, 0, 1}, false, {}},        // parallel
  };
  for (const Case& c : cases) {
    glm::vec3 p{0.0f};
    EXPECT_EQ(mouse->Raycast(engine::Ray{c.origin, c.direction}, p), c.hits);
    // The point is compared only on a hit; after a miss its content is left unchecked.
    if (c.hits) {
      EXPECT_NEAR(p.x, c.point.x, 1e-4f);
      EXPECT_NEAR(p.y, c.point.y, 1e-4f);
      EXPECT_NEAR(p.z, c.point.z, 1e-4f);
    }
  }
}

}  // namespace
