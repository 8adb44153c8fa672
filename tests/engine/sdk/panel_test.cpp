// The test ad panel over a game screen: it takes every touch, and it is drawn headless into
// sdk_test_ad.png in the build folder.

#include "engine/render/display.h"
#include "engine/render/screen.h"
#include "engine/sdk/mediation.h"
#include "engine/ui/ui.h"
#include "tests/engine/sdk/sdk_fixture.h"

namespace sdktest {
namespace {

using engine::Color;
using engine::sdk::AdBehaviour;
using engine::sdk::AdFormat;
using engine::sdk::MediationSdk;
using engine::sdk::SdkModule;
namespace ui = engine::ui;

class SdkPanelTest : public SdkTest {
 protected:
  // A game screen underneath: a full-screen button that counts taps.
  void BuildGame() {
    engine::GameObject* canvas = ui::CreateCanvas(*e, "Game");
    ui::CreateImage(*canvas, "Sky", ui::Palette::Background(), ui::Place::Stretch());
    gameButton = ui::CreateButton(*canvas, "Play", "Play", ui::Place::Stretch());
    gameButton->onClick.AddListener([this] { ++gameTaps; });
  }
  void ShowAd(AdFormat format, const std::string& unit, const std::string& placement) {
    MediationSdk& ads = MediationSdk::Get(*e);
    ads.Initialize("TEST-SDK-KEY-0000");
    Frame();
    AdBehaviour b;
    b.loadDelay = 0.0f;
    ads.Configure(format, b);
    ads.ConfigureClose(3.0f, 0.0f);
    ads.LoadFullScreen(format, unit);
    Frame();
    ads.ShowFullScreen(format, unit, placement);
    Frame();
    ASSERT_TRUE(SdkModule::Get(*e).fullScreenAdShowing());
  }

  ui::Button* gameButton = nullptr;
  int gameTaps = 0;
};

TEST_F(SdkPanelTest, TheAdTakesEveryTouch) {
  ui::UISystem& uis = e->GetModule<ui::UISystem>();
  uis.SetScreenSize(1080, 1920);
  BuildGame();
  ShowAd(AdFormat::Interstitial, "inter-1", "level_end");
  for (glm::vec2 p : {glm::vec2{540, 960}, glm::vec2{5, 5}, glm::vec2{1075, 1915}, glm::vec2{1000, 1840}}) {
    auto hits = uis.RaycastAll(p);
    ASSERT_FALSE(hits.empty());
    engine::GameObject* top = hits.front().gameObject.get();
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->path().rfind("SdkTestAd", 0) == 0) << top->path() << " at " << p.x << "," << p.y;
  }
  // The close button sits at the top right, over the backdrop.
  auto hits = uis.RaycastAll({1080 - 48 - 66, 1920 - 48 - 66});
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject->name(), "Close");
}

TEST_F(SdkPanelTest, HeadlessScreenshot) {
  engine::Screen::Reset();
  engine::DisplayOptions options;
  options.headless = true;
  options.software = true;
  engine::Display display;
  if (!display.Open(options)) GTEST_SKIP() << "no offscreen renderer";
  BuildGame();
  ShowAd(AdFormat::Rewarded, "rewarded-main", "REWARD_DoubleCoins");
  // Software drawing of a full-size screen is slow: few, long frames (the ad runs on unscaled time).
  e->Tick(1.0f);
  const std::string path = TRANQUO_BINARY_DIR "/sdk_test_ad.png";
  ASSERT_TRUE(display.Capture(path));
  engine::Image px = display.ReadPixels();
  ASSERT_EQ(px.width, 1080);
  ASSERT_EQ(px.height, 1920);
  // Dark backdrop at the edges, the white card in the middle.
  Color edge = px.GetPixel(20, 20);
  EXPECT_LT(edge.r + edge.g + edge.b, 0.5f);
  Color card = px.GetPixel(540, 600);
  EXPECT_GT(card.r + card.g + card.b, 2.8f);

  // Closing removes the panel from the picture.
  e->Tick(2.5f);
  e->Find("SdkTestAd/Close")->GetComponent<ui::Button>()->Press();
  Frame(2);
  Color after = display.ReadPixels().GetPixel(20, 20);
  EXPECT_GT(after.r + after.g + after.b, 2.0f);
  display.Close();
}

}  // namespace
}  // namespace sdktest
