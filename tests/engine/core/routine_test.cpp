#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace {

using engine::Engine;
using engine::Routine;

struct Host : engine::Component {
  std::vector<std::string> log;
};

Routine Steps(Host* h) {
  h->log.push_back("begin");
  co_await engine::NextFrame();
  h->log.push_back("frame");
  co_await engine::WaitForSeconds(0.5f);
  h->log.push_back("scaled");
  co_await engine::WaitForSecondsRealtime(0.5f);
  h->log.push_back("unscaled");
}

Routine Child(Host* h) {
  h->log.push_back("child");
  co_await engine::WaitForSeconds(0.1f);
  h->log.push_back("child done");
}

Routine Parent(Host* h) {
  co_await Child(h);
  h->log.push_back("parent");
}

class RoutineTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Tick(1.0f / 60.0f);
  }
  Engine e;
  Host* host = e.CreateObject("host")->AddComponent<Host>();
};

TEST_F(RoutineTest, WaitsInOrder) {
  host->StartRoutine(Steps(host));
  EXPECT_EQ(host->log, std::vector<std::string>{"begin"}) << "runs at once up to its first wait";
  Frames(1);
  EXPECT_EQ(host->log.back(), "frame");
  Frames(29);
  EXPECT_EQ(host->log.back(), "frame") << "0.5 s not yet over";
  Frames(1);
  EXPECT_EQ(host->log.back(), "scaled");
  Frames(31);
  EXPECT_EQ(host->log.back(), "unscaled");
  EXPECT_EQ(e.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsNotUnscaled) {
  Host* other = e.CreateObject("other")->AddComponent<Host>();
  host->Invoke([&] { host->log.push_back("scaled"); }, 0.2f);
  other->Invoke([&] { other->log.push_back("unscaled"); }, 0.2f, true);
  e.time().timeScale = 0.0f;
  Frames(60);
  EXPECT_TRUE(host->log.empty());
  EXPECT_EQ(other->log, std::vector<std::string>{"unscaled"});
  e.time().timeScale = 1.0f;
  Frames(13);
  EXPECT_EQ(host->log, std::vector<std::string>{"scaled"});
}

TEST_F(RoutineTest, StopsWhenTheObjectIsDeactivatedOrDestroyedOrStopped) {
  int ticks = 0;
  auto counter = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await engine::NextFrame();
    }
  };
  host->StartRoutine(counter());
  Frames(2);
  host->gameObject().SetActive(false);
  host->gameObject().SetActive(true);
  int at = ticks;
  Frames(3);
  EXPECT_EQ(ticks, at) << "deactivation stops it for good";

  engine::RoutineHandle h = host->StartRoutine(counter());
  Frames(1);
  host->StopRoutine(h);
  host->StopRoutine(h);  // twice is harmless
  at = ticks;
  Frames(2);
  EXPECT_EQ(ticks, at);

  host->StartRoutine(counter());
  engine::Destroy(&host->gameObject());
  Frames(3);
  EXPECT_EQ(e.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, InactiveObjectsCannotStartRoutines) {
  host->gameObject().SetActive(false);
  EXPECT_FALSE(host->StartRoutine(Steps(host)));
  EXPECT_TRUE(host->log.empty());
}

TEST_F(RoutineTest, AwaitingARoutineRunsItFirst) {
  host->StartRoutine(Parent(host));
  EXPECT_EQ(host->log, std::vector<std::string>{"child"});
  Frames(7);
  ASSERT_GE(host->log.size(), 2u);
  EXPECT_EQ(host->log[1], "child done");
  Frames(1);
  EXPECT_EQ(host->log.back(), "parent");
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndWaitUntil) {
  bool go = false;
  auto self = [&]() -> Routine {
    co_await engine::WaitUntil([&] { return go; });
    host->log.push_back("released");
    host->StopAllRoutines();
    co_await engine::NextFrame();
    host->log.push_back("never");
  };
  host->StartRoutine(self());
  Frames(3);
  EXPECT_TRUE(host->log.empty());
  go = true;
  Frames(3);
  EXPECT_EQ(host->log, std::vector<std::string>{"released"});
}

TEST_F(RoutineTest, InvokeRepeating) {
  int n = 0;
  host->InvokeRepeating([&] { ++n; }, 0.0f, 0.25f);
  Frames(60);
  EXPECT_EQ(n, 4);
}

}  // namespace
