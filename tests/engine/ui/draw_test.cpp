// Draws canvases into an offscreen software renderer and reads the pixels back.

#include <gtest/gtest.h>

#include "engine/render/display.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

using ui::Image;  // the render module's Image is the pixels read back (engine::Image here)

class UiDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A half-size screen: the canvas scales by 0.5, which the drawing must follow.
    Screen::SetLogicalSize(540, 960);
    DisplayOptions o;
    o.headless = true;
    o.software = true;
    if (!display.Open(o)) GTEST_SKIP() << "no offscreen renderer";
    e = std::make_unique<Engine>();
    ui = &e->GetModule<UISystem>();
    canvas = CreateCanvas(*e, "Canvas");
    CreateImage(*canvas, "Background", Color::White(), Place::Stretch());
  }
  void TearDown() override {
    e.reset();
    display.Close();
    Screen::Reset();
  }
  engine::Image Draw() {
    e->Tick(1.0f / 60.0f);
    return display.ReadPixels();
  }
  static bool Near(Color got, Color want, float tol = 3.0f / 255.0f) { return ApproximatelyEqual(got, want, tol); }

  Display display;
  std::unique_ptr<Engine> e;
  UISystem* ui = nullptr;
  GameObject* canvas = nullptr;
};

TEST_F(UiDrawTest, OrderMasksGroupsAndFills) {
  // Canvas units are 2 screen pixels; the screen centre is (270, 480).
  CreateImage(*canvas, "Red", Color::Red(), Place::Center({200, 200}, {-300, 500}));
  GameObject* top = CreateCanvas(*e, "Top", 1);
  CreateImage(*top, "Blue", Color::Blue(), Place::Center({200, 200}, {-200, 500}));
  // Drawn later in the lower canvas: still under the blue.
  CreateImage(*canvas, "Late", Color::Green(), Place::Center({40, 40}, {-200, 500}));

  RectTransform* window = CreateRect(*canvas, "Window", Place::Center({400, 200}));
  window->gameObject().AddComponent<RectMask2D>();
  CreateImage(window->gameObject(), "Wide", Color::Green(), Place::Center({800, 100}));

  Image* faded = CreateImage(*canvas, "Faded", Color::Black(), Place::Center({200, 200}, {300, 500}));
  faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;

  Image* pie = CreateImage(*canvas, "Pie", Color::Black(), Place::Center({200, 200}, {0, -500}));
  pie->type = Image::Type::Filled;
  pie->fillMethod = Image::FillMethod::Radial360;
  pie->fillOrigin = static_cast<int>(Image::Origin360::Top);
  pie->fillAmount = 0.25f;

  Image* gone = CreateImage(*canvas, "Gone", Color::Black(), Place::Center({100, 100}, {300, -500}));
  gone->gameObject().SetActive(false);

  engine::Image px = Draw();
  ASSERT_EQ(px.width, 540);
  EXPECT_TRUE(Near(px.GetPixel(270 - 150 - 30, 480 + 250), Color::Red()));    // red's left part
  EXPECT_TRUE(Near(px.GetPixel(270 - 100, 480 + 250), Color::Blue()));        // blue canvas on top
  EXPECT_TRUE(Near(px.GetPixel(270 - 150 + 20, 480 + 250), Color::Blue()));   // over the red
  EXPECT_TRUE(Near(px.GetPixel(270 + 80, 480), Color::Green()));              // inside the mask
  EXPECT_TRUE(Near(px.GetPixel(270 + 150, 480), Color::White()));             // cut by the mask
  EXPECT_TRUE(Near(px.GetPixel(270 + 150, 480 + 250), Color(0.5f, 0.5f, 0.5f, 1.0f), 4.0f / 255.0f));
  EXPECT_TRUE(Near(px.GetPixel(270 + 25, 480 - 250 + 25), Color::Black()));   // pie: top-right quarter
  EXPECT_TRUE(Near(px.GetPixel(270 - 25, 480 - 250 + 25), Color::White()));
  EXPECT_TRUE(Near(px.GetPixel(270 + 25, 480 - 250 - 25), Color::White()));
  EXPECT_TRUE(Near(px.GetPixel(270 + 150, 480 - 250), Color::White()));       // inactive: not drawn
}

TEST_F(UiDrawTest, WidgetsAndTextShow) {
  Button* b = CreateButton(*canvas, "Button", "Play", Place::Center({500, 200}, {0, 400}));
  Text* label = CreateText(*canvas, "Label", "Hello", Place::Center({400, 120}, {0, -300}), 80, Color::Black());
  engine::Image px = Draw();
  Rect br = b->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_TRUE(Near(px.GetPixel(static_cast<int>(br.x + 20), static_cast<int>(br.center().y)), Palette::Primary()));
  EXPECT_TRUE(Near(px.GetPixel(static_cast<int>(br.x + 1), static_cast<int>(br.y + 1)), Color::White()));  // rounded corner
  Rect lr = label->GetComponent<RectTransform>()->ScreenRect();
  int dark = 0;
  for (int y = static_cast<int>(lr.y); y < static_cast<int>(lr.yMax()); ++y) {
    for (int x = static_cast<int>(lr.x); x < static_cast<int>(lr.xMax()); ++x) {
      if (px.GetPixel(x, y).grayscale() < 0.3f) ++dark;
    }
  }
  EXPECT_GT(dark, 200);  // "Hello" at 40 px
}

TEST_F(UiDrawTest, ParticlesInACanvasDrawInItsOrder) {
  // Under a canvas, world space is screen pixels.
  auto make = [&](const char* name, glm::vec2 pos) {
    RectTransform* holder = CreateRect(*canvas, name, Place::Center({10, 10}, pos));
    auto* ps = holder->gameObject().AddComponent<ParticleSystem>();
    ps->main.startSpeed = 0.0f;
    ps->main.startSize = 80.0f;
    ps->main.startColor = Color::Red();
    ps->main.playOnAwake = false;
    ps->shape.enabled = false;
    ps->emission.enabled = false;
    ps->Emit(1);
    return holder;
  };
  make("Sparks", {-200, 0});
  RectTransform* hidden = make("Covered", {200, 0});
  CreateImage(*canvas, "Cover", Color::Blue(), Place::Center({100, 100}, {200, 0}));
  (void)hidden;
  engine::Image px = Draw();
  Color spark = px.GetPixel(270 - 100, 480);
  EXPECT_GT(spark.r, 0.8f);
  EXPECT_LT(spark.b, 0.2f);
  EXPECT_TRUE(Near(px.GetPixel(270 + 100, 480), Color::Blue()));  // the later image covers it
}

TEST_F(UiDrawTest, AScreenFillingOpaqueImageSkipsWhatIsUnderIt) {
  // A busy canvas (on its own white full-screen background) under a full-screen opaque game
  // background.
  for (int i = 0; i < 20; ++i) CreateImage(*canvas, "Tile", Color::Green(), Place::Center({40, 40}, {-400.0f + i * 40, 0}));
  engine::Image before = Draw();
  EXPECT_TRUE(Near(before.GetPixel(270, 480), Color::Green()));
  long under = e->GetModule<Renderer>().stats().triangles;

  GameObject* game = CreateCanvas(*e, "Game", 5);
  Image* background = CreateImage(*game, "Background", Color::Blue(), Place::Stretch());
  CreateImage(*game, "Piece", Color::Yellow(), Place::Center({100, 100}));
  engine::Image covered = Draw();
  EXPECT_TRUE(Near(covered.GetPixel(270, 480), Color::Yellow()));
  EXPECT_TRUE(Near(covered.GetPixel(10, 10), Color::Blue()));
  EXPECT_TRUE(Near(covered.GetPixel(529, 949), Color::Blue()));
  EXPECT_LT(e->GetModule<Renderer>().stats().triangles, under);  // neither the tiles nor the camera drew

  // See-through, it hides nothing: everything under it draws again.
  background->color = Color::Blue().WithAlpha(0.5f);
  engine::Image through = Draw();
  EXPECT_TRUE(Near(through.GetPixel(100, 100), Color(0.5f, 0.5f, 1.0f), 0.02f));  // the white shows through
  EXPECT_GT(e->GetModule<Renderer>().stats().triangles, under);
}

}  // namespace
}  // namespace uitest
