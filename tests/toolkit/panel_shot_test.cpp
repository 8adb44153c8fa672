// A sample panel drawn headless half way through its show and after it, saved as PNGs in the
// build folder (toolkit_panel_mid.png, toolkit_panel_shown.png) to look at.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/display.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"
#include "toolkit/menu_animation.h"

namespace {

using engine::Color;
using engine::Engine;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Palette;
using ui::Place;
using QuorTools::UIAnimation::MenuAnimationControl;
using QuorTools::UIAnimation::MenuItemFade;
using QuorTools::UIAnimation::MenuItemMove;
using QuorTools::UIAnimation::MenuItemScale;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kBackdropAlpha = 0.55f;

// A home-like screen behind, and a result panel over it: the backdrop fades in, the window pops
// up with a little overshoot, the title slides down into place.
MenuAnimationControl* BuildScene(Engine& e) {
  GameObject* home = ui::CreateCanvas(e, "Home");
  ui::CreateImage(*home, "Background", Palette::Background(), Place::Stretch());
  ui::CreateText(*home, "Title", "Tranquo", Place::Top(220, 0), 96.0f);
  const Color tiles[] = {Palette::Primary(), Palette::Secondary(), Palette::Accent(), Palette::Warm()};
  for (int i = 0; i < 8; ++i) {
    // The division by 2 is done on integers before the cast, so tiles pair up in rows: 0 and 1 at
    // y 560, 2 and 3 at 180, 4 and 5 at -200, 6 and 7 at -580.
    glm::vec2 at(i % 2 == 0 ? -250.0f : 250.0f, 560.0f - 380.0f * static_cast<float>(i / 2));
    ui::CreatePanel(*home, "Tile", Place::Center({440, 340}, at), tiles[i % 4], 40.0f);
  }

  GameObject* popup = ui::CreateCanvas(e, "Popup", 10);
  GameObject* panel = &ui::CreateRect(*popup, "ResultPanel", Place::Stretch())->gameObject();
  auto* control = panel->AddComponent<MenuAnimationControl>();

  ui::Image* backdrop =
      ui::CreateImage(*panel, "Backdrop", Color(0.16f, 0.12f, 0.24f, kBackdropAlpha), Place::Stretch());
  auto* fade = backdrop->gameObject().AddComponent<MenuItemFade>();
  fade->showAlpha = kBackdropAlpha;
  fade->hideAlpha = 0.0f;
  fade->TimeShow = 0.3f;

  ui::Image* window = ui::CreatePanel(*panel, "Window", Place::Center({840, 1000}), Palette::Panel(), 56.0f);
  auto* scale = window->gameObject().AddComponent<MenuItemScale>();
  scale->TimeShow = 0.5f;
  // The scale passes full size, reaching 1.06 at 0.7 of the show (0.35 s of 0.5 s), then settles
  // back to exactly 1.
  scale->easeShow = engine::EaseCurve({{0.0f, 0.0f, 0.0f, 3.2f}, {0.7f, 1.06f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});

  // The ribbon carries no item of its own. As a child of the window it grows with the window's
  // scale, while the title slides down to the same spot, y 360.
  ui::CreatePanel(window->gameObject(), "Ribbon", Place::Center({700, 150}, {0, 360}), Palette::Secondary(), 75.0f);
  ui::Text* title = ui::CreateText(window->gameObject(), "Title", "Well done!", Place::Center({680, 140}, {0, 360}),
                                   72.0f, Palette::TextLight());
  auto* move = title->gameObject().AddComponent<MenuItemMove>();
  move->showPos = {0.0f, 360.0f, 0.0f};
  move->hidePos = {0.0f, 560.0f, 0.0f};
  // Delay plus duration is 0.45 s, less than the window's 0.5 s, so the window decides when the
  // show completes.
  move->DelayShow = 0.1f;
  move->TimeShow = 0.35f;
  move->easeShow = engine::Ease::OutBack;

  for (int i = 0; i < 3; ++i) {
    float x = -220.0f + 220.0f * static_cast<float>(i);
    float y = i == 1 ? 130.0f : 90.0f;
    ui::CreateImage(window->gameObject(), "Star", ui::CircleSprite(), Place::Center({150, 150}, {x, y}),
                    Palette::Warm());
  }
  ui::CreateText(window->gameObject(), "Message", "You popped them all.\nTake a deep breath.",
                 Place::Center({700, 180}, {0, -110}), 46.0f);
  ui::CreateButton(window->gameObject(), "Again", "Play again", Place::Center({520, 150}, {0, -330}),
                   Palette::Accent());

  // The list is filled by hand. An item left out of it would take no part in the show or in the
  // snap below.
  control->menuItems = {fade, scale, move};
  // Snapping to the hidden look keeps the panel out of the first picture, which serves as the
  // undimmed reference.
  control->PreviewHide();
  return control;
}

TEST(PanelShotTest, SampleShowsHalfWayAndAfter) {
  // The screen state is reached through static calls and outlives the display, so it is reset on
  // entry and again at the end.
  engine::Screen::Reset();
  engine::Display display;
  engine::DisplayOptions options;
  options.headless = true;
  // A machine that can't draw offscreen skips the test instead of failing it.
  if (!display.Open(options) || !display.canDraw()) GTEST_SKIP() << "no offscreen renderer on this machine";
  {
    // The engine lives in an inner block, so it and its scene are destroyed before the display
    // closes.
    Engine e;
    MenuAnimationControl* control = BuildScene(e);
    e.Tick(kFrame);
    engine::Image before = display.ReadPixels();

    bool shown = false;
    control->StartShow(0.0f, nullptr, [&] { shown = true; });
    // Nine frames put the backdrop at half of its 0.3 s fade, the window at 30% of its time and
    // the title 0.05 s past its delay.
    for (int i = 0; i < 9; ++i) e.Tick(kFrame);  // 0.15 s
    ASSERT_FALSE(shown);
    engine::Image mid = display.ReadPixels();
    const std::string dir = TRANQUO_BINARY_DIR;
    EXPECT_TRUE(display.Capture(dir + "/toolkit_panel_mid.png"));

    // The show needs about 30 frames in all. The limit makes a show that never completes fail at
    // the check below instead of looping forever.
    for (int i = 0; i < 40 && !shown; ++i) e.Tick(kFrame);
    ASSERT_TRUE(shown);
    e.Tick(kFrame);
    engine::Image after = display.ReadPixels();
    EXPECT_TRUE(display.Capture(dir + "/toolkit_panel_shown.png"));

    // The sample points below are fixed pixel positions and hold for this size, so a different
    // size ends the test here.
    ASSERT_EQ(after.width, 1080);
    ASSERT_EQ(after.height, 1920);
    // Off the window, the home screen dims: a little half way, fully after.
    const Color open = before.GetPixel(540, 120);
    // The window is 1000 high about row 960, covering roughly rows 460 to 1460, so row 120 shows
    // the home screen through the backdrop alone.
    const Color half = mid.GetPixel(540, 120);
    const Color dim = after.GetPixel(540, 120);
    EXPECT_LT(half.r, open.r - 0.05f);
    EXPECT_GT(half.r, dim.r + 0.05f);
    const Color shade(0.16f, 0.12f, 0.24f, 1.0f);
    // Plain alpha blending: 45% of the home colour plus 55% of the shade. An open red of 1.0 would
    // give 0.45 + 0.088 = 0.538.
    EXPECT_NEAR(dim.r, open.r * (1 - kBackdropAlpha) + shade.r * kBackdropAlpha, 0.02f);
    // Near the window's full-size edge: not reached half way, white after.
    const Color edgeMid = mid.GetPixel(540 - 390, 960);
    // Column 150 lies 30 pixels inside the full-size window, whose left edge is at 540 - 420 =
    // 120. The window covers it once its scale passes 390 / 420, about 0.93.
    const Color edgeAfter = after.GetPixel(540 - 390, 960);
    // The three channels add up to 3 for pure white.
    EXPECT_LT(edgeMid.r + edgeMid.g + edgeMid.b, 2.8f);
    EXPECT_GT(edgeAfter.r + edgeAfter.g + edgeAfter.b, 2.95f);
  }
  display.Close();
  engine::Screen::Reset();
}

}  // namespace
