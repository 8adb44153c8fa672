/*
 * Checks the scripted driver of an engine: text scripts or chained C++ calls become timed input,
 * waits, screenshots and dumps, and Run ends with an exit status. The fixture attaches the driver
 * to its engine and answers the driver's questions about objects from three maps that a test fills
 * by object name. A script is loaded first, then Run advances frames until it ends, and the same
 * driver can be loaded and run again. Gesture tests watch the result either directly in the input
 * state or further on, through raycasts and pointer handlers.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/automation/automation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/pointer.h"
#include "engine/core/time.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"

namespace {

using engine::Automation;
using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::Input;
using engine::PointerEventData;
using Rect = Automation::Rect;

std::filesystem::path FreshDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("tranquo-automation-" + name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // Clears what a run that stopped before its own cleanup may have left, so an old file cannot
  // satisfy a check.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// An engine with a driver whose inspector reads rectangles, texts and flags from maps by name.
class AutomationTest : public ::testing::Test {
 protected:
  AutomationTest() {
    // The callbacks look into the maps at the moment the driver asks, so a test may fill or change
    // the maps after this point. A name that is not in a map reads as having no rectangle or no
    // text, and as not interactable.
    bot.SetInspector({
        [this](GameObject& g) -> std::optional<Rect> {
          auto it = rects.find(g.name());
          return it == rects.end() ? std::nullopt : std::optional<Rect>(it->second);
        },
        [this](GameObject& g) -> std::optional<std::string> {
          auto it = texts.find(g.name());
          return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
        },
        [this](GameObject& g) { return interactable.count(g.name()) > 0; },
    });
  }

  Engine e;
  // Must stay below the engine: members are initialised in the order of declaration, and Attach
  // needs a constructed engine.
  Automation& bot = Automation::Attach(e);
  std::map<std::string, Rect> rects;
  std::map<std::string, std::string> texts;
  // Only the presence of a name counts here; the mapped value is not read.
  std::map<std::string, bool> interactable;
};

// ---------------------------------------------------------------- statuses

TEST(AutomationRun, StatusOfARun) {
  struct Case {
    const char* script;
    int status;
    const char* logged;
  };
  // The statuses are 0 for a script that ran through, 2 for a script error, 3 for a failed expect
  // or a timed-out wait_for, and 4 for a gesture whose target object is not found. A quit command
  // passes on its own number, 5 in this table.
  const std::vector<Case> cases = {
      {"", 0, "[script] finished"},
      {"wait 0.1\nlog hello there", 0, "hello there"},
      {"wait_for Missing 0.2", 3, "s:1: wait_for Missing timed out"},
      {"log first\nexpect Missing", 3, "s:2: expect Missing: no such active object"},
      {"tap @Missing", 4, "s:1: tap: no active object 'Missing' with a screen rectangle"},
      {"quit 5\nlog never", 5, ""},
      {"wait 1\nbogus", 2, "s:2: unknown command 'bogus'"},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    // A new engine for each case, because the quit request and exit code checked below are state
    // of the engine and would carry over from the case before.
    Engine e;
    Automation& bot = Automation::Attach(e);
    bot.LoadText(c.script, "s");
    EXPECT_EQ(bot.Run(600), c.status) << c.script;
    EXPECT_TRUE(e.quitRequested()) << c.script;
    EXPECT_EQ(e.exitCode(), c.status) << c.script;
    EXPECT_TRUE(log.Contains(c.logged)) << c.script;
    // The word stands only in the log line after quit 5, so finding it would mean that the script
    // went on after quitting.
    EXPECT_FALSE(log.Contains("never")) << c.script;
  }
}

TEST_F(AutomationTest, WaitsTakeTheirTime) {
  bot.LoadText("wait 0.5");
  bot.Run();
  EXPECT_EQ(e.time().frameCount, 31);  // started on frame 1, went on 30 frames later
  // The driver counts real time: a paused game does not stall it.
  Engine paused;
  paused.time().timeScale = 0.0f;
  Automation& b = Automation::Attach(paused);
  // A quarter second is 15 frames at 60 frames a second, and with the starting frame the count
  // becomes 16. With the time scale at 0, a wait on scaled time would not end.
  b.LoadText("wait 0.25");
  EXPECT_EQ(b.Run(100), 0);
  EXPECT_EQ(paused.time().frameCount, 16);
}

TEST_F(AutomationTest, ScriptFiles) {
  auto dir = FreshDir("files");
  std::ofstream(dir / "bad.txt") << "# smoke\nwait 0\ntap 1\n";
  EXPECT_FALSE(bot.Load((dir / "bad.txt").string()));
  EXPECT_EQ(bot.error(), (dir / "bad.txt").string() + ":3: tap expects POINT (a point is X Y or @NAME)");
  EXPECT_EQ(bot.status(), Automation::kStatusScriptError);
  EXPECT_EQ(e.exitCode(), Automation::kStatusScriptError);

  // The same driver takes a new script after a failed load, and a later failure sets the error
  // status again.
  std::ofstream(dir / "good.txt") << "wait 0\nquit 0\n";
  EXPECT_TRUE(bot.Load((dir / "good.txt").string()));
  EXPECT_EQ(bot.Run(), 0);
  EXPECT_FALSE(bot.Load((dir / "missing.txt").string()));
  EXPECT_EQ(bot.status(), Automation::kStatusScriptError);

  // A folder, and a file over the size limit, are refused rather than run as an empty script
  // or read whole.
  std::filesystem::create_directories(dir / "folder");
  {
    // The inner scope closes the stream before the file is loaded. The 7 bytes of the wait line
    // and the final newline put the file 8 bytes over the limit.
    std::ofstream big(dir / "big.txt");
    big << "wait 0\n" << std::string(Automation::kMaxScriptBytes, '#') << "\n";
  }
  // Exactly at the limit: 8 bytes for the wait line and the hash, the limit minus 9 for the
  // filler, and 1 for the newline. The next line confirms the size, since one byte more or less
  // would no longer test the boundary.
  std::ofstream(dir / "limit.txt") << "wait 0\n#" << std::string(Automation::kMaxScriptBytes - 9, '#') << "\n";
  ASSERT_EQ(std::filesystem::file_size(dir / "limit.txt"), Automation::kMaxScriptBytes);
  struct Refusal {
    const char* file;
    const char* error;
  };
  for (const Refusal& r : {Refusal{"folder", ": is a folder, not a script file"},
                           Refusal{"big.txt", ": the script is larger than 4 MB"}}) {
    SCOPED_TRACE(r.file);
    // With a fresh engine the quit request and exit code can only come from this refusal, not from
    // the loads above.
    Engine fresh;
    Automation& b = Automation::Attach(fresh);
    engine::LogCapture log;
    EXPECT_FALSE(b.Load((dir / r.file).string()));
    EXPECT_EQ(b.error(), (dir / r.file).string() + r.error);
    EXPECT_TRUE(log.Contains(b.error()));
    EXPECT_EQ(b.status(), Automation::kStatusScriptError);
    EXPECT_TRUE(fresh.quitRequested());
    EXPECT_EQ(fresh.exitCode(), Automation::kStatusScriptError);
  }
  // The limit is inclusive: a file of exactly this size still loads.
  EXPECT_TRUE(bot.Load((dir / "limit.txt").string())) << bot.error();
  std::filesystem::remove_all(dir);
}

// Spawns an object a quarter second in.
class Spawner : public Component {
 protected:
  void Update() override {
    // The flag keeps later frames from creating a second object, as the time condition stays true
    // once it is reached.
    if (!done_ && engine::Time::time() >= 0.25f) {
      done_ = true;
      engine().CreateObject("Late");
    }
  }

 private:
  bool done_ = false;
};

TEST_F(AutomationTest, WaitForObjectsThatAppearOrHide) {
  e.CreateObject("Spawner")->AddComponent<Spawner>();
  GameObject* root = e.CreateObject("Root");
  e.CreateObject("Hidden", root)->SetActive(false);

  bot.LoadText("wait_for Late 1");
  EXPECT_EQ(bot.Run(), 0);
  // 0.25 s is 15 frames and the script starts on frame 1, hence 16. One frame of slack covers
  // rounding in the summed frame times and the order of the driver and the component within a
  // frame.
  EXPECT_NEAR(static_cast<double>(e.time().frameCount), 16.0, 1.0);

  struct Case {
    const char* script;
    int status;
  };
  // Without the word active, wait_for is content with an object that exists but is hidden, while
  // expect insists on an active one. A bare name, a path and a path with a leading slash all lead
  // to the same object.
  for (const Case& c : std::vector<Case>{{"wait_for Hidden 0.1", 0},
                                         {"wait_for Root/Hidden 0.1", 0},
                                         {"wait_for /Root/Hidden 0.1", 0},
                                         {"wait_for Hidden active 0.1", 3},
                                         {"expect Hidden", 3},
                                         {"expect Root", 0},
                                         {"wait_for Root/Nothing 0.1", 3}}) {
    bot.LoadText(c.script);
    EXPECT_EQ(bot.Run(), c.status) << c.script;
  }
  // The second argument lets the search return inactive objects; without it the hidden child is
  // not found.
  EXPECT_EQ(bot.FindObject("Hidden", true), root->children()[0]);
  EXPECT_EQ(bot.FindObject("Hidden"), nullptr);
}

TEST_F(AutomationTest, CppCommandsRunLikeScriptLines) {
  // A tap at plain coordinates needs no object there, unlike a tap on a named target, so this
  // chain reaches its Quit and returns 7.
  bot.Tap(glm::vec2(10, 10)).Wait(0.1f).LogLine("tapped").Quit(7);
  EXPECT_EQ(bot.Run(), 7);
  EXPECT_TRUE(bot.finished());
}

// ---------------------------------------------------------------- what reaches the input

TEST_F(AutomationTest, GesturesBecomeInjectedInputFrameByFrame) {
  // A named target is touched at the centre of its rectangle: 100 + 200 / 2 and 100 + 50 / 2 give
  // the 200,125 expected below.
  rects["Button"] = {100, 100, 200, 50};
  e.CreateObject("Button");
  struct Case {
    const char* script;
    std::vector<std::string> frames;  // touches, keys and text seen each frame until the end
  };
  // Durations turn into frames at 60 a second: 0.05 s is 3 frames, so a drag over 90 pixels moves
  // 30 in each. A drag of 0 seconds still has one Moved frame at its end point. The empty string
  // closing some rows is the frame without input in which the script ends after its last gesture.
  const std::vector<Case> cases = {
      {"tap 100 200\ndrag 0 0 90 0 0.05\nkey escape\ntext hi",
       {"0 Began 100,200", "0 Ended 100,200", "0 Began 0,0", "0 Moved 30,0", "0 Moved 60,0", "0 Moved 90,0",
        "0 Ended 90,0", "Escape down", "Escape up", "text hi"}},
      {"tap @Button", {"0 Began 200,125", "0 Ended 200,125", ""}},
      {"hold 10 10 0.05", {"0 Began 10,10", "0 Stationary 10,10", "0 Stationary 10,10", "0 Ended 10,10", ""}},
      {"tap2 100 100 200 200", {"0 Began 100,100 1 Began 200,200", "0 Ended 100,100 1 Ended 200,200", ""}},
      {"drag2 100 500 0 500 900 500 1000 500 0",
       {"0 Began 100,500 1 Began 900,500", "0 Moved 0,500 1 Moved 1000,500", "0 Ended 0,500 1 Ended 1000,500", ""}},
  };
  std::vector<std::string> seen;
  // Runs after the input phase has applied the frame's input.
  e.AddSystem(engine::Phase::Input, [&] {
    std::string s;
    auto add = [&s](const std::string& part) { s += (s.empty() ? "" : " ") + part; };
    for (const engine::Touch& t : Input::touches()) {
      // Rounding to whole pixels keeps float noise in the interpolated positions out of the
      // comparison.
      add(std::to_string(t.fingerId) + " " + std::string(engine::TouchPhaseName(t.phase)) + " " +
          std::to_string(std::lround(t.position.x)) + "," + std::to_string(std::lround(t.position.y)));
    }
    if (Input::GetKeyDown(engine::KeyCode::Escape)) add("Escape down");
    if (Input::GetKeyUp(engine::KeyCode::Escape)) add("Escape up");
    if (!Input::inputString().empty()) add("text " + Input::inputString());
    seen.push_back(s);
  });
  for (const Case& c : cases) {
    e.Tick(1.0f / 60.0f);  // let the last case's fingers go
    // Cleared after the extra tick, not before it, because that tick also adds an entry to the
    // list.
    seen.clear();
    bot.LoadText(c.script);
    EXPECT_EQ(bot.Run(), 0) << c.script;
    EXPECT_EQ(seen, c.frames) << c.script;
  }
}

// A button that counts clicks and a slider whose value follows the finger.
class CountingButton : public Component, public engine::IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData&) override { ++clicks; }
  int clicks = 0;
};

class Slider : public Component,
               public engine::IPointerDownHandler,
               public engine::IPointerUpHandler,
               public engine::IInitializePotentialDragHandler,
               public engine::IBeginDragHandler,
               public engine::IDragHandler,
               public engine::IEndDragHandler {
 public:
  explicit Slider(Rect r) : rect(r) {}
  void OnPointerDown(PointerEventData& e) override { Set(e, "down"); }
  void OnPointerUp(PointerEventData&) override { trace += " up"; }
  void OnInitializePotentialDrag(PointerEventData&) override { trace += " init"; }
  void OnBeginDrag(PointerEventData&) override { trace += " begin"; }
  void OnDrag(PointerEventData& e) override { Set(e, "drag"); }
  void OnEndDrag(PointerEventData&) override { trace += " end"; }
  void Set(PointerEventData& e, const char* what) {
    // Maps the finger's x to 0..1 across the rectangle and clamps it outside. With the rectangle
    // used below, x = 540 gives (540 - 100) / 880 = 0.5 and x = 980 gives 1.
    value = std::clamp((e.position.x - rect.x) / rect.width, 0.0f, 1.0f);
    trace += std::string(" ") + what;
  }
  Rect rect;
  float value = 0.0f;
  std::string trace;
};

TEST_F(AutomationTest, DrivesAButtonAndASliderThroughTheEventSystem) {
  e.GetModule<engine::EventSystem>();
  rects["Button"] = {400, 1000, 280, 120};
  rects["Slider"] = {100, 450, 880, 100};
  auto* button = e.CreateObject("Button")->AddComponent<CountingButton>();
  auto* slider = e.CreateObject("Slider")->AddComponent<Slider>(rects["Slider"]);
  // Stands in for a UI raycaster by testing the point against the same rectangles the driver aims
  // at. Edges count as inside, which matters because the drag below starts at x = 100 and ends at
  // x = 980, exactly on the slider's two sides. The rectangles do not overlap, so a point hits one
  // object at most.
  e.GetModule<engine::Raycasters>().Add(300, [this](glm::vec2 p, std::vector<engine::RaycastResult>& out) {
    for (const auto& [name, r] : rects) {
      GameObject* g = e.Find(name);
      if (!g || p.x < r.x || p.y < r.y || p.x > r.x + r.width || p.y > r.y + r.height) continue;
      engine::RaycastResult hit;
      hit.gameObject = g;
      hit.module = "UI";
      out.push_back(hit);
    }
  });

  bot.LoadText(
      "wait_for Button active 1\n"
      "tap @Button\n"
      "tap @Button\n"
      "drag 100 500 980 500 0.1\n");
  ASSERT_EQ(bot.Run(), 0) << bot.error();
  EXPECT_EQ(button->clicks, 2);
  // The 0.1 s drag gives six move frames and so six drag entries. The order is part of the check:
  // init comes with the press, begin precedes the first drag, and up is delivered before end.
  EXPECT_EQ(slider->trace, " down init begin drag drag drag drag drag drag up end");
  EXPECT_FLOAT_EQ(slider->value, 1.0f);

  // A tap does not move, so begin, drag and end are absent, although init still follows the press.
  // The value comes from the press alone, at the slider's centre.
  slider->trace.clear();
  bot.LoadText("tap @Slider");
  ASSERT_EQ(bot.Run(), 0);
  EXPECT_EQ(slider->trace, " down init up");
  EXPECT_FLOAT_EQ(slider->value, 0.5f);
}

// ---------------------------------------------------------------- screenshots and dumps

TEST_F(AutomationTest, ScreenshotsGoThroughTheCaptureHook) {
  auto dir = FreshDir("shots");
  bot.SetOutputDir(dir.string());
  {
    engine::LogCapture log;
    bot.LoadText("screenshot home");
    // Without a capture hook a screenshot is logged as skipped and the run still succeeds, so
    // scripts also work where nothing is drawn.
    EXPECT_EQ(bot.Run(), 0);
    EXPECT_TRUE(log.Contains("screenshot home skipped"));  // nothing to capture with
  }
  std::vector<std::string> saved;
  bool ok = true;
  // Both variables are captured by reference, so clearing ok further down makes this same hook
  // report a failed save.
  bot.SetCapture([&](const std::string& path) {
    saved.push_back(path);
    return ok;
  });
  bot.LoadText("screenshot home\nscreenshot shots/two.png\n");
  EXPECT_EQ(bot.Run(), 0);
  // A bare name gets the extension .png, and a name that has it is kept. Both land under the
  // output folder, and the missing subfolder is there by the time the run ends.
  EXPECT_EQ(saved, (std::vector<std::string>{(dir / "home.png").string(), (dir / "shots" / "two.png").string()}));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "shots"));

  ok = false;
  bot.LoadText("wait 0\nscreenshot broken", "s");
  EXPECT_EQ(bot.Run(), Automation::kStatusFailed);
  EXPECT_EQ(bot.error(), "s:2: screenshot: could not save " + (dir / "broken.png").string());
  std::filesystem::remove_all(dir);
}

TEST_F(AutomationTest, DumpOfTheVisibleTree) {
  GameObject* canvas = e.CreateObject("Canvas");
  e.CreateObject("Title", canvas);
  e.CreateObject("Play", canvas);
  GameObject* popup = e.CreateObject("Popup", canvas);
  e.CreateObject("Close", popup);
  // Hidden after its child was added. The dump gives an inactive object just its name, path and
  // active flag, and does not go down to its children.
  popup->SetActive(false);
  e.CreateObject("World");
  rects["Canvas"] = {0, 0, 1080, 1920};
  // The height checks the rounding to two decimals: 120.456 is written as 120.46.
  rects["Title"] = {100, 1700, 880, 120.456f};
  rects["Play"] = {340, 800, 400, 150};
  rects["Close"] = {0, 0, 10, 10};  // hidden: not listed
  texts["Title"] = "Hello \"you\"";
  interactable["Play"] = true;

  // Compared as exact text, so key order, indentation and number format are all fixed by this
  // string. The frame is 0 because the engine has not ticked yet.
  const char* golden = R"({
  "frame": 0,
  "scenes": [
    {
      "name": "Untitled",
      "objects": [
        {
          "name": "Canvas",
          "path": "Canvas",
          "active": true,
          "rect": [
            0.0,
            0.0,
            1080.0,
            1920.0
          ],
          "text": null,
          "interactable": false,
          "children": [
            {
              "name": "Title",
              "path": "Canvas/Title",
              "active": true,
              "rect": [
                100.0,
                1700.0,
                880.0,
                120.46
              ],
              "text": "Hello \"you\"",
              "interactable": false,
              "children": []
            },
            {
              "name": "Play",
              "path": "Canvas/Play",
              "active": true,
              "rect": [
                340.0,
                800.0,
                400.0,
                150.0
              ],
              "text": null,
              "interactable": true,
              "children": []
            },
            {
              "name": "Popup",
              "path": "Canvas/Popup",
              "active": false
            }
          ]
        },
        {
          "name": "World",
          "path": "World",
          "active": true,
          "rect": null,
          "text": null,
          "interactable": false,
          "children": []
        }
      ]
    }
  ]
})";
  EXPECT_EQ(bot.DumpJson(), golden);

  auto dir = FreshDir("dump");
  bot.SetOutputDir(dir.string());
  bot.LoadText("dump trees/home.json");
  EXPECT_EQ(bot.Run(), 0);
  auto written = nlohmann::json::parse(ReadFile(dir / "trees" / "home.json"));
  // The dump command runs during the first frame, so the file says 1 where the direct call above
  // said 0.
  EXPECT_EQ(written["frame"], 1);
  EXPECT_EQ(written["scenes"][0]["objects"][0]["children"][0]["text"], "Hello \"you\"");
  std::filesystem::remove_all(dir);
}

}  // namespace
