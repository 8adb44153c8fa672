// The shipped catalogue and tutorial assets: they load, every entry is usable, and every game's
// icon is drawn and looks unlike every other one. Writes a contact sheet of all icons to
// <build>/shell_screens/icons.png for a look.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/render/display.h"
#include "tests/shell/shell_fixture.h"

namespace shell_test {
namespace {

using Tranquo::MiniGames;
using Tranquo::MiniGameType;

TEST_F(ShellTest, ShippedCatalogueEntriesAreUsable) {
  MiniGames* m = MiniGames::Instance();
  ASSERT_NE(m, nullptr);
  std::set<int> ids;
  std::set<std::string> scenes;
  for (const auto& e : m->listMiniGame) {
    ASSERT_TRUE(e);
    const std::string name = QuorTools::EnumName(e->iD);
    EXPECT_TRUE(QuorTools::EnumIsDefined(e->iD)) << name;
    EXPECT_NE(e->iD, QuorTools::MiniGameId::None);
    EXPECT_TRUE(ids.insert(static_cast<int>(e->iD)).second) << "twice: " << name;
    EXPECT_FALSE(e->sceneName.empty()) << name;
    EXPECT_TRUE(scenes.insert(e->sceneName).second) << "scene twice: " << e->sceneName;
    EXPECT_FALSE(e->displayName.empty()) << name;
    EXPECT_FALSE(e->icon.layers.empty()) << name;
    // The two-player games are exactly the duels of type Multi.
    EXPECT_EQ(e->is2Player, e->type == MiniGameType::Multi) << name;
  }
  EXPECT_EQ(m->listMiniGame.size(), 70u);
  EXPECT_FALSE(m->url.empty());  // from config/hosts.json
  EXPECT_EQ(m->url.rfind("https://", 0), 0u);
  EXPECT_GE(m->lstMiniGameHot.size(), 3u);
  for (auto id : m->lstMiniGameHot) EXPECT_TRUE(MiniGames::GetMiniGameData(id)) << QuorTools::EnumName(id);
  for (auto id : m->lstMiniGamePriority) EXPECT_TRUE(MiniGames::GetMiniGameData(id)) << QuorTools::EnumName(id);
}

TEST_F(ShellTest, EveryIconIsDrawnAndDistinct) {
  constexpr int kSize = 64;
  MiniGames::List& all = MiniGames::GetAllMiniGameData();
  std::vector<std::vector<std::uint8_t>> pixels;
  for (const auto& e : all) {
    pixels.push_back(Tranquo::IconPainter::PaintPixels(e->icon, kSize));
    // Something is drawn inside the tile besides the tile itself: at least a few colours.
    std::set<std::uint32_t> colours;
    const auto& px = pixels.back();
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
      colours.insert((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4));
    }
    EXPECT_GE(colours.size(), 6u) << QuorTools::EnumName(e->iD);
  }
  // Mean colour difference between any two icons.
  double closest = 1e9;
  std::string pair;
  for (std::size_t a = 0; a < pixels.size(); ++a) {
    for (std::size_t b = a + 1; b < pixels.size(); ++b) {
      double sum = 0;
      // Every third byte is plenty to tell pictures apart.
      std::size_t n = 0;
      for (std::size_t i = 0; i < pixels[a].size(); i += 3, ++n) sum += std::abs(pixels[a][i] - pixels[b][i]);
      double mean = sum / static_cast<double>(n);
      if (mean < closest) {
        closest = mean;
        pair = QuorTools::EnumName(all[a]->iD) + " / " + QuorTools::EnumName(all[b]->iD);
      }
    }
  }
  EXPECT_GT(closest, 12.0) << pair;

  // The contact sheet, 10 icons a row.
  constexpr int kSheetIcon = kSize + 16;
  const int cols = 10;
  const int rows = static_cast<int>((all.size() + cols - 1) / cols);
  engine::Image sheet;
  sheet.width = cols * kSheetIcon;
  sheet.height = rows * kSheetIcon;
  sheet.rgba.assign(static_cast<std::size_t>(sheet.width * sheet.height * 4), 255);
  for (std::size_t k = 0; k < all.size(); ++k) {
    const auto& px = pixels[k];
    const int ox = static_cast<int>(k % cols) * kSheetIcon + 8;
    const int oy = static_cast<int>(k / cols) * kSheetIcon + 8;
    for (int y = 0; y < kSheetIcon - 16; ++y) {
      for (int x = 0; x < kSheetIcon - 16; ++x) {
        const std::size_t s = (static_cast<std::size_t>(y) * (kSheetIcon - 16) + static_cast<std::size_t>(x)) * 4;
        const std::size_t d = (static_cast<std::size_t>(oy + y) * static_cast<std::size_t>(sheet.width) +
                               static_cast<std::size_t>(ox + x)) * 4;
        const float a = px[s + 3] / 255.0f;
        for (int c = 0; c < 3; ++c) {
          sheet.rgba[d + c] = static_cast<std::uint8_t>(px[s + c] * a + sheet.rgba[d + c] * (1 - a));
        }
      }
    }
  }
  std::filesystem::create_directories(std::string(TRANQUO_BINARY_DIR) + "/shell_screens");
  EXPECT_TRUE(sheet.SavePNG(std::string(TRANQUO_BINARY_DIR) + "/shell_screens/icons.png"));
}

}  // namespace
}  // namespace shell_test
