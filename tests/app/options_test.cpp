#include <gtest/gtest.h>

#include "app/options.h"

namespace {

TEST(OptionsTest, CommandLineTable) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::function<bool(const app::Options&)> check;
  };
  const std::vector<Case> cases = {
      {{}, true, [](const app::Options& o) { return !o.headless && o.frames == -1 && o.width == 540 && o.height == 960; }},
      {{"--headless", "--frames", "120"}, true, [](const app::Options& o) { return o.headless && o.frames == 120; }},
      {{"--seed", "42"}, true, [](const app::Options& o) { return o.seed == 42 && o.seedGiven; }},
      {{"--data-dir", "/tmp/x"}, true, [](const app::Options& o) { return o.dataDir == "/tmp/x"; }},
      {{"--size", "720x1280"}, true, [](const app::Options& o) { return o.width == 720 && o.height == 1280; }},
      {{"--no-render", "--offline", "--help"}, true,
       [](const app::Options& o) { return o.noRender && o.offline && o.help; }},
      {{"--frames"}, false, nullptr},
      {{"--frames", "ten"}, false, nullptr},
      {{"--frames", "-3"}, false, nullptr},
      {{"--size", "wide"}, false, nullptr},
      {{"--bogus"}, false, nullptr},
  };
  for (const auto& c : cases) {
    auto r = app::ParseOptions(c.args);
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.front());
    EXPECT_EQ(r.error.empty(), c.ok) << r.error;
    if (c.ok) {
      EXPECT_TRUE(c.check(r.options));
    }
  }
  EXPECT_NE(app::HelpText().find("--data-dir"), std::string::npos);
}

}  // namespace
