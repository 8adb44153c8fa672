// Grid path-finding over walls made of 2D colliders: routes around obstacles, no route into a
// walled-in goal, answers in a later frame, and seekers that ask again or go away.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/pathfinding/path_finder.h"
#include "engine/physics2d/physics2d.h"

namespace {

using namespace engine;
using namespace engine::pathfinding;

struct Wall {
  glm::vec2 at, size;
};

struct Route {
  const char* name;
  std::vector<Wall> walls;
  glm::vec2 start, goal;
  bool found;
};

class PathFinderTest : public ::testing::Test {
 public:
  void AddWall(const Wall& w) {
    GameObject* g = e.CreateObject("wall");
    g->transform().SetPosition({w.at.x, w.at.y, 0.0f});
    g->AddComponent<BoxCollider2D>()->SetSize(w.size);
  }
  // A 20 x 20 area of 1-unit nodes centred on the origin.
  PathFinder& Finder() {
    PathFinder& f = e.GetModule<PathFinder>();
    f.data() = GridGraph({0.0f, 0.0f}, 20, 20, 1.0f);
    f.data().collisionDiameter = 0.9f;
    f.Scan();
    return f;
  }
  void Frame() { e.Tick(1.0f / 60.0f); }

  Engine e;
};

class RouteTest : public PathFinderTest, public ::testing::WithParamInterface<Route> {};

TEST_P(RouteTest, FindsARouteOnlyWhereOneExists) {
  const Route& r = GetParam();
  for (const Wall& w : r.walls) AddWall(w);
  PathFinder& finder = Finder();
  Seeker seeker(e);
  int calls = 0;
  Path got;
  seeker.StartPath({r.start, 0.0f}, {r.goal, 0.0f}, [&](const Path& p) {
    ++calls;
    got = p;
  });
  EXPECT_FALSE(seeker.IsDone());
  Frame();
  ASSERT_EQ(calls, 1);
  EXPECT_TRUE(seeker.IsDone());
  EXPECT_EQ(got.error, !r.found);
  if (!r.found) {
    EXPECT_TRUE(got.vectorPath.empty());
    return;
  }
  ASSERT_GE(got.vectorPath.size(), 2u);
  EXPECT_LT(glm::distance(glm::vec2(got.vectorPath.front()), r.start), 0.75f);
  EXPECT_LT(glm::distance(glm::vec2(got.vectorPath.back()), r.goal), 0.75f);
  for (std::size_t i = 0; i < got.vectorPath.size(); ++i) {
    glm::vec2 p(got.vectorPath[i]);
    // Every waypoint is clear of the walls and the steps are to neighbouring nodes.
    EXPECT_EQ(Physics2D::OverlapCircle(p, 0.3f), nullptr) << "waypoint " << i;
    if (i > 0) {
      EXPECT_LE(glm::distance(p, glm::vec2(got.vectorPath[i - 1])), 1.42f);
    }
  }
  (void)finder;
}

INSTANTIATE_TEST_SUITE_P(
    Walls, RouteTest,
    ::testing::Values(
        Route{"OpenGround", {}, {-8.5f, -8.5f}, {8.5f, 8.5f}, true},
        Route{"AroundAWall", {{{0.0f, -2.0f}, {1.0f, 16.0f}}}, {-5.5f, 0.5f}, {5.5f, 0.5f}, true},
        Route{"ThroughAGap", {{{0.0f, 5.5f}, {1.0f, 9.0f}}, {{0.0f, -5.5f}, {1.0f, 9.0f}}}, {-5.5f, 8.5f}, {5.5f, 8.5f}, true},
        Route{"WalledInGoal",
              {{{5.0f, 3.0f}, {5.0f, 1.0f}}, {{5.0f, 7.0f}, {5.0f, 1.0f}}, {{3.0f, 5.0f}, {1.0f, 5.0f}}, {{7.0f, 5.0f}, {1.0f, 5.0f}}},
              {-5.5f, -5.5f},
              {5.0f, 5.0f},
              false},
        Route{"WallAcrossTheArea", {{{0.0f, 0.0f}, {1.0f, 22.0f}}}, {-5.5f, 0.5f}, {5.5f, 0.5f}, false}),
    [](const ::testing::TestParamInfo<Route>& info) { return std::string(info.param.name); });

TEST_F(PathFinderTest, AnswersInALaterFrameAndForgetsDroppedRequests) {
  PathFinder& finder = Finder();
  std::vector<std::string> log;
  {
    Seeker gone(e);
    gone.StartPath({-5, 0, 0}, {5, 0, 0}, [&](const Path&) { log.push_back("gone"); });
  }
  Seeker seeker(e);
  seeker.StartPath({-5, 0, 0}, {5, 0, 0}, [&](const Path&) { log.push_back("first"); });
  seeker.StartPath({-5, 0, 0}, {0, 5, 0}, [&](const Path& p) {
    log.push_back("second");
    // Asking again from the completion is answered in the next frame, not now.
    seeker.StartPath(p.vectorPath.back(), {5, 5, 0}, [&](const Path&) { log.push_back("third"); });
  });
  EXPECT_EQ(finder.pending(), 1);
  Frame();
  EXPECT_EQ(log, std::vector<std::string>({"second"}));
  EXPECT_FALSE(seeker.IsDone());
  Frame();
  EXPECT_EQ(log, std::vector<std::string>({"second", "third"}));
  EXPECT_TRUE(seeker.IsDone());
}

TEST_F(PathFinderTest, RescanningAfterANodeSizeChangeSeesTheWallsAgain) {
  AddWall({{0.0f, 0.0f}, {1.0f, 50.0f}});
  PathFinder& finder = Finder();
  GridGraph& grid = finder.data();
  EXPECT_FALSE(grid.Walkable(10, 10));
  grid.SetNodeSize(grid.NodeSize() * 2.0f);
  grid.Scan([](glm::vec2, float) { return false; });
  EXPECT_TRUE(grid.Walkable(10, 10));
  finder.Scan();
  // The 20 x 20 grid now spans 40 x 40 units; the wall at x = 0 is the middle column again.
  glm::ivec2 mid = grid.NodeAt({0.2f, 0.0f});
  EXPECT_FALSE(grid.Walkable(mid.x, mid.y));
  EXPECT_TRUE(grid.Walkable(0, 0));
  std::vector<glm::vec2> points;
  EXPECT_FALSE(grid.FindPath({-15, 0}, {15, 0}, points));
}

}  // namespace
