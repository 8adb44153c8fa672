// The balloon symbols: each is read back from shaky, shifted, resized and slightly turned copies
// of itself drawn at screen size; scribbles and dots are rejected.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/gesture/symbols.h"

namespace {

using namespace engine::gesture;

// The drawing at screen size (about 300 px), turned, moved and with a shaky hand.
Drawing NoisyCopy(const Drawing& d, std::mt19937& rng, float jitter, float turnDegrees, bool reverse) {
  // Jitter is a share of the drawing's size, since line by line it is multiplied by s: 0.03 at s =
  // 300 spreads points by about 9 pixels.
  std::normal_distribution<float> noise(0.0f, jitter);
  std::uniform_real_distribution<float> scale(250.0f, 350.0f), shift(100.0f, 600.0f);
  // Width and height differ by up to 10 percent, so a copy is slightly stretched as well as
  // resized.
  float s = scale(rng), sx = s * std::uniform_real_distribution<float>(0.9f, 1.1f)(rng);
  glm::vec2 offset(shift(rng), shift(rng));
  float a = turnDegrees * 3.14159265f / 180.0f;
  Drawing out;
  for (const Stroke& stroke : d) {
    Stroke copy;
    for (const glm::vec2& p : stroke) {
      // Turned about the drawing's own origin first. The uneven scale and the offset come
      // afterwards, so the offset itself is not turned.
      glm::vec2 q(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a));
      copy.push_back(offset + glm::vec2(q.x * sx, q.y * s) + glm::vec2(noise(rng), noise(rng)) * s);
    }
    // Flips the direction within each stroke; the order of the strokes stays as it was.
    if (reverse) std::reverse(copy.begin(), copy.end());
    out.push_back(copy);
  }
  return out;
}

TEST(GestureRecognizer, KnowsEveryBalloonSymbol) {
  GestureRecognizer r = BalloonRecognizer();
  std::vector<std::string> names = r.Names();
  EXPECT_EQ(names, std::vector<std::string>({"Curves", "WP", "WWW", "Loop", "A", "O", "I", "V", "Z"}));
  for (const SymbolTemplate& s : BalloonSymbols()) {
    GestureResult exact = r.Recognize(s.drawing);
    EXPECT_EQ(exact.name, s.name);
    EXPECT_NEAR(exact.score, 1.0f, 1e-4f) << s.name;
  }
}

TEST(GestureRecognizer, ReadsNoisyCopiesOfEverySymbol) {
  GestureRecognizer r = BalloonRecognizer();
  // One generator serves the whole test, so adding a symbol or a noise level changes the random
  // copies of everything after it.
  std::mt19937 rng(7);
  struct Noise {
    float jitter, turn;
    bool reverse;
  };
  for (Noise n : {Noise{0.01f, 0.0f, false}, Noise{0.02f, 5.0f, false}, Noise{0.02f, -6.0f, true}, Noise{0.03f, 3.0f, true}}) {
    for (const SymbolTemplate& s : BalloonSymbols()) {
      for (int copy = 0; copy < 5; ++copy) {
        GestureResult got = r.Recognize(NoisyCopy(s.drawing, rng, n.jitter, n.turn, n.reverse));
        EXPECT_EQ(got.name, s.name) << "jitter " << n.jitter << " turn " << n.turn << " copy " << copy
                                    << " score " << got.score;
      }
    }
  }
}

TEST(GestureRecognizer, RejectsScribblesAndDots) {
  GestureRecognizer r = BalloonRecognizer();
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> place(0.0f, 300.0f);
  for (int scribble = 0; scribble < 20; ++scribble) {
    // Jumps back and forth all over the box.
    Stroke s;
    for (int i = 0; i < 40; ++i) s.push_back({place(rng), place(rng)});
    GestureResult got = r.Recognize({s});
    // Recognize has refused the drawing here, so the message takes the score of the closest symbol
    // from Best.
    EXPECT_FALSE(got) << "scribble " << scribble << " read as " << got.name << " " << r.Best({s}).score;
  }
  EXPECT_FALSE(r.Recognize({}));
  EXPECT_FALSE(r.Recognize({{{10.0f, 10.0f}}}));
  // Two equal points make a stroke without length or extent, which must be refused rather than
  // scaled up.
  EXPECT_FALSE(r.Recognize({{{10.0f, 10.0f}, {10.0f, 10.0f}}}));
}

TEST(GestureRecognizer, TheThresholdDecides) {
  GestureRecognizer r = BalloonRecognizer();
  std::mt19937 rng(3);
  // Index 5 is "O", counting from 0 in the order of the names; the ASSERT below stops the test if
  // that order changes.
  Drawing shaky = NoisyCopy(BalloonSymbols()[5].drawing, rng, 0.03f, 0.0f, false);
  GestureResult best = r.Best(shaky);
  ASSERT_EQ(best.name, "O");
  // The threshold is set around the score just measured: with a best of 0.90, 0.91 must refuse the
  // drawing and 0.89 must accept it.
  r.threshold = best.score + 0.01f;
  EXPECT_FALSE(r.Recognize(shaky));
  r.threshold = best.score - 0.01f;
  EXPECT_EQ(r.Recognize(shaky).name, "O");
}

}  // namespace
