// Art is painted when a scene starts or a picture is first used, never in the frames after: the
// home from a first start (the loading screen, then the shelf), settled, and then 300 frames at
// rest paint no recipe and no shelf icon. Icons are painted as their tiles first show, so frames
// that scroll new tiles in are a first use; the home at rest must reuse what it has. The first
// tiles' icons are painted while the start-up bar fills, so the home's first frames paint none.

#include "tests/shell_home/home_fixture.h"

#include "engine/art/paint_cache.h"
#include "engine/render/renderer.h"
#include "shell/fake_load_main_scene.h"
#include "shell/home/shelf.h"
#include "shell/home/home_builder.h"
#include "shell/icon_painter.h"

namespace {

using namespace Tranquo;

class HomePaintTest : public home_test::HomeTest {};

TEST_F(HomePaintTest, TheHomeAtRestPaintsNothing) {
  e.GetModule<engine::Renderer>();
  Home::RegisterScenes(e);
  e.scenes().onSceneLoaded = [](engine::Scene& scene) {
    if (scene.name() != kBootSceneName) return;
    if (auto* startup = FakeLoadMainScene::Instance()) startup->fakeLoadTime = startup->fakeLoadOffAOATime = 0.6f;
  };
  const std::int64_t iconsAtLaunch = IconPainter::paintCount();
  StartGame(e);
  int frames = 0;
  auto homeActive = [&] {
    auto* s = e.scenes().GetActiveScene();
    return s && s->name() == kHomeSceneName;
  };
  for (; frames < 1200 && !homeActive(); ++frames) Frame();
  ASSERT_TRUE(homeActive());
  // Settled: the shelf's entrance and its first tiles are done.
  Seconds(3.0f);
  const engine::art::PaintStats settled = engine::art::GetPaintStats();
  const std::int64_t iconsSettled = IconPainter::paintCount();
  EXPECT_GT(iconsSettled, iconsAtLaunch);  // the shelf's first tiles painted their icons
  Frame(300);
  EXPECT_EQ(engine::art::GetPaintStats().paints, settled.paints);
  EXPECT_EQ(IconPainter::paintCount(), iconsSettled);
}

TEST_F(HomePaintTest, TheFirstTilesAreReadyBeforeTheBarIsFull) {
  e.GetModule<engine::Renderer>();
  Home::RegisterScenes(e);
  e.scenes().onSceneLoaded = [](engine::Scene& scene) {
    if (scene.name() != kBootSceneName) return;
    if (auto* startup = FakeLoadMainScene::Instance()) startup->fakeLoadTime = startup->fakeLoadOffAOATime = 0.6f;
  };
  StartGame(e);
  auto barFull = [] {
    auto* startup = FakeLoadMainScene::Instance();
    return startup && startup->progress() >= 1.0f;
  };
  for (int frames = 0; frames < 1200 && !barFull(); ++frames) Frame();
  ASSERT_TRUE(barFull());
  EXPECT_EQ(FakeLoadMainScene::Instance()->pendingWarmUps(), 0u);  // all done within the bar
  const std::int64_t iconsAtFull = IconPainter::paintCount();
  // The home comes in and its shelf's entrance plays out, no finger on it.
  Seconds(1.0f);
  auto* active = e.scenes().GetActiveScene();
  ASSERT_TRUE(active && active->name() == kHomeSceneName);
  EXPECT_EQ(IconPainter::paintCount(), iconsAtFull);
  // And the tiles in sight do show their icons.
  engine::GameObject* shelf = e.Find("Shelf");
  ASSERT_NE(shelf, nullptr);
  int shown = 0;
  for (UI::ChooseGameButton* tile : shelf->GetComponentsInChildren<UI::ChooseGameButton>()) {
    if (!tile->gameObject().activeInHierarchy() || tile->gameObject().name() == "Tile_ComingSoon") continue;
    engine::ui::Image* icon = tile->gameIconImage.get();
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->sprite, nullptr) << tile->gameObject().name();
    ++shown;
  }
  EXPECT_GE(shown, 4);
}

}  // namespace
