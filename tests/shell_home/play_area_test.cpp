// The play area: the screen less the banner ads, as the frame reports it to games, and the home
// screen's list and button bar standing clear of a banner.

#include "tests/shell_home/home_fixture.h"

#include "engine/sdk/panels.h"
#include "engine/sdk/sdk_module.h"
#include "shell/home/home_builder.h"
#include "shell/home/ui_manager.h"
#include "shell/play_area.h"

namespace {

using engine::sdk::AdFormat;
using engine::sdk::AdViewPosition;

// Puts ad banners on the screen through the SDK panels, runs a frame and compares the play area's
// edges with expected numbers. The first test walks a table of screen sizes and banner positions,
// then reads the same area in a camera's world units. The second builds the real home screen and
// checks that its button bar and list move for a banner and move back. Screen rectangles here
// count y from the bottom, so a bottom banner raises y and a top banner lowers yMax. A frame must
// pass between a banner change and the reading.
class PlayAreaTest : public home_test::HomeTest {
 protected:
  engine::sdk::Panels& Panels() { return engine::sdk::SdkModule::Get(e).panels(); }
  // A missing object fails the test without stopping it. An object that has no screen rectangle
  // gives an empty one and adds no failure of its own.
  engine::Rect RectOf(const std::string& name) {
    engine::GameObject* g = Bot().FindObject(name);
    EXPECT_NE(g, nullptr) << name;
    return g ? engine::ui::ScreenRectOf(*g).value_or(engine::Rect{}) : engine::Rect{};
  }
};

TEST_F(PlayAreaTest, BannersOnTheScreenTakeTheirEdge) {
  EXPECT_EQ(Tranquo::PlayArea::BannerBottom(), 0.0f);  // no ad module yet: the whole screen
  struct View {
    const char* unit;
    AdFormat format;
    AdViewPosition position;
  };
  // The expected bottom and top are the screen pixels taken from each edge. They scale with the
  // screen: 170 at a width of 1080 becomes 85 at 540.
  struct Case {
    const char* what;
    int width, height;
    std::vector<View> views;
    float bottom, top;
  };
  const Case cases[] = {
      {"nothing", 1080, 1920, {}, 0.0f, 0.0f},
      {"a banner at the bottom", 1080, 1920, {{"b", AdFormat::Banner, AdViewPosition::BottomCenter}}, 170.0f, 0.0f},
      {"a banner at the top", 1080, 1920, {{"b", AdFormat::Banner, AdViewPosition::TopLeft}}, 0.0f, 170.0f},
      {"a banner in the middle", 1080, 1920, {{"b", AdFormat::Banner, AdViewPosition::Centered}}, 0.0f, 0.0f},
      {"a medium rectangle at the bottom", 1080, 1920, {{"m", AdFormat::MRec, AdViewPosition::BottomCenter}}, 0.0f,
       0.0f},
      {"both edges", 1080, 1920,
       {{"b", AdFormat::Banner, AdViewPosition::BottomRight}, {"t", AdFormat::Banner, AdViewPosition::TopCenter}},
       170.0f, 170.0f},
      {"a half-size screen", 540, 960, {{"b", AdFormat::Banner, AdViewPosition::BottomCenter}}, 85.0f, 0.0f},
  };
  for (const Case& c : cases) {
    engine::Screen::SetLogicalSize(c.width, c.height);
    ui.SetScreenSize(c.width, c.height);
    for (const View& v : c.views) Panels().ShowAdView(v.unit, v.format, v.position, {});
    Frame();
    EXPECT_NEAR(Tranquo::PlayArea::BannerBottom(), c.bottom, 0.5f) << c.what;
    EXPECT_NEAR(Tranquo::PlayArea::BannerTop(), c.top, 0.5f) << c.what;
    const engine::Rect area = Tranquo::PlayArea::ScreenRect();
    EXPECT_NEAR(area.y, c.bottom, 0.5f) << c.what;
    EXPECT_NEAR(area.yMax(), static_cast<float>(c.height) - c.top, 0.5f) << c.what;
    EXPECT_FLOAT_EQ(area.width, static_cast<float>(c.width)) << c.what;
    // The cases reuse the unit names, and a banner left up would still take its edge in the next
    // case.
    for (const View& v : c.views) Panels().DestroyAdView(v.unit);
    Frame();
    EXPECT_EQ(Tranquo::PlayArea::BannerBottom(), 0.0f) << c.what << ", gone";
    EXPECT_EQ(Tranquo::PlayArea::BannerTop(), 0.0f) << c.what << ", gone";
  }
  engine::Screen::SetLogicalSize(1080, 1920);
  ui.SetScreenSize(1080, 1920);

  // In a camera's world: 100 pixels a unit for the games' camera.
  engine::GameObject* g = e.CreateObject("Cam");
  auto* cam = g->AddComponent<engine::Camera>();
  cam->orthographic = true;
  // The size is half the view's height, so 1920 pixels span 19.2 units and a banner of 170 pixels
  // takes 1.7. Half the width is 9.6 * 1080 / 1920 = 5.4.
  cam->orthographicSize = 9.6f;
  g->transform().SetPosition({0.0f, 0.0f, -10.0f});
  Panels().ShowAdView("b", AdFormat::Banner, AdViewPosition::BottomCenter, {});
  Frame();
  const engine::Rect world = Tranquo::PlayArea::WorldRect(*cam);
  EXPECT_NEAR(world.y, -9.6f + 1.7f, 1e-3f);
  EXPECT_NEAR(world.yMax(), 9.6f, 1e-3f);
  EXPECT_NEAR(world.x, -5.4f, 1e-3f);
  EXPECT_NEAR(world.width, 10.8f, 1e-3f);
}

TEST_F(PlayAreaTest, TheHomeListAndButtonBarStandClearOfABanner) {
  MakeFeedbackSystems();
  e.scenes().Register("HomeTest", [](engine::Scene& s) { Tranquo::Home::BuildHomeUi(s); });
  e.scenes().LoadScene("HomeTest", engine::LoadSceneMode::Additive);
  Frame(2);
  Tranquo::UI::UIManager* registry = Tranquo::UI::UIManager::Instance();
  ASSERT_NE(registry, nullptr);
  registry->ShowShelf();
  registry->ShowHomePopup();
  Seconds(0.6f);
  const engine::Rect bar = RectOf("HomeCanvas/HomePopup/Bar");
  const engine::Rect list = RectOf("ShelfList");
  EXPECT_LT(bar.y, 170.0f);  // built for the whole screen

  Panels().ShowAdView("b", AdFormat::Banner, AdViewPosition::BottomCenter, {});
  Seconds(0.2f);
  // The bar moves up as a whole, while the list gives up 170 pixels at its lower end only.
  EXPECT_NEAR(RectOf("HomeCanvas/HomePopup/Bar").y, bar.y + 170.0f, 0.5f);
  EXPECT_NEAR(RectOf("ShelfList").y, list.y + 170.0f, 0.5f);
  EXPECT_NEAR(RectOf("ShelfList").yMax(), list.yMax(), 0.5f);  // the top stays under the tabs
  // The buttons are reached where they show.
  Bot().Tap(std::string("FavoriteButton"));
  RunBot();
  Seconds(0.6f);
  // The tap opening the popup shows that the raised button also takes input at its new place.
  EXPECT_TRUE(registry->favoritePopup->IsShow());

  Panels().DestroyAdView("b");
  Seconds(0.2f);
  EXPECT_NEAR(RectOf("HomeCanvas/HomePopup/Bar").y, bar.y, 0.5f);
  EXPECT_NEAR(RectOf("ShelfList").y, list.y, 0.5f);
}

}  // namespace
