#pragma once
// A small game world for the flow and loader tests: a test catalogue of nine games, a home scene
// with the home camera, two game scenes ("GameA", "GameB") whose roots are named after them, and
// the shell's persistent objects (clock, loader, flow) with a recording loading popup and the
// fake frame systems installed. The flow's own start (start-up load, hot-list download) is held
// back unless a test asks for it.

#include <any>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "shell/load_scene_manager.h"
#include "tests/shell/fakes.h"
#include "tests/shell/shell_fixture.h"

namespace shell_test {

// Nine games; Bento opens "GameA", LampButton and Heart "GameB" (Heart without the home bar),
// FifteenPuzzle names a scene that is not registered.
inline const char* kTestCatalogue = R"({
  "countGameTop": 10,
  "lstMiniGamePriority": ["Rubik", "Bento"],
  "lstMiniGameHot": ["Hockey", "BubbleWrap", "Jigsaw", "LampButton"],
  "listMiniGame": [
    {"iD": "Bento", "sceneName": "GameA", "isFree": true, "is2D": false, "type": "Sort"},
    {"iD": "Jigsaw", "sceneName": "JigsawScene", "isFree": false, "is2D": false, "tag": "Best", "type": "Puzzle"},
    {"iD": "LampButton", "sceneName": "GameB", "isFree": true, "is2D": false, "tag": "New", "type": "Toy3"},
    {"iD": "FifteenPuzzle", "sceneName": "NoSuchScene", "isFree": false, "is2D": false, "tag": "Hot", "type": "Puzzle"},
    {"iD": "Heart", "sceneName": "GameB", "isFree": true, "is2D": true, "isUseMiniGameHomePopup": false, "type": "Toy2"},
    {"iD": "TicTacToe", "sceneName": "TicTacToeScene", "isFree": true, "is2Player": true, "is2D": true, "type": "Multi"},
    {"iD": "Hockey", "sceneName": "HockeyScene", "isFree": false, "is2Player": true, "is2D": true, "tag": "Special", "type": "Multi"},
    {"iD": 20, "sceneName": "RubikScene", "isFree": false, "is2D": false, "type": 4},
    {"iD": "BubbleWrap", "sceneName": "BubbleWrapScene", "isFree": true, "is2D": true, "tag": "Hot", "type": "PopIt"}
  ]
})";

inline void WriteTestCatalogue(const TempData& data, const std::string& catalogue = kTestCatalogue) {
  data.Write("Data/MiniGames.json", catalogue);
  data.Write("config/hosts.json", R"({"hotGamesUrl": "http://127.0.0.1:1/data/tranquo2.json"})");
  data.Use();
}

class World {
 public:
  CallLog log;
  FakeFrame frame{log};
  std::unique_ptr<engine::Engine> engine;
  Tranquo::GameManager* flow = nullptr;
  Tranquo::LoadSceneManager* loader = nullptr;
  Tranquo::TimeManager* clock = nullptr;
  FakeLoadingPopup* popup = nullptr;
  std::vector<Tranquo::GameState> states;           // every state announced after its handler
  std::vector<Tranquo::MiniGameId> gameAtState;     // the running game as each state was announced

  explicit World(bool withHomeScene = true) {
    frame.Install();
    engine = std::make_unique<engine::Engine>();
    auto& scenes = engine->scenes();
    scenes.SetLoadFrames(3);
    scenes.Register("MainHomeScene", [](engine::Scene& s) {
      engine::GameObject* cam = s.CreateObject("HomeCamera");
      auto* c = cam->AddComponent<engine::Camera>();
      cam->AddComponent<Tranquo::MainHomeCamera>()->cam = c;
    });
    scenes.Register("GameA", [](engine::Scene& s) { s.CreateObject("GameARoot"); });
    scenes.Register("GameB", [](engine::Scene& s) { s.CreateObject("GameBRoot"); });

    engine::GameObject* root = engine->CreateObject("Systems");
    clock = root->AddComponent<Tranquo::TimeManager>();
    loader = root->AddComponent<Tranquo::LoadSceneManager>();
    flow = root->AddComponent<Tranquo::GameManager>();
    flow->SetEnabled(false);  // no start-up of its own here
    popup = root->AddComponent<FakeLoadingPopup>();
    popup->log = &log;
    loader->loadingPopup = popup;
    loader->timePlayCount = clock;
    flow->timePlayCount = clock;
    engine::DontDestroyOnLoad(root);

    QuorTools::EventDispatcher::instance().AddListener(
        QuorTools::EventName::OnAfterJigsawStateChange,
        QuorTools::EventHandler::Make<World>(this, "states", [this](QuorTools::EventName, const std::any& payload) {
          states.push_back(std::any_cast<Tranquo::GameState>(payload));
          gameAtState.push_back(loader->currentGameScene);
        }));
    if (withHomeScene) {
      scenes.LoadScene("MainHomeScene");
      Tick();
    }
  }
  ~World() {
    QuorTools::EventDispatcher::instance().RemoveAllListeners();
    engine.reset();
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Tick(1.0f / 60.0f);
  }
  // Ticks until the predicate holds (at most `limit` frames); false when it never did.
  template <class P>
  bool TickUntil(P done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Tick();
    }
    return done();
  }
  bool Idle() const { return !loader->IsBusy() && !loader->isUnloadingScene; }
  std::string ActiveScene() const {
    auto* s = engine->scenes().GetActiveScene();
    return s ? s->name() : std::string();
  }
  int LoadedCount(const std::string& name) const {
    int n = 0;
    for (const auto& s : engine->scenes().loadedScenes()) n += s->isLoaded() && s->name() == name;
    return n;
  }
  // Opens a game from home and waits for it.
  void Open(Tranquo::MiniGameId id) {
    flow->SetState(Tranquo::GameState::MainScene);
    loader->LoadMiniGameSceneFromHome(id);
    TickUntil([this] { return Idle(); });
  }
};

}  // namespace shell_test
