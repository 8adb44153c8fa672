#include <set>

#include <gtest/gtest.h>

#include "engine/core/random.h"

namespace {

using engine::Random;

// Always returns the same raw draw.
class FixedSource : public engine::RandomSource {
 public:
  explicit FixedSource(std::uint32_t v) : v_(v) {}
  std::uint32_t NextU32() override { return v_; }

 private:
  std::uint32_t v_;
};

TEST(RandomTest, IntegerDrawsExcludeTheMaximumFloatDrawsIncludeBothEnds) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(0, 4));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);

  Random::SetSource(std::make_unique<FixedSource>(0xFFFFFFFFu));
  EXPECT_FLOAT_EQ(Random::Range(1.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(Random::value(), 1.0f);
  Random::SetSource(std::make_unique<FixedSource>(0));
  EXPECT_FLOAT_EQ(Random::Range(1.0f, 3.0f), 1.0f);
  EXPECT_EQ(Random::Range(-3, 3), -3);
  Random::SetSource(nullptr);
}

TEST(RandomTest, SameSeedSameSequence) {
  Random::InitState(42);
  std::vector<int> a;
  for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 1000));
  Random::InitState(42);
  std::vector<int> b;
  for (int i = 0; i < 20; ++i) b.push_back(Random::Range(0, 1000));
  EXPECT_EQ(a, b);
  Random::InitState(43);
  std::vector<int> c;
  for (int i = 0; i < 20; ++i) c.push_back(Random::Range(0, 1000));
  EXPECT_NE(a, c);
}

}  // namespace
