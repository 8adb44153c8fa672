#pragma once
// The automation driver: plays a script (or the same commands given from C++) against a running
// engine, frame by frame, as a player would: taps, holds and drags become injected fingers, keys
// and text injected keys, all applied by the input phase like real input. It also waits for
// objects, takes screenshots, dumps the visible object tree as JSON and quits with a status.
//
//   auto& bot = engine::Automation::Attach(engine);
//   bot.SetInspector({...});  // screen rectangles, texts, interactable flags (the interface)
//   bot.SetCapture([&](const std::string& path) { return display.Capture(path); });
//   bot.Load("scripts/smoke.txt");
//   ... the frame loop runs until engine.quitRequested(); engine.exitCode() is the status.
//
// Each frame the driver runs at the start of the input phase, before the queued input is applied,
// so what it injects is seen by the game that same frame. Durations count unscaled time, so a
// paused game (time scale 0) does not stall a script. The script format is in SCRIPTS.md.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/automation/script.h"
#include "engine/core/engine.h"

namespace engine {

class Automation : public Module {
 public:
  using Target = automation::Target;
  // Screen pixels, y up: (x, y) is the bottom-left corner.
  struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
  };
  // How the driver sees objects; any hook may be left empty.
  struct Inspector {
    std::function<std::optional<Rect>(GameObject&)> screenRect;
    std::function<std::optional<std::string>(GameObject&)> text;
    std::function<bool(GameObject&)> interactable;
  };
  // Saves what the screen shows as a PNG at the path; false when it could not.
  using Capture = std::function<bool(const std::string& path)>;

  static constexpr int kStatusOk = 0;
  static constexpr int kStatusScriptError = 2;  // unreadable or unparsable script
  static constexpr int kStatusTimedOut = 3;     // a wait_for or expect failed
  static constexpr int kStatusFailed = 4;       // a command could not be carried out
  // A script file larger than this is refused.
  static constexpr std::size_t kMaxScriptBytes = 4u << 20;

  explicit Automation(Engine& engine);
  ~Automation() override;
  // The engine's driver, made on first use.
  static Automation& Attach(Engine& engine);

  void SetInspector(Inspector inspector) { inspector_ = std::move(inspector); }
  void SetCapture(Capture capture) { capture_ = std::move(capture); }
  // Where screenshots and dumps with a relative path go (default: the working directory).
  void SetOutputDir(std::string dir) { outputDir_ = std::move(dir); }
  const std::string& outputDir() const { return outputDir_; }

  // Replaces the queued commands with a script. On failure the error names the line, the status
  // becomes kStatusScriptError and the engine is asked to quit.
  bool Load(const std::string& path);
  bool LoadText(std::string_view text, std::string_view source = "script");
  // The last error: a parse error or the failed command, "SOURCE:LINE: message".
  const std::string& error() const { return error_; }

  // ---- the same commands from C++; each is queued after the others
  Automation& Wait(float seconds);
  Automation& WaitFor(std::string nameOrPath, bool active = false,
                      float timeout = automation::kDefaultWaitForTimeout);
  Automation& Tap(Target at);
  Automation& Hold(Target at, float seconds);
  Automation& Drag(Target from, Target to, float seconds);
  Automation& Tap2(Target first, Target second);
  Automation& Drag2(Target from1, Target to1, Target from2, Target to2, float seconds);
  Automation& Key(KeyCode key);
  Automation& Text(std::string text);
  Automation& Screenshot(std::string name);
  Automation& Dump(std::string file);
  Automation& LogLine(std::string text);
  Automation& Expect(std::string nameOrPath);
  Automation& Quit(int status = 0);
  Automation& Add(automation::Command command);

  // True once the commands ran out, a quit ran or a command failed.
  bool finished() const { return finished_; }
  int status() const { return status_; }
  // Ticks the engine by 1/60 s until the script finishes; a script still running after
  // maxFrames fails with kStatusTimedOut. Returns the status.
  int Run(long maxFrames = 60L * 60L * 10L);

  // An object by name or "Root/Child" path; active ones only unless includeInactive.
  GameObject* FindObject(std::string_view nameOrPath, bool includeInactive = false) const;
  // The visible object tree: scenes, then objects with name, path, active, rect [x, y, w, h]
  // (screen pixels, y up; null when unknown), text (null when none), interactable and children.
  // Inactive objects are listed with name, path and active only.
  std::string DumpJson() const;

 private:
  enum class Result { Pending, Done, DoneNextFrame, Failed };

  void Step();
  Result Execute(const automation::Command& c, bool first);
  bool Resolve(const automation::Command& c);
  void Fail(const automation::Command& c, int status, const std::string& message);
  void Finish(int status);
  std::string Where(const automation::Command& c) const;
  std::string OutputPath(const std::string& file) const;

  Engine& engine_;
  int sourceId_ = 0;
  Inspector inspector_;
  Capture capture_;
  std::string outputDir_;
  std::string source_ = "automation";
  std::string error_;

  std::vector<automation::Command> commands_;
  std::size_t index_ = 0;
  bool loaded_ = false;
  bool finished_ = false;
  int status_ = kStatusOk;
  // The running command.
  bool started_ = false;
  long frame_ = 0;        // frames since it started
  double elapsed_ = 0.0;  // unscaled seconds since it started
  bool reachedEnd_ = false;
  std::vector<glm::vec2> points_;
};

}  // namespace engine
