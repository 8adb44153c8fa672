#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::Scene;

struct Marker : engine::Component {
  int starts = 0;
  void Start() override { ++starts; }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e.scenes().Register("Home", [](Scene& s) { s.CreateObject("HomeRoot")->AddComponent<Marker>(); });
    e.scenes().Register("Game", [](Scene& s) {
      GameObject* root = s.CreateObject("GameRoot");
      root->AddComponent<Marker>();
    });
  }
  void Frame() { e.Tick(1.0f / 60.0f); }
  Engine e;
};

TEST_F(SceneTest, AdditiveLoadReportsRisingProgressHoldsThenActivates) {
  e.scenes().LoadScene("Home");
  Frame();
  ASSERT_NE(e.Find("HomeRoot"), nullptr);

  auto op = e.scenes().LoadSceneAsync("Game", LoadSceneMode::Additive);
  ASSERT_TRUE(op);
  op->SetAllowSceneActivation(false);
  std::vector<float> progress;
  for (int i = 0; i < 8; ++i) {
    Frame();
    progress.push_back(op->progress());
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(e.Find("GameRoot"), nullptr) << "nothing of a held scene is active";
  }
  for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  EXPECT_GT(progress.front(), 0.0f);
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);

  bool completed = false;
  op->OnCompleted([&](engine::AsyncOperation&) { completed = true; });
  op->SetAllowSceneActivation(true);
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  GameObject* game = e.Find("GameRoot");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->GetComponent<Marker>()->starts, 1);
  EXPECT_EQ(e.scenes().sceneCount(), 2);
  EXPECT_EQ(e.scenes().GetActiveScene()->name(), "Home") << "additive loads leave the active scene";
  EXPECT_TRUE(e.scenes().SetActiveScene(game->scene()));
  EXPECT_EQ(e.CreateObject("spawned")->scene()->name(), "Game");
}

TEST_F(SceneTest, UnloadRemovesTheSceneAndTheActiveSceneFallsBack) {
  e.scenes().LoadScene("Home");
  Frame();
  auto load = e.scenes().LoadSceneAsync("Game", LoadSceneMode::Additive);
  for (int i = 0; i < 5; ++i) Frame();
  ASSERT_TRUE(load->isDone());
  Scene* game = e.scenes().GetSceneByName("Game");
  e.scenes().SetActiveScene(game);
  engine::Weak<GameObject> root(e.Find("GameRoot"));

  auto unload = e.scenes().UnloadSceneAsync(game);
  ASSERT_TRUE(unload);
  EXPECT_FALSE(unload->isDone());
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(unload->isDone());
  EXPECT_FALSE(root);
  EXPECT_EQ(e.scenes().GetSceneByName("Game"), nullptr);
  EXPECT_EQ(e.scenes().GetActiveScene()->name(), "Home");
  EXPECT_FALSE(game->isLoaded()) << "a held scene pointer stays valid and says it is gone";
}

TEST_F(SceneTest, SingleLoadReplacesScenesButSurvivorsStay) {
  e.scenes().LoadScene("Home");
  Frame();
  GameObject* keeper = e.CreateObject("Keeper");
  engine::DontDestroyOnLoad(keeper);
  engine::Weak<GameObject> home(e.Find("HomeRoot"));
  e.scenes().LoadScene("Game");
  Frame();
  EXPECT_FALSE(home);
  EXPECT_EQ(e.Find("Keeper"), keeper);
  EXPECT_EQ(keeper->scene(), e.scenes().persistentScene());
  EXPECT_EQ(e.scenes().GetActiveScene()->name(), "Game");
  EXPECT_EQ(e.scenes().sceneCount(), 1);
}

TEST_F(SceneTest, UnknownSceneIsLoggedNotLoaded) {
  engine::LogCapture log;
  EXPECT_EQ(e.scenes().LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_TRUE(log.Contains("Nowhere"));
  EXPECT_EQ(e.scenes().NameOfBuildIndex(1), "Game");
  EXPECT_EQ(e.scenes().sceneCountInBuildSettings(), 2);
}

}  // namespace
