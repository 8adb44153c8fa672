// Art is painted when a scene starts or a picture is first used, never in the frames after: the
// home from a first start (the loading screen, then the shelf), settled, and then 300 frames at
// rest paint no recipe and no shelf icon. Icons are painted as their tiles first show, so frames
// that scroll new tiles in are a first use; the home at rest must reuse what it has.

#include "tests/shell_home/home_fixture.h"

#include "engine/art/paint_cache.h"
#include "engine/render/renderer.h"
#include "shell/fake_load_main_scene.h"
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

}  // namespace
