// Noise, materials and colour helpers: the same seed gives the same art, values stay in their
// ranges, tiling textures meet themselves at the edges, and OKLab shades keep their hue.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/art/materials.h"
#include "engine/art/matcap.h"
#include "engine/art/noise.h"
#include "engine/art/palette.h"

namespace engine::art {
namespace {

// Sum of the three channel differences, from 0 to 3 for colours in range; alpha is not compared.
float Diff(const Color& a, const Color& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(Noise, StaysInRangeRepeatsWithItsPeriodAndFollowsItsSeed) {
  FractalOptions tiled;
  tiled.period = 4;
  for (int i = 0; i < 400; ++i) {
    // The steps are no simple fractions of a cell, so samples fall at many places within cells. x
    // runs to about 69 and y to about 10.5, well past the period of 4.
    glm::vec2 p(static_cast<float>(i) * 0.173f, static_cast<float>(i % 37) * 0.291f);
    float v = ValueNoise(p, 3), g = GradientNoise(p, 3), f = Fbm(p, 3), r = Ridged(p, 3);
    ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
    ASSERT_TRUE(g >= -1.01f && g <= 1.01f);
    ASSERT_TRUE(f >= -1.0f && f <= 1.0f);
    ASSERT_TRUE(r >= 0.0f && r <= 1.0f);
    // One period along x here and two along y below. The tolerance is there because adding the
    // shift rounds the coordinates a little.
    ASSERT_NEAR(Fbm(p, 3, tiled), Fbm(p + glm::vec2(4.0f, 0.0f), 3, tiled), 1e-4f);
    ASSERT_NEAR(Fbm(p, 3, tiled), Fbm(p + glm::vec2(0.0f, 8.0f), 3, tiled), 1e-4f);
    // The last argument is the period: moving by 3 on both axes must find the same nearest
    // distance.
    WorleySample w = Worley(p, 5, 3);
    ASSERT_LE(w.f1, w.f2);
    ASSERT_NEAR(w.f1, Worley(p + glm::vec2(3.0f, 3.0f), 5, 3).f1, 1e-4f);
    // Exact equality, as the same point and seed must give the same bits on each call.
    ASSERT_EQ(Fbm(p, 9), Fbm(p, 9));
  }
  EXPECT_NE(Fbm({0.3f, 0.7f}, 1), Fbm({0.3f, 0.7f}, 2));
  glm::vec2 warped = DomainWarp({1.5f, 2.5f}, 0.5f, 4);
  EXPECT_EQ(warped, DomainWarp({1.5f, 2.5f}, 0.5f, 4));
  // Without this, a warp that returned its input would pass the repeat check above.
  EXPECT_GT(glm::length(warped - glm::vec2(1.5f, 2.5f)), 0.0f);
}

TEST(Materials, EveryKindTilesAndHasSomeTexture) {
  const MaterialKind kinds[] = {MaterialKind::Wood,  MaterialKind::BrushedMetal, MaterialKind::Cloth, MaterialKind::Paper,
                                MaterialKind::Sand,  MaterialKind::Marble,       MaterialKind::Snow,  MaterialKind::Grass};
  // Sampled on a 128 x 32 grid: the step across the seam (last column to the first, last row to
  // the first) changes no more than the roughest step between two inner columns or rows.
  constexpr int kCols = 128, kRows = 32;
  for (MaterialKind k : kinds) {
    SCOPED_TRACE(MaterialName(k));
    // The second grid swaps the coordinates, so its columns run along v. One step function then
    // measures both the left-right and the top-bottom seam.
    std::vector<Color> across(kCols * kRows), down(kCols * kRows);
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        // Sampling at cell centres makes the seam as wide as an inner step: from 127.5 / 128 round
        // to 0.5 / 128 is 1 / 128. Samples at 0 and 1 would compare a point with itself.
        float a = (static_cast<float>(c) + 0.5f) / kCols, b = (static_cast<float>(r) + 0.5f) / kRows;
        across[static_cast<std::size_t>(r * kCols + c)] = MaterialAt(k, {a, b});
        down[static_cast<std::size_t>(r * kCols + c)] = MaterialAt(k, {b, a});
      }
    }
    // Adds up the change over all rows between two columns, so one odd pixel does not decide the
    // result.
    auto step = [&](const std::vector<Color>& g, int c0, int c1) {
      float sum = 0.0f;
      for (int r = 0; r < kRows; ++r) sum += Diff(g[static_cast<std::size_t>(r * kCols + c0)], g[static_cast<std::size_t>(r * kCols + c1)]);
      return sum;
    };
    for (const auto* g : {&across, &down}) {
      float roughest = 0.0f;
      // Ends before the last column, keeping the seam out of the limit it is held to.
      for (int c = 0; c + 1 < kCols; ++c) roughest = std::max(roughest, step(*g, c, c + 1));
      EXPECT_LE(step(*g, kCols - 1, 0), roughest + 1e-3f);
    }
    float spread = 0.0f;
    for (const Color& c : across) {
      ASSERT_TRUE(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1);
      // Measured from the first sample; a plain fill would give a mean of 0.
      spread += Diff(c, across[0]);
    }
    EXPECT_GT(spread / static_cast<float>(across.size()), 0.01f) << "a flat colour";
  }
  for (float amount : {0.2f, 0.5f, 0.8f}) {
    float grime = 0.0f, dirt = 0.0f;
    for (int i = 0; i < 400; ++i) {
      // 400 points on a 20 x 20 grid: the remainder gives the column and the whole division the
      // row, both from 0 to 0.95.
      glm::vec2 uv((i % 20) / 20.0f, (i / 20) / 20.0f);
      float g = GrimeMask(uv, amount), d = DirtMask(uv, amount);
      ASSERT_TRUE(g >= 0.0f && g <= 1.0f && d >= 0.0f && d <= 1.0f);
      grime += g;
      dirt += d;
    }
    // Summed over the grid because a mask may leave many points clear; some marks somewhere are
    // enough.
    EXPECT_GT(grime, 0.0f);
    EXPECT_GT(dirt, 0.0f);
  }
  EXPECT_LT(GrimeMask({0.3f, 0.3f}, 0.0f) + GrimeMask({0.7f, 0.2f}, 0.0f), 0.05f);
  TexturePtr wood = MaterialTexture(MaterialKind::Wood, 32);
  // The same pointer, not just equal pixels: kind and size lead to one shared texture.
  EXPECT_EQ(wood, MaterialTexture(MaterialKind::Wood, 32));
  EXPECT_EQ(wood->wrapMode, WrapMode::Repeat);
}

TEST(Palette, OklabRoundTripsAndShadesKeepTheirHue) {
  // Greys, white and black are included because they have no hue, a special case for both
  // conversions.
  const Color colors[] = {Color::FromRGB(0xFF6F91), Color::FromRGB(0x3A86FF), Color::FromRGB(0x7BD389),
                          Color::FromRGB(0xFFD166), Color(0.5f, 0.5f, 0.5f, 1), Color::White(), Color::Black()};
  for (const Color& c : colors) {
    Color back = FromOklab(ToOklab(c));
    EXPECT_NEAR(back.r, c.r, 2e-3f);
    EXPECT_NEAR(back.g, c.g, 2e-3f);
    EXPECT_NEAR(back.b, c.b, 2e-3f);
    Color hsv = FromHsv(ToHsv(c));
    EXPECT_NEAR(hsv.r, c.r, 2e-3f);
    EXPECT_NEAR(hsv.g, c.g, 2e-3f);
    EXPECT_NEAR(hsv.b, c.b, 2e-3f);
    // Allows equality with a little slack: black cannot get darker, nor white lighter on the next
    // line.
    EXPECT_LE(ToOklab(Shade(c, 0.3f)).L, ToOklab(c).L + 1e-4f);
    EXPECT_GE(ToOklab(Tint(c, 0.3f)).L, ToOklab(c).L - 1e-4f);
  }
  EXPECT_NEAR(ToOklab(Color::White()).L, 1.0f, 1e-3f);
  EXPECT_NEAR(ToOklab(Color::Black()).L, 0.0f, 1e-3f);
  Color pink = Color::FromRGB(0xFF6F91);
  // A plain difference that does not wrap. This pink lies near 346 degrees, so a hue pushed past
  // red to 0 would show as almost a whole turn and fail.
  EXPECT_NEAR(ToHsv(Shade(pink, 0.4f)).h, ToHsv(pink).h, 0.03f);
  // Harmonies: the base first; the complement turned back is the base.
  std::vector<Color> tri = Harmonize(pink, Harmony::Triadic);
  ASSERT_EQ(tri.size(), 3u);
  EXPECT_EQ(tri[0], pink);
  // (A muted colour, so its complement stays inside what a screen shows.)
  Color rose(0.7f, 0.55f, 0.6f, 1.0f);
  Color comp = Harmonize(rose, Harmony::Complementary)[1];
  EXPECT_LT(Diff(RotateHue(comp, 180), rose), 0.03f);
  // Turning the hue keeps the OKLab lightness, so the complement looks about as light as its base.
  EXPECT_NEAR(ToOklab(comp).L, ToOklab(rose).L, 0.01f);
  EXPECT_GT(comp.g, comp.r);  // a rose's complement is greenish
  ToyPalette p = MakeToyPalette(pink);
  EXPECT_GT(ToOklab(p.light).L, ToOklab(p.base).L);
  EXPECT_LT(ToOklab(p.dark).L, ToOklab(p.base).L);
  // Completes a strict order of lightness: light, base, dark, outline.
  EXPECT_LT(ToOklab(p.outline).L, ToOklab(p.dark).L);
}

TEST(Matcap, TexturesAreLitSpheresAndAMaterialCarriesOne) {
  const MatcapKind kinds[] = {MatcapKind::GlossyPlastic, MatcapKind::Metal, MatcapKind::Jelly, MatcapKind::Glass,
                              MatcapKind::Rubber};
  for (MatcapKind k : kinds) {
    SCOPED_TRACE(MatcapName(k));
    TexturePtr t = MatcapTexture(k, Color::FromRGB(0x3A86FF), 64);
    ASSERT_TRUE(t);
    // Asking again with the same kind, colour and size gives the same texture object.
    EXPECT_EQ(t, MatcapTexture(k, Color::FromRGB(0x3A86FF), 64));
    // Opaque everywhere; lit from the upper left, so that side is brighter than the lower right.
    for (int y = 0; y < 64; y += 9)
      for (int x = 0; x < 64; x += 9) ASSERT_EQ(t->GetPixel(x, y).a, 1.0f);
    // Row 0 is at the bottom, so (22, 44) lies in the upper left and (44, 18) in the lower right.
    EXPECT_GT(t->GetPixel(22, 44).grayscale(), t->GetPixel(44, 18).grayscale());
  }
  MaterialPtr m = MatcapMaterial(MatcapKind::Jelly, Color::FromRGB(0xFF6F91), 64);
  EXPECT_EQ(m->shader, kMatcapShader);
  // The material holds the shared texture itself, so materials of the same look need no texture of
  // their own.
  EXPECT_EQ(GetMatcap(*m), MatcapTexture(MatcapKind::Jelly, Color::FromRGB(0xFF6F91), 64));
  SetMatcap(*m, nullptr);
  // Setting null takes the matcap off, and reading it then gives an empty pointer.
  EXPECT_FALSE(GetMatcap(*m));
}

}  // namespace
}  // namespace engine::art
