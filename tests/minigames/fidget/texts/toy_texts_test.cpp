// The words a player reads in the toys follow the chosen language: each scene is opened and, in
// every language, every visible text (interface texts and texts in the world) differs from its
// English form, save for texts with fewer than two letters (numbers, key caps, signs).

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "engine/locale/localization.h"
#include "engine/physics3d/physics.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/text.h"
#include "minigames/fidget/crocodiledentist/dentist_scene.h"
#include "minigames/fidget/hypnotable/hypnotable_scene.h"
#include "minigames/fidget/minifan/mini_fan_scene.h"
#include "minigames/fidget/nails/nail_scene.h"
#include "minigames/fidget/popit/popit_scene.h"
#include "minigames/fidget/spawngem/spawn_gem_scene.h"
#include "minigames/fidget/typewriter/typewriter_scene.h"
#include "minigames/fidget/windowcleaner/window_cleaner_scene.h"
#include "shell/load_scene_manager.h"
#include "tests/shell_home/home_fixture.h"
#include "tests/support/fake_facade.h"

namespace {

using QuorTools::MiniGameId;

struct ToyScene {
  const char* name;
  void (*build)(engine::Scene&);
  MiniGameId id;
  int visibleTexts;  // how many texts the opened scene shows at least
};

const ToyScene kScenes[] = {
    {Tranquo::MiniGame::NailPaint::kSceneName, Tranquo::MiniGame::NailPaint::BuildNailsScene, MiniGameId::Nails, 1},
    {Bopple::MiniGame::MiniFan::kSceneName, Bopple::MiniGame::MiniFan::BuildMiniFanScene, MiniGameId::MiniFan, 0},
    {Tranquo::MiniGame::PopIt::kOriginalSceneName, Tranquo::MiniGame::PopIt::BuildPopItOriginalScene, MiniGameId::PopItOriginal, 0},
    {Tranquo::MiniGame::PopIt::kGirlSceneName, Tranquo::MiniGame::PopIt::BuildPopItGirlScene, MiniGameId::PopItGirl, 0},
    {Tranquo::MiniGame::CrocodileDentist::kSceneName, Tranquo::MiniGame::CrocodileDentist::BuildCrocodileDentistScene,
     MiniGameId::CrocodileDentist, 0},
    {Tranquo::MiniGame::SpawnGem::kSceneName, Tranquo::MiniGame::SpawnGem::BuildSpawnGemScene, MiniGameId::SpawnGem, 1},
    {Tranquo::MiniGame::Typewriter::kSceneName, Tranquo::MiniGame::Typewriter::BuildTypewriterScene, MiniGameId::TypeWriter, 0},
    {Tranquo::MiniGame::WindowCleaner::kSceneName, Tranquo::MiniGame::WindowCleaner::BuildWindowCleanerScene,
     MiniGameId::WindowCleaner, 1},
    {Bopple::MiniGame::Hypnotable::kSceneName, Bopple::MiniGame::Hypnotable::BuildHypnotableScene, MiniGameId::Hypnotable, 2},
};

// Letters of a UTF-8 text: ASCII letters and the Latin letters with accents (two-byte codes from
// U+00C0 to U+02FF); arrows and other signs are no letters.
int Letters(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (std::isalpha(c) || (c >= 0xC3 && c <= 0xCB)) ? 1 : 0;
  return n;
}

class ToyTextsTest : public home_test::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    Tranquo::FrameHooks::SetFacade(&facade);
    e.GetModule<engine::Renderer>();
    e.GetModule<engine::Physics3DWorld>();
    MakeFeedbackSystems();
    loader = e.CreateObject("Loader")->AddComponent<Tranquo::LoadSceneManager>();
    engine::DontDestroyOnLoad(&loader->gameObject());
    engine::DontDestroyOnLoad(e.Find("FeedbackSystems"));
  }
  void TearDown() override {
    engine::Localization::SetLanguage("en");
    HomeTest::TearDown();
  }

  // Every visible text of the loaded scenes, by the object that shows it.
  std::map<std::string, std::string> VisibleTexts() {
    std::map<std::string, std::string> out;
    for (int i = 0; i < e.scenes().sceneCount(); ++i) {
      for (engine::GameObject* root : e.scenes().GetSceneAt(i)->GetRootGameObjects()) {
        for (auto* t : root->GetComponentsInChildren<engine::ui::Text>()) {
          if (t->isActiveAndEnabled() && !t->text.empty()) out[t->gameObject().path()] = t->text;
        }
        for (auto* t : root->GetComponentsInChildren<engine::TextMesh>()) {
          if (t->isActiveAndEnabled() && !t->text.empty()) out[t->gameObject().path()] = t->text;
        }
      }
    }
    return out;
  }

  Tranquo::Testing::FakeFacade facade;
  Tranquo::LoadSceneManager* loader = nullptr;
};

TEST_F(ToyTextsTest, EveryVisibleTextOfEveryToyIsInTheChosenLanguage) {
  std::vector<std::string> languages;
  for (const engine::Language& l : engine::Localization::Languages()) languages.push_back(l.code);
  ASSERT_EQ(languages.size(), 6u);
  for (const ToyScene& s : kScenes) {
    SCOPED_TRACE(s.name);
    engine::Localization::SetLanguage("en");
    loader->currentGameScene = s.id;
    e.scenes().Register(s.name, s.build);
    e.scenes().LoadScene(s.name);
    Seconds(2.5f);  // the panels have come in
    const std::map<std::string, std::string> english = VisibleTexts();
    int worded = 0;
    for (const auto& [path, text] : english) worded += Letters(text) >= 2 ? 1 : 0;
    EXPECT_GE(worded, s.visibleTexts);
    for (const std::string& code : languages) {
      if (code == "en") continue;
      SCOPED_TRACE(code);
      engine::Localization::SetLanguage(code);
      Frame(2);
      for (const auto& [path, text] : VisibleTexts()) {
        auto was = english.find(path);
        if (was == english.end() || Letters(text) < 2) continue;
        EXPECT_NE(text, was->second) << path;
      }
    }
  }
}

}  // namespace
