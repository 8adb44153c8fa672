#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/glyph_atlas.h"
#include "engine/render/painter.h"
#include "render_fixture.h"

namespace engine {
namespace {

// A line's coverage (alpha, rows from the top) as its glyphs from the atlas put it together.
std::vector<int> Compose(const GlyphAtlas& atlas, const GlyphAtlas::Line& line) {
  std::vector<int> out(static_cast<std::size_t>(line.width) * static_cast<std::size_t>(line.height), 0);
  for (const GlyphAtlas::Placed& g : line.glyphs) {
    const Texture& page = *atlas.page(g.page);
    int px0 = static_cast<int>(std::lround(g.uv.x * static_cast<float>(page.width())));
    int row0 = static_cast<int>(std::lround((1.0f - g.uv.yMax()) * static_cast<float>(page.height())));
    int bx = static_cast<int>(g.box.x), btop = line.height - static_cast<int>(g.box.yMax());
    for (int y = 0; y < static_cast<int>(g.box.height); ++y) {
      for (int x = 0; x < static_cast<int>(g.box.width); ++x) {
        int X = bx + x, Y = btop + y;
        if (X < 0 || Y < 0 || X >= line.width || Y >= line.height) continue;
        std::size_t src = (static_cast<std::size_t>(row0 + y) * static_cast<std::size_t>(page.width()) +
                           static_cast<std::size_t>(px0 + x)) * 4 + 3;
        out[static_cast<std::size_t>(Y) * static_cast<std::size_t>(line.width) + static_cast<std::size_t>(X)] |= page.pixels()[src];
      }
    }
  }
  return out;
}

// Pixels where the composed line and the font library's own rendering of it differ.
int Differences(GlyphAtlas& atlas, const std::string& text, const Font& font, int px, std::string& why) {
  const GlyphAtlas::Line* line = atlas.LineFor(text, font, px);
  if (!line) {
    why = "no line";
    return -1;
  }
  SDL_Surface* s = TTF_RenderUTF8_Blended(font.AtSize(static_cast<float>(px)), text.c_str(), SDL_Color{255, 255, 255, 255});
  SDL_Surface* ref = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (ref->w != line->width || ref->h != line->height) {
    why = "box " + std::to_string(line->width) + "x" + std::to_string(line->height) + " against " + std::to_string(ref->w) +
          "x" + std::to_string(ref->h);
    SDL_FreeSurface(ref);
    return -1;
  }
  std::vector<int> mine = Compose(atlas, *line);
  int differ = 0;
  for (int y = 0; y < ref->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(ref->pixels) + static_cast<std::ptrdiff_t>(y) * ref->pitch;
    for (int x = 0; x < ref->w; ++x) differ += row[x * 4 + 3] != mine[static_cast<std::size_t>(y * ref->w + x)];
  }
  SDL_FreeSurface(ref);
  return differ;
}

TEST(GlyphAtlas, LinesComposeToTheFontsOwnPixels) {
  struct Case {
    const char* text;
    bool bold;
    int px;
  };
  const Case cases[] = {
      {"Bubble Wrap", false, 36},         {"Settings", true, 54},
      {"AVA Wo Ty fi LT", false, 29},     {"Hello, World! Tranquo 123", true, 20},
      {"jig jog Jy", false, 80},          {"Lucky Wheel: spin!", true, 14},
      {"\xC3\x84\xC3\x96\xC3\x9C \xC3\xA9 \xC3\xB1", false, 54},  // accents above the ascent
      {"  spaced  out  ", false, 36},     {"Lucky Wheel", true, 64},
  };
  GlyphAtlas atlas;
  for (const Case& c : cases) {
    const Font& font = c.bold ? *Font::Bold() : *Font::Default();
    std::string why;
    EXPECT_EQ(Differences(atlas, c.text, font, c.px, why), 0) << c.text << " at " << c.px << ": " << why;
  }
}

TEST(GlyphAtlas, GlyphsArePackedOnceAndReused) {
  GlyphAtlas atlas;
  const Font& font = *Font::Default();
  ASSERT_NE(atlas.LineFor("abcab", font, 40), nullptr);
  EXPECT_EQ(atlas.glyphsMade(), 3);  // a, b, c
  atlas.LineFor("abcab", font, 40);
  atlas.LineFor("cab", font, 40);
  EXPECT_EQ(atlas.glyphsMade(), 3);
  atlas.LineFor("cabd", font, 40);
  EXPECT_EQ(atlas.glyphsMade(), 4);
  atlas.LineFor("abcd", font, 41);  // another size: glyphs of its own
  atlas.LineFor("abcd", *Font::Bold(), 40);
  EXPECT_EQ(atlas.glyphsMade(), 12);
  EXPECT_EQ(atlas.pageCount(), 1);
  // Spaces take no room; nothing is drawn for them.
  const GlyphAtlas::Line* spaced = atlas.LineFor("a a", font, 40);
  ASSERT_NE(spaced, nullptr);
  EXPECT_EQ(spaced->glyphs.size(), 2u);
  EXPECT_EQ(atlas.LineFor("", font, 40), nullptr);
}

TEST(GlyphAtlas, PagesGrowThenOpenThenStartAgainWhenAllAreFull) {
  GlyphAtlas atlas;
  const Font& font = *Font::Default();
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string why;
  ASSERT_EQ(Differences(atlas, "Tiny", font, 20, why), 0) << why;
  EXPECT_EQ(atlas.page(0)->height(), GlyphAtlas::kFirstPageHeight);
  // Big glyphs make the first page grow, then need a second: lines placed before stay right.
  for (int px = 120; atlas.pageCount() < 2; px += 10) atlas.LineFor(letters, font, px);
  EXPECT_EQ(atlas.page(0)->height(), GlyphAtlas::kMaxPageHeight);
  EXPECT_EQ(atlas.resets(), 0);
  EXPECT_EQ(Differences(atlas, "Tiny", font, 20, why), 0) << why;
  // Filling every page starts packing again; the line asked for then is whole.
  int px = 200;
  while (atlas.resets() == 0 && px < 2000) atlas.LineFor(letters, font, px += 10);
  EXPECT_EQ(atlas.resets(), 1);
  EXPECT_LE(atlas.pageCount(), GlyphAtlas::kMaxPages);
  EXPECT_EQ(Differences(atlas, letters, font, px, why), 0) << why;
  EXPECT_EQ(Differences(atlas, "Tiny", font, 20, why), 0) << why;
}

class TextPixels : public testing::RenderFixture {};

// Text from the atlas lands on the screen as the whole-line image did, and labels batch.
TEST_F(TextPixels, DrawnTextMatchesTheLineImageAndBatches) {
  const Font& font = *Font::Bold();
  const char* labels[] = {"Bubble Wrap", "Settings", "Lucky Wheel"};
  auto draw = [&](bool fromAtlas) {
    Painter& p = display().BeginFrame();
    p.Clear(Color::Black());
    long before = p.drawCalls();
    for (int i = 0; i < 3; ++i) {
      // Centring puts two of the lines half a pixel off the grid.
      Rect r(100, 1500 - 300.0f * static_cast<float>(i), 800, 120);
      if (fromAtlas) {
        p.DrawText(labels[i], font, 64, Color::Yellow(), r);
      } else {
        // The old way: the line's own texture, centred the same way.
        TextOptions o;
        o.size = 64;
        TextLayout layout;
        LayoutText(labels[i], font, r.size(), o, layout);
        const Texture* tex = p.TextLineTexture(labels[i], font, 64);
        float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
        float top = r.y + layout.top - (layout.lineHeight - h) * 0.5f, x = r.x + layout.lines[0].x;
        // Text at its size is drawn on whole pixels (its bottom-left corner rounded on the screen).
        x = std::round(x);
        top = 1920.0f - std::round(1920.0f - (top - h)) + h;
        glm::vec2 c[4] = {{x, top - h}, {x + w, top - h}, {x + w, top}, {x, top}};
        p.DrawTextureQuad(*tex, c, Rect(0, 0, 1, 1), Color::Yellow());
      }
    }
    p.Flush();
    long calls = p.drawCalls() - before;
    return std::make_pair(display().ReadPixels(), calls);
  };
  auto [first, firstCalls] = draw(true);  // packs the glyphs as it goes
  auto [atlas, atlasCalls] = draw(true);
  auto [lines, lineCalls] = draw(false);
  EXPECT_EQ(first.rgba, atlas.rgba);
  ASSERT_EQ(atlas.rgba.size(), lines.rgba.size());
  int differ = 0, lit = 0;
  for (std::size_t i = 0; i < atlas.rgba.size(); ++i) {
    differ += std::abs(atlas.rgba[i] - lines.rgba[i]) > 1;
    lit += atlas.rgba[i] > 128;
  }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(lit, 3000);
  EXPECT_EQ(lineCalls, 3);   // one per label
  EXPECT_EQ(atlasCalls, 1);  // all three at once
}

// With a GPU the pages live on it alone; a new context (the display opened again) gets the
// glyphs again instead of drawing from pages it never had.
TEST_F(TextPixels, PagesLiveOnTheGpuAndComeBackWithANewContext) {
  auto draw = [&] {
    Painter& p = display().BeginFrame();
    p.Clear(Color::Black());
    p.DrawText("Lucky Wheel", *Font::Bold(), 64, Color::Yellow(), Rect(100, 900, 800, 120));
    p.Flush();
    return display().ReadPixels();
  };
  const Image before = draw();
  ASSERT_GT(GlyphAtlas::Shared().pageCount(), 0);
  EXPECT_TRUE(GlyphAtlas::Shared().page(0)->onDevice());
  EXPECT_TRUE(GlyphAtlas::Shared().page(0)->pixels().empty());
  display().Close();
  DisplayOptions o;
  o.headless = true;
  o.software = true;
  ASSERT_TRUE(display().Open(o));
  const Image after = draw();
  int lit = 0;
  for (std::uint8_t v : after.rgba) lit += v > 128;
  EXPECT_GT(lit, 1000);
  EXPECT_EQ(before.rgba, after.rgba);
}

// Small textures drawn from their copy in the atlas look as drawn from their own, at any scale
// and angle, and a tile's icon, badge and label go out together.
TEST_F(TextPixels, SmallTexturesDrawFromTheAtlasAsFromTheirOwn) {
  auto icon = Texture::Create(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) icon->SetPixel(x, y, Color(x / 63.0f, y / 47.0f, ((x / 8 + y / 8) % 2) * 0.8f, 1.0f));
  auto badge = Texture::Create(40, 20, Color::Hex("#FF6070"));
  auto draw = [&](long* calls) {
    Painter& p = display().BeginFrame();
    p.Clear(Color::Black());
    p.Flush();
    long before = p.drawCalls();
    for (int i = 0; i < 3; ++i) {
      float y = 300.0f + 450.0f * static_cast<float>(i);
      TextureDraw how;
      how.rotation = 25.0f * static_cast<float>(i);
      p.DrawTexture(*icon, Rect(100, y, 64.0f * (1.0f + static_cast<float>(i)), 48.0f * (1.0f + static_cast<float>(i))), how);
      p.DrawTexture(*badge, Rect(500, y, 40, 20));
      p.DrawText("HOT", *Font::Bold(), 30, Color::White(), Rect(600, y, 200, 60));
    }
    p.Flush();
    if (calls) *calls = p.drawCalls() - before;
    return display().ReadPixels();
  };
  draw(nullptr);  // packs the glyphs and copies the textures
  long calls = 0;
  Image placed = draw(&calls);
  EXPECT_EQ(calls, 1);
  // A texture whose pixels keep changing is drawn from its own again: the reference.
  for (int k = 0; k < 4; ++k) {
    icon->SetPixel(0, 0, icon->GetPixel(0, 0));
    badge->SetPixel(0, 0, badge->GetPixel(0, 0));
    draw(nullptr);
  }
  Image own = draw(&calls);
  EXPECT_GT(calls, 1);
  int differ = 0;
  for (std::size_t i = 0; i < placed.rgba.size(); ++i) differ += std::abs(placed.rgba[i] - own.rgba[i]) > 2;
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace engine
